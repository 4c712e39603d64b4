// Test helper: an Xvfb server for tests of real windows, and a look-up of
// the tools they need on the PATH.
#pragma once

#include "Platform/platform_test.h"
#include "Platform/w32.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline bool OnPath(const char* tool)
{
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (std::filesystem::exists(dirs.substr(start, end - start) + "/" + tool)) return true;
        start = end + 1;
    }
    return false;
}

// An Xvfb server on a display of its own. Display numbers are tried from
// one that depends on the process id, since other servers (perhaps in other
// mount namespaces, where their lock files cannot be seen) may hold some.
class Xvfb {
public:
    Xvfb()
    {
        for (int n = 40 + getpid() % 50, tries = 0; tries < 20; n++, tries++) {
            std::string display = ":" + std::to_string(n);
            m_pid = fork();
            if (m_pid == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                       (char*)nullptr);
                _exit(127);
            }
            if (m_pid < 0) return;
            // Up to 5 s for the server to take clients, unless it gives up.
            for (int wait = 0; wait < 250; wait++) {
                if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) break;
                if (plat_UseX11(display.c_str())) {
                    m_display = display;
                    return;
                }
                usleep(20000);
            }
            Stop();
        }
    }
    ~Xvfb() { Stop(); }
    // The display, now used by the platform layer; empty when none started.
    const std::string& Display() const { return m_display; }

private:
    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    pid_t m_pid = -1;
    std::string m_display;
};

// Handles messages for a while, or until the condition holds.
template <class Fn>
bool PumpFor(DWORD ms, Fn done)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done()) return true;
        Sleep(5);
    }
    return done();
}
