// The engine's log: 64 numbered channels written to a text file, the debugger
// output and an optional callback, with a capture buffer that collects every
// message while a failure travels to the top. Also the failure tools that end
// in d9Exception: assertions, the fatal-error call and the fault translator.
#pragma once

#include <cstdarg>
#include <cstdint>

#define D9_LOG_CHANNELMAX 64
#define D9_LOG_NAMESIZE 32
#define D9_LOG_BUFFERSIZE 1024

#define D9_LOGFLAG_OPEN 1
#define D9_LOGFLAG_FILE 2
#define D9_LOGFLAG_DEBUGGER 4
#define D9_LOGFLAG_CALLBACK 8

// Channel numbers used across the system.
#define D9_LOG_NUL 0
#define D9_LOG_SYS 1 // failures: guard chains, assertions, tracker complaints
#define D9_LOG_ERR 2 // start-up errors
#define D9_LOG_ENG 3
#define D9_LOG_DBG 4 // banners and the memory report
#define D9_LOG_FIL 5
#define D9_LOG_INP 6
#define D9_LOG_RND 7
#define D9_LOG_SND 8
#define D9_LOG_GS 9
#define D9_LOG_APP 10

// The one engine exception. It carries nothing: the log and the capture
// buffer hold the details by the time it is thrown.
struct d9Exception {};

typedef int (*D9_LogCallback)(int channel, const char* message);

struct d9LogChannel {
    char m_name[D9_LOG_NAMESIZE];
    int m_flags;
    uint32_t m_color;
};

// A non-null file name (cut to 31 characters) becomes the log file and is
// deleted from disk; a null name keeps the current one. The callback is
// stored in every case.
void D9_LogInit(const char* logfile, D9_LogCallback callback);
void D9_LogSetChannel(int channel, const char* name, int flags, uint32_t color);
const d9LogChannel* D9_LogGetChannel(int channel); // null outside 0-63
// Installs the default channel table; debug non-zero opens channels 0 and 3-10.
void D9_LogInitChannels(int debug);

void D9_Log(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void D9_LogV(int channel, const char* format, va_list args);

// Capture on empties the buffer unless capture was already on; off keeps it.
void D9_LogCapture(int on);
const char* D9_LogCaptureText();

// Called by every failed assertion. Returns only when the user ignores or
// breaks; "exit" ends in D9_ErrorExit.
void D9_AssertFailed(const char* expression, const char* function, int line, const char* file);
// Logs "ERROREXIT: message" with capture on and throws d9Exception.
[[noreturn]] void D9_ErrorExit(const char* message);
// Shows the captured text in the "EXCEPTION" box.
void D9_ShowException();

// Processor faults on the calling thread become d9Exception after their
// description is logged. Restore puts back the translator found at install.
void D9_TranslatorInstall();
void D9_TranslatorRestore();

// Assertions are active in every build. The text logged is the expression
// as written; D9_ASSERT_IN names the function explicitly.
#define D9_ASSERT_IN(expr, function)                                       \
    do {                                                                   \
        if (!(expr)) D9_AssertFailed(#expr, function, __LINE__, __FILE__); \
    } while (0)
#define D9_ASSERT(expr) D9_ASSERT_IN(expr, __func__)
// For checks whose reported text is fixed independently of how the code
// spells the expression.
#define D9_ASSERT_AS(expr, text, function)                                \
    do {                                                                  \
        if (!(expr)) D9_AssertFailed(text, function, __LINE__, __FILE__); \
    } while (0)
