// The fixture of the tests that drive the UI through its script functions:
// script errors are recorded instead of failing the test, native functions
// can be called with arguments of any type so that their results after a
// failure can be seen, and every dialog a script left open is destroyed at
// the end.
#pragma once

#include <string>
#include <vector>

#include "tests/support/WuiTest.h"

class ScriptTest : public WuiTest {
public:
    // What the error handler recorded, as "NAME p1 p2 text".
    static std::vector<std::string> s_errors;

protected:
    void SetUp() override;
    void TearDown() override;

    // An argument for Call: an integer, a float, a text (null for the void
    // string), a null pointer.
    static gsObj Int(int i) { return gso_int(i); }
    static gsObj Flt(float f) { return gso_flt(f); }
    static gsObj Ptr(void* p) { return gso_ptr(p); }
    static gsObj Text(const char* text)
    {
        gsObj s;
        gso_strset(&s, text);
        return s;
    }

    // Calls the function with the arguments, which the stack takes over. The
    // result as "int N", "str TEXT", "ptr" or "none".
    std::string Call(const char* name, std::vector<gsObj> args);
    // Runs the text at once, as a button command runs.
    static void Do(const std::string& text) { WUIScriptDo(text.c_str()); }
    // The errors reported since the last call, as "NAME p1 p2 text".
    std::vector<std::string> Errors();
    // The dialog of a global ptr variable of the script.
    static cWndDlg* GlobalDlg(const char* name);
    static int GlobalInt(const char* name);
};
