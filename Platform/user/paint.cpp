// Update regions, WM_PAINT with BeginPaint/EndPaint, window DCs, and the
// paint of the built-in controls.
#include "user/window.h"

#include "backend/backend.h"
#include "user/control_paint.h"

using namespace plat;

namespace {

RECT ClientRect(Window& w)
{
    return RECT{0, 0, w.Width(), w.Height()};
}

// The area is clipped to the client area first, so one entirely outside leaves both the update
// region and the erase flag unchanged.
void AddUpdate(Window& w, const RegionData& area, bool erase)
{
    RegionData clipped;
    RegionData::Combine(clipped, area, RegionData(ClientRect(w)), RGN_AND);
    if (clipped.Empty()) return;
    RegionData::Combine(w.update, w.update, clipped, RGN_OR);
    if (erase) w.erase = true;
}

} // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    // Null invalidates every top-level window in full; their children are not touched.
    if (!hwnd) {
        for (HWND t : TopLevelWindows()) InvalidateRect(t, nullptr, erase);
        return TRUE;
    }
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    AddUpdate(*w, RegionData(rect ? *rect : ClientRect(*w)), erase);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    if (!region) return InvalidateRect(hwnd, nullptr, erase);
    Region* r = Find<Region>(region, Kind::Region);
    if (!r) return FALSE;
    AddUpdate(*w, r->data, erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    // A null rect clears the update and the erase flag; a rect only subtracts from the update and
    // keeps the flag.
    if (!rect) {
        w->update.Clear();
        w->erase = false;
    } else {
        RegionData::Combine(w->update, w->update, RegionData(*rect), RGN_DIFF);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->update.Box();
    // The return says whether anything needs painting; the erase argument is ignored.
    return !w->update.Empty();
}

BOOL UpdateWindow(HWND hwnd)
{
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    // WM_PAINT is sent directly, not queued, and the window is looked up again because its handler
    // may destroy it; the child list is copied for the same reason.
    if (Visible(*w) && !w->update.Empty()) SendMessageA(hwnd, WM_PAINT, 0, 0);
    if (!(w = FindWindow(hwnd))) return TRUE;
    std::vector<HWND> children = w->children;
    for (HWND c : children) UpdateWindow(c);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    Window* w = FindWindow(hwnd);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    // The update is taken and cleared before WM_ERASEBKGND and painting, so invalidations made
    // meanwhile form a new update for a later WM_PAINT.
    RegionData area = w->update;
    bool erase = w->erase;
    w->update.Clear();
    w->erase = false;
    HDC hdc = NewWindowDC(hwnd);
    DC* dc = FindDC(hdc);
    // Drawing through this DC is clipped to the taken area.
    dc->hasPaintClip = true;
    dc->paintClip = area;
    ps->hdc = hdc;
    ps->rcPaint = area.Box();
    ps->fErase = FALSE;
    // fErase ends TRUE when WM_ERASEBKGND returned 0, telling the painter the background still
    // needs erasing.
    if (erase) ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, (WPARAM)hdc, 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps) return FALSE;
    // Only rcPaint, the box of the painted area, is presented; then the DC from BeginPaint is
    // freed.
    if (Window* w = FindWindow(hwnd)) PresentArea(*w, ps->rcPaint);
    DeleteDC(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    if (hwnd && !FindWindow(hwnd)) return nullptr;
    return NewWindowDC(hwnd);
}

int ReleaseDC(HWND hwnd, HDC hdc)
{
    DC* dc = FindDC(hdc);
    // Only a window DC of this same window is released; with no tracked area, the whole client
    // area is presented.
    if (!dc || dc->memory || dc->window != hwnd) return 0;
    if (Window* w = FindWindow(hwnd)) PresentArea(*w, RECT{0, 0, w->Width(), w->Height()});
    return DeleteDC(hdc);
}

// BeginPaint runs in the initializer list and the destructor ends the paint, so an instance on the
// stack brackets one WM_PAINT with background, font and text colour set.
plat::ControlPaint::ControlPaint(HWND hwnd, HBRUSH background, HFONT font, int textColor)
    : m_hwnd(hwnd), m_dc(BeginPaint(hwnd, &m_ps))
{
    GetClientRect(hwnd, &m_client);
    FillRect(m_dc, &m_client, background);
    m_oldFont = SelectObject(m_dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(m_dc, TRANSPARENT);
    SetTextColor(m_dc, GetSysColor(textColor));
}

plat::ControlPaint::~ControlPaint()
{
    SelectObject(m_dc, m_oldFont);
    EndPaint(m_hwnd, &m_ps);
}
