// Test helpers for the file and Windows libraries: a machine with both
// registered, running in a fresh current folder, and direct calls of native
// functions with arguments of any type, so that their results after a failed
// argument check can be seen.
#pragma once

#include <string>
#include <vector>

#include "Engine/Gs/gslib_file.h"
#include "Engine/Gs/gslib_win.h"
#include "tests/support/GsRuntime.h"
#include "Platform/w32.h"
#include "tests/support/TempFolder.h"

class LibRuntime : public GsRuntime {
protected:
    void SetUp() override
    {
        GsRuntime::SetUp();
        gslib_file(m_vm);
        gslib_win(m_vm);
    }

    // An argument for Native: an integer, a float, a text (null for the void
    // string), a pointer or a reference.
    static gsObj Int(int i) { return gso_int(i); }
    static gsObj Flt(float f) { return gso_flt(f); }
    static gsObj Ptr(void* p) { return gso_ptr(p); }
    static gsObj Ref(gsObj* target) { return gso_ref(target); }
    static gsObj Text(const char* text)
    {
        gsObj s;
        gso_strset(&s, text);
        return s;
    }

    // Calls the function name (native or script) with args, which the stack
    // takes over; its result is left in m_result. The status of the run.
    int CallFn(const char* name, std::vector<gsObj> args)
    {
        int f = m_vm->m_env->FindFn(name);
        EXPECT_GE(f, 0) << name;
        if (f < 0) return -1;
        for (const gsObj& a : args) m_vm->Push(a);
        int r = gs_runfn(m_vm, f, (int)args.size());
        gso_del(&m_result);
        m_result = m_vm->m_s[--m_vm->m_sp];
        return r;
    }

    // The codes of the errors reported so far, then forgets them.
    std::vector<int> Errors()
    {
        std::vector<int> codes;
        for (const gsReport& r : m_reports) codes.push_back(r.code);
        m_reports.clear();
        return codes;
    }

    std::string ResultText() const
    {
        return m_result.type == GS_STR ? (m_result.s ? m_result.s : "<void>") : "<not a string>";
    }

    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
};
