// Test helper: collects everything written to the open log channels through
// the log callback, while it lives. The default channel table is installed
// with the callback bit on every channel so that tests see what the log file
// would get; the file output is switched off (no log file name).
#pragma once

#include <string>

class LogCapture {
public:
    explicit LogCapture(int debug = 1);
    ~LogCapture();
    const std::string& Text() const { return m_text; }
    void Clear() { m_text.clear(); }

private:
    static int Callback(int channel, const char* message);
    std::string m_text;
    LogCapture* m_previous;
};

// Answers every message box with the given answer while it lives and records
// the last box shown.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(int answer);
    ~MessageBoxAnswer();
    static int Count();
    static const std::string& LastText();
    static const std::string& LastCaption();
    static unsigned LastType();
};
