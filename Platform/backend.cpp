// The one place where the back end is chosen: X11 when DISPLAY names a
// display that can be opened, headless otherwise. Tests switch back ends
// through Platform/platform_test.h while no window exists.
#include "Platform/backend.h"

#include "Platform/platform_test.h"
#include "Platform/user_window.h"

#include <cstdlib>
#include <memory>

namespace plat {

namespace {

std::unique_ptr<Backend> g_backend;

bool Replace(Backend* next)
{
    if (!next) return false;
    g_backend.reset(next);
    return true;
}

} // namespace

Backend& TheBackend()
{
    if (!g_backend) {
        const char* display = getenv("DISPLAY");
        Backend* x11 = display && *display ? NewX11Backend(display) : nullptr;
        g_backend.reset(x11 ? x11 : NewHeadlessBackend());
    }
    return *g_backend;
}

bool X11Active() { return g_backend && !g_backend->Headless(); }

} // namespace plat

using namespace plat;

bool plat_UseHeadless()
{
    if (!TopLevelWindows().empty()) return false;
    return Replace(NewHeadlessBackend());
}

bool plat_UseX11(const char* display)
{
    if (!TopLevelWindows().empty()) return false;
    return Replace(NewX11Backend(display));
}
