// cWUIItemEdit, an item backed by a real "EDIT" control for text input. The
// text lives in the control once Build has made it; IITEXT mirrors it when
// read or written.
#pragma once

#include "Setup/Wui/WUIItem.h"

class cWUIItemEdit : public cWUIItem {
public:
    // Destroys the control, if there is one.
    ~cWUIItemEdit() override;
    // A new IITXTRES also becomes the control's font.
    void SetInt(int idx, int value) override;
    int GetInt(int idx) override;
    // Whatever the index, the text goes to IITEXT and into the control;
    // without a control it is dropped.
    void SetText(int idx, const char* text) override;
    // Whatever the index, the control's text, kept as IITEXT; null without a
    // control.
    const char* GetText(int idx) override;
    // Creates and shows the control over the item's rectangle in the
    // dialog's window: 1, or 0 when it cannot be created.
    int Build() override;
    // The control paints itself.
    void Draw() override;

    HWND m_edit = nullptr;
};
