/*
 * One global state serves every call: the channel table, the log file name, the callback, a
 * formatting buffer and a capture buffer. A message is formatted once into the buffer. Its
 * channel's flags then send it to the debugger, to the file (reopened for each message) and to the
 * callback, and it is appended to the capture text while capture is on. The failure calls turn
 * capture on, log and throw d9Exception, and D9_ShowException turns it off and shows what was
 * gathered.
 */
#include "Engine/Common/D9Log.h"

#include <cstdio>
#include <cstring>

#include "Engine/Common/D9Guard.h"
#include "Platform/w32.h"

namespace {

struct d9LogState {
    d9LogChannel channels[D9_LOG_CHANNELMAX];
    char file[D9_LOG_NAMESIZE];
    D9_LogCallback callback;
    char buffer[D9_LOG_BUFFERSIZE];
    int capture;
    char capturebuffer[D9_LOG_BUFFERSIZE];
    int capturesize;
};

d9LogState MakeInitialState()
{
    d9LogState s{};
    // Every channel starts with flags 0, so nothing is written on it until D9_LogSetChannel or
    // D9_LogInitChannels opens it; only the colour gets a non-zero start.
    for (d9LogChannel& c : s.channels) c.m_color = 0xFFFFFFFFu;
    return s;
}

d9LogState g_log = MakeInitialState();

// Copies at most size-1 characters and always terminates.
void CopyCut(char* dst, const char* src, size_t size)
{
    // size must be at least 1; with size 32 a 40-character name keeps 31 characters and dst[31] is
    // the terminator.
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

void CaptureAppend(const char* text)
{
    // One byte is kept for the terminator; once 1023 characters are held, room is 0 and later text
    // is dropped while the start of the chain is kept.
    int room = D9_LOG_BUFFERSIZE - 1 - g_log.capturesize;
    int n = (int)strnlen(text, (size_t)(room > 0 ? room : 0));
    memcpy(g_log.capturebuffer + g_log.capturesize, text, (size_t)n);
    g_log.capturesize += n;
    g_log.capturebuffer[g_log.capturesize] = 0;
}

} // namespace

void D9_LogInit(const char* logfile, D9_LogCallback callback)
{
    if (logfile) {
        CopyCut(g_log.file, logfile, sizeof(g_log.file));
        // An empty name disables file output, as D9_LogV tests file[0]; a named file is removed so
        // each run's log starts empty.
        if (g_log.file[0]) remove(g_log.file);
    }
    g_log.callback = callback;
}

void D9_LogSetChannel(int channel, const char* name, int flags, uint32_t color)
{
    if (channel < 0 || channel >= D9_LOG_CHANNELMAX) return;
    d9LogChannel& c = g_log.channels[channel];
    CopyCut(c.m_name, name ? name : "", sizeof(c.m_name));
    c.m_flags = flags;
    c.m_color = color;
}

const d9LogChannel* D9_LogGetChannel(int channel)
{
    if (channel < 0 || channel >= D9_LOG_CHANNELMAX) return nullptr;
    return &g_log.channels[channel];
}

void D9_LogInitChannels(int debug)
{
    // 15 sets all four flags; 14 leaves out D9_LOGFLAG_OPEN, so those channels write nothing while
    // SYS and ERR are always open.
    int f = debug ? 15 : 14;
    D9_LogSetChannel(D9_LOG_NUL, "NUL", f, 0xFF707070);
    D9_LogSetChannel(D9_LOG_SYS, "SYS", 15, 0xFFFF0000);
    D9_LogSetChannel(D9_LOG_ERR, "ERR", 15, 0xFFFF0000);
    D9_LogSetChannel(D9_LOG_ENG, "ENG", f, 0xFF0000FF);
    D9_LogSetChannel(D9_LOG_DBG, "DBG", f, 0xFFFF8000);
    D9_LogSetChannel(D9_LOG_FIL, "FIL", f, 0xFF005000);
    D9_LogSetChannel(D9_LOG_INP, "INP", f, 0xFF00A000);
    D9_LogSetChannel(D9_LOG_RND, "RND", f, 0xFFFF4000);
    D9_LogSetChannel(D9_LOG_SND, "SND", f, 0xFFFF4000);
    D9_LogSetChannel(D9_LOG_GS, "GS ", f, 0xFF0040FF);
    D9_LogSetChannel(D9_LOG_APP, "APP", f, 0xFF00A000);
}

void D9_Log(int channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    D9_LogV(channel, format, args);
    va_end(args);
}

void D9_LogV(int channel, const char* format, va_list args)
{
    if (channel < 0 || channel >= D9_LOG_CHANNELMAX) return;
    int flags = g_log.channels[channel].m_flags;
    if (!(flags & D9_LOGFLAG_OPEN)) return;

    // vsnprintf consumes args, so the file needs its own copy to format the message a second time.
    va_list again;
    va_copy(again, args);
    vsnprintf(g_log.buffer, D9_LOG_BUFFERSIZE, format, args);
    g_log.buffer[D9_LOG_BUFFERSIZE - 1] = 0;

    if (flags & D9_LOGFLAG_DEBUGGER) OutputDebugStringA(g_log.buffer);

    // The file is opened per message so the log is complete up to the last
    // message even if the process dies; formatting straight into it keeps
    // messages longer than the buffer whole.
    if ((flags & D9_LOGFLAG_FILE) && g_log.file[0]) {
        if (FILE* f = fopen(g_log.file, "at")) {
            vfprintf(f, format, again);
            fclose(f);
        }
    }
    va_end(again);

    if ((flags & D9_LOGFLAG_CALLBACK) && g_log.callback) g_log.callback(channel, g_log.buffer);
    if (g_log.capture) CaptureAppend(g_log.buffer);
}

void D9_LogCapture(int on)
{
    // Turning capture on while it is already on keeps the text, so the chain grows: D9_ErrorExit
    // under guards "f" then "g" gives "ERROREXIT: msg\nf < g < main\n".
    if (on && !g_log.capture) {
        g_log.capturesize = 0;
        g_log.capturebuffer[0] = 0;
    }
    g_log.capture = on ? 1 : 0;
}

const char* D9_LogCaptureText()
{
    return g_log.capturebuffer;
}

void D9_AssertFailed(const char* expression, const char* function, int line, const char* file)
{
    D9_LogCapture(1);
    D9_Log(D9_LOG_SYS, "ASSERT: %s\n", expression);
    D9_Log(D9_LOG_SYS, "[%s; %i; %s]\n", function, line, file);
    D9_Log(D9_LOG_SYS, "Choose YES to exit, NO to ignore and CANCEL to break.\n");
    int answer = MessageBoxA(nullptr, D9_LogCaptureText(), "ASSERTION FAILED", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    // Capture is off after this, so an exit through D9_ErrorExit starts a fresh capture that holds
    // only its own chain.
    D9_LogCapture(0);
    if (answer == IDYES) D9_ErrorExit("Assertion Failed");
    if (answer == IDCANCEL) {
        D9_Log(D9_LOG_SYS, "BREAK.\n");
        DebugBreak();
    }
    D9_Log(D9_LOG_SYS, "CONTINUE.\n");
}

void D9_ErrorExit(const char* message)
{
    D9_LogCapture(1);
    D9_Log(D9_LOG_SYS, "ERROREXIT: %s\n", message);
    throw d9Exception();
}

void D9_ShowException()
{
    // Capture stops before the box, so nothing logged while it is shown is added; the text stays
    // until capture is next turned on.
    D9_LogCapture(0);
    MessageBoxA(nullptr, D9_LogCaptureText(), "EXCEPTION", MB_OK | MB_ICONEXCLAMATION);
}

void D9_GuardRethrow(const char* name)
{
    D9_LogCapture(1);
    // No newline, so the names of successive guards join on one line.
    D9_Log(D9_LOG_SYS, "%s < ", name);
    throw d9Exception();
}

void D9_GuardUnknown(const char* name)
{
    D9_LogCapture(1);
    D9_Log(D9_LOG_SYS, "Unknown exception caught in function %s", name);
    throw d9Exception();
}
