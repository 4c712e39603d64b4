// Test helpers for compiling and running DO9 source through the embedding
// interface, with every error report recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Gs/gs.h"
#include "tests/support/LogCapture.h"

struct gsReport {
    int code, param1, param2;
    std::string text; // "<null>" for a null text
    int line;
    std::string file;
    int pc; // the machine's instruction index when reported
};

// The log channels, the memory tracker and the file manager around a test,
// which must release every tracked block it made.
class GsTracked : public ::testing::Test {
protected:
    void SetUp() override
    {
        D9_LogInitChannels(0);
        D9_MemInit();
        F9_Init();
        m_baseline = D9_MemBlockCount();
    }

    void TearDown() override
    {
        EXPECT_EQ(D9_MemBlockCount(), m_baseline) << "every tracked block is released";
        F9_Done();
        D9_MemDone();
    }

    int m_baseline = 0;
};

class GsRuntime : public GsTracked {
protected:
    void SetUp() override
    {
        GsTracked::SetUp();
        m_vm = gs_init(128);
        m_vm->m_errhandler = Record;
        s_reports = &m_reports;
    }

    void TearDown() override
    {
        gso_del(&m_result);
        gs_done(m_vm);
        GsTracked::TearDown();
    }

    static void Record(gsVM* vm, gsErrorInfo* info)
    {
        s_reports->push_back({info->code, info->param1, info->param2, info->text ? info->text : "<null>", info->line,
                              info->file ? info->file : "<null>", vm->m_pc});
    }

    int Compile(const std::string& source) { return gs_compilestring(m_vm, source.c_str()); }
    int Do(const std::string& source) { return gs_dostring(m_vm, source.c_str()); }

    // Runs a compiled function by name with integer arguments and returns the
    // status; the result value is in m_result.
    int Call(const char* name, std::vector<int> args = {})
    {
        int f = m_vm->m_env->FindFn(name);
        EXPECT_GE(f, 0) << name;
        for (int a : args) gs_pushint(m_vm, a);
        int r = gs_runfn(m_vm, f, (int)args.size());
        gso_del(&m_result);
        m_result = m_vm->m_s[--m_vm->m_sp];
        return r;
    }

    const gsFn* Fn(const char* name) const { return m_vm->m_env->GetFn(m_vm->m_env->FindFn(name)); }

    gsVM* m_vm = nullptr;
    gsObj m_result{};
    std::vector<gsReport> m_reports;
    static inline std::vector<gsReport>* s_reports = nullptr;
};
