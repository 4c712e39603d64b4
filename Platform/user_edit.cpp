/*
 * Gives the edit and tooltip window procedures only default handling, makes tooltip relaying and
 * tool forgetting do nothing, and makes NewX11Backend return null.
 */
#include "Platform/user_window.h"
#include "Platform/backend.h"
namespace plat {
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) { return DefWindowProcA(hwnd, message, wParam, lParam); }
LRESULT CALLBACK TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) { return DefWindowProcA(hwnd, message, wParam, lParam); }
void RelayToTooltips(const MSG&) {}
void ForgetToolOwner(HWND) {}
// The display name is ignored, so callers get null for any name.
Backend* NewX11Backend(const char*) { return nullptr; }
}
