// The one place where the back end is chosen: X11 when DISPLAY names a
// display that can be opened, headless otherwise. Tests switch back ends
// through Platform/platform_test.h while no window exists.
#include "backend/backend.h"

#include <cstdlib>
#include <memory>

namespace plat {

namespace {

std::unique_ptr<Backend> g_backend;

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

bool SwitchBackend(Backend* next)
{
    if (!next) return false;
    g_backend.reset(next);
    return true;
}

} // namespace plat
