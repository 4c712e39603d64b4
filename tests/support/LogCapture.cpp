/*
 * Routes the engine log to the newest live LogCapture and the platform's message-box hook to
 * AnswerBox. Captures nest through g_current and m_previous, and the box state lives in file-scope
 * globals shared by every MessageBoxAnswer.
 */
#include "tests/support/LogCapture.h"

#include "Engine/Common/D9Log.h"
#include "Platform/platform_test.h"

namespace {
LogCapture* g_current = nullptr;

int g_answer = 0;
int g_count = 0;
std::string g_text, g_caption;
unsigned g_type = 0;

int AnswerBox(const char* text, const char* caption, unsigned type)
{
    g_count++;
    g_text = text ? text : "";
    g_caption = caption ? caption : "";
    g_type = type;
    return g_answer;
}
} // namespace

LogCapture::LogCapture(int debug) : m_previous(g_current)
{
    g_current = this;
    D9_LogInit("", &LogCapture::Callback);
    D9_LogInitChannels(debug);
    D9_LogCapture(1);
    D9_LogCapture(0);
}

LogCapture::~LogCapture()
{
    g_current = m_previous;
    // Only the outermost capture removes the callback; an inner one leaves it, since Callback
    // writes to whichever capture is current.
    if (!g_current) D9_LogInit("", nullptr);
}

int LogCapture::Callback(int, const char* message)
{
    if (g_current) g_current->m_text += message;
    return 0;
}

MessageBoxAnswer::MessageBoxAnswer(int answer)
{
    g_answer = answer;
    // The count restarts with each new answerer.
    g_count = 0;
    plat_SetMessageBoxHook(AnswerBox);
}

MessageBoxAnswer::~MessageBoxAnswer()
{
    plat_SetMessageBoxHook(nullptr);
}
int MessageBoxAnswer::Count()
{
    return g_count;
}
const std::string& MessageBoxAnswer::LastText()
{
    return g_text;
}
const std::string& MessageBoxAnswer::LastCaption()
{
    return g_caption;
}
unsigned MessageBoxAnswer::LastType()
{
    return g_type;
}
