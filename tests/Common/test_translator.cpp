#include <gtest/gtest.h>

#include <cctype>

#include "Engine/Common/D9Engine.h"
#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"
#include "Platform/w32.h"
#include "tests/support/LogCapture.h"

namespace {

// Replaces every hexadecimal number after "0x" by "ADDR", so texts with
// addresses can be compared whole.
std::string Addresses(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text.compare(i, 2, "0x") == 0) {
            out += "0xADDR";
            i += 2;
            while (i < text.size() && isxdigit((unsigned char)text[i])) i++;
            i--;
        } else {
            out += text[i];
        }
    }
    return out;
}

volatile int* g_null = nullptr;
volatile int g_zero = 0;

// The faults are the point here, so the sanitizers must not catch them first.
#define D9_RAW_FAULT __attribute__((noinline, no_sanitize("undefined", "address")))
D9_RAW_FAULT void ReadNull()
{
    (void)*g_null;
}
D9_RAW_FAULT void WriteNull()
{
    *g_null = 1;
}
D9_RAW_FAULT void DivideByZero()
{
    g_zero = 7 / g_zero;
}
D9_RAW_FAULT void Trap()
{
    __builtin_trap();
}

class Translator : public ::testing::Test {
protected:
    void SetUp() override { D9_TranslatorInstall(); }
    void TearDown() override { D9_TranslatorRestore(); }

    // Runs a faulting body as guarded f called from guarded g, below the
    // program entry, and returns the text of the "EXCEPTION" box.
    std::string Fault(void (*body)())
    {
        static void (*s_body)();
        s_body = body;
        D9_EngineGuard([] { D9_Guard("g", [] { D9_Guard("f", [] { s_body(); }); }); });
        return MessageBoxAnswer::LastText();
    }
};

TEST_F(Translator, NullReadBecomesEngineException)
{
    LogCapture log;
    MessageBoxAnswer box(IDOK);
    std::string shown = Fault(ReadNull);
    EXPECT_EQ(Addresses(log.Text()),
              "TRANSLATOR:\nEXCEPTION_ACCESS_VIOLATION at address 0xADDR (read from 0xADDR)\nf < g < main\n");
    EXPECT_NE(log.Text().find("(read from 0x0)"), std::string::npos);
    // Capture was off when the fault came, so the box starts with the description.
    EXPECT_EQ(shown, log.Text().substr(strlen("TRANSLATOR:\n")));
}

TEST_F(Translator, FaultKindsAreNamed)
{
    struct {
        void (*body)();
        const char* pattern;
    } cases[] = {
        {WriteNull, "EXCEPTION_ACCESS_VIOLATION at address 0xADDR (write to 0xADDR)\n"},
        {DivideByZero, "EXCEPTION_INT_DIVIDE_BY_ZERO at address 0xADDR\n"},
        {Trap, "EXCEPTION_ILLEGAL_INSTRUCTION at address 0xADDR\n"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        MessageBoxAnswer box(IDOK);
        std::string shown = Fault(c.body);
        EXPECT_EQ(Addresses(shown), std::string(c.pattern) + "f < g < main\n");
    }
}

TEST_F(Translator, CaptureOnBeforeTheFaultKeepsTheTranslatorLine)
{
    LogCapture log;
    MessageBoxAnswer box(IDOK);
    D9_LogCapture(1);
    std::string shown = Fault(ReadNull);
    EXPECT_EQ(shown.rfind("TRANSLATOR:\n", 0), 0u) << shown;
}

} // namespace
