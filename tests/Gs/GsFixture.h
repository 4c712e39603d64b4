// Test helpers for the script runtime: a tracked environment and machine,
// hand-made functions, and the script log captured as text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Gs/gs.h"
#include "Platform/w32.h"
#include "tests/support/LogCapture.h"

struct gsLine {
    int index;
    int line;
};

class GsFixture : public ::testing::Test {
public:
    // A new string value holding a copy of text.
    static gsObj Str(const char* text)
    {
        gsObj s;
        gso_strset(&s, text);
        return s;
    }

protected:
    void SetUp() override
    {
        // The memory tracker starts before anything is allocated, so the count checked in TearDown
        // covers every block the test made.
        D9_MemInit();
        m_env = new (D9_HERE) gsEnv{};
        m_env->Init();
        m_vm = new (D9_HERE) gsVM;
        m_vm->Init(64);
        m_vm->m_env = m_env;
    }

    void TearDown() override
    {
        // The VM's call state is reset and every value left on its stack deleted before Done, so
        // values a test leaves behind are freed rather than counted as leaks.
        m_vm->m_fn = -1;
        m_vm->m_cp = m_vm->m_cb = 0;
        m_vm->m_sb = 0;
        while (m_vm->m_sp > 0) gso_del(&m_vm->m_s[--m_vm->m_sp]);
        m_env->Done();
        D9_DeleteObj(m_env, D9_HERE);
        m_vm->Done();
        D9_DeleteObj(m_vm, D9_HERE);
        // Run before D9_MemDone so the count still reflects this test.
        EXPECT_EQ(D9_MemBlockCount(), 0) << "every tracked block is released";
        D9_MemDone();
    }

    // A script function with the given code, line table and string constants.
    int MakeFn(const char* name, std::vector<gsInstr> code, std::vector<gsLine> lines = {},
               std::vector<const char*> strings = {}, const char* file = nullptr)
    {
        // AddFn gives the new function's index; code, line table and strings go into tracked
        // blocks, and the line and string tables are only allocated when non-empty.
        int i = m_env->AddFn(name);
        gsFn* fn = m_env->GetFn(i);
        fn->m_flags = GSFN_SCRIPT;
        fn->m_codesize = (int)code.size();
        fn->m_code = static_cast<gsInstr*>(D9_Malloc(sizeof(gsInstr) * code.size(), D9_HERE));
        memcpy(fn->m_code, code.data(), sizeof(gsInstr) * code.size());
        fn->m_linesize = (int)lines.size();
        if (!lines.empty()) {
            fn->m_line = static_cast<int32_t*>(D9_Malloc(sizeof(int32_t) * lines.size(), D9_HERE));
            for (size_t k = 0; k < lines.size(); k++) fn->m_line[k] = (lines[k].line << 16) | lines[k].index;
        }
        fn->m_strsize = (int)strings.size();
        if (!strings.empty()) {
            fn->m_str = static_cast<char**>(D9_Malloc(sizeof(char*) * strings.size(), D9_HERE));
            // Each string constant is duplicated with gs_strdup, not borrowed from the caller.
            for (size_t k = 0; k < strings.size(); k++) fn->m_str[k] = gs_strdup(strings[k]);
        }
        fn->m_file = gs_strdup(file);
        return i;
    }

    // The text gso_logobj writes for v, captured while a LogCapture is alive.
    static std::string Logged(const gsObj& v)
    {
        LogCapture log;
        gso_logobj(&v);
        return log.Text();
    }

    gsEnv* m_env = nullptr;
    gsVM* m_vm = nullptr;
};
