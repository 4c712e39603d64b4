#include "Engine/Common/D9Engine.h"

#include "Engine/Common/D9Memory.h"

void D9_EngineInit(const char* logfile, D9_LogCallback callback, int debug)
{
    D9_LogInit(logfile, callback);
    D9_LogInitChannels(debug);
    D9_TranslatorInstall();
    D9_MemInit();
}

bool D9_EngineGuard(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (...) {
        // The guards on the way have logged their chain; the box shows it.
        D9_LogCapture(1);
        D9_Log(D9_LOG_SYS, "%s\n", "main");
        D9_ShowException();
        return false;
    }
}

void D9_EngineDone(bool report)
{
    D9_TranslatorRestore();
    if (report) D9_MemReport(1);
    D9_MemDone();
}
