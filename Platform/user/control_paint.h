// The paint of a built-in control that draws its own face: the message box
// and the tooltip.
#pragma once

#include "Platform/private.h"

#include "w32/user32.h"

namespace plat {

// From BeginPaint to EndPaint over the object's life: the client area filled
// with the background brush, then the DC set to draw text in the font (the
// default GUI font when null) and the system colour textColor, without
// filling behind it.
class ControlPaint {
public:
    ControlPaint(HWND hwnd, HBRUSH background, HFONT font, int textColor);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;

    HDC Dc() const { return m_dc; }
    const RECT& Client() const { return m_client; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps;
    HDC m_dc;
    RECT m_client{};
    HGDIOBJ m_oldFont;
};

} // namespace plat
