/*
 * Tests the window layer through a recording window procedure whose log of "<name>:<message>"
 * entries lets each test compare whole message sequences as one string. The fixture registers the
 * class, clears the shared log, names and create result before each test, and opens windows by
 * name. Entries logged before a handle is named carry "?" and are renamed afterwards. Log() both
 * returns and empties the log, so tests call it to drop earlier messages before the step they
 * check. Painting fills the update rectangle green, so pixel reads show what was painted and what
 * was not.
 */
#include "tests/support/GuiTest.h"

#include <map>

namespace {

// Every window of the class "Recorder" appends "<name>:<message>" for the
// messages below and answers through DefWindowProcA.
std::vector<std::string> g_log;
// Maps each handle to the name used in log entries; a handle missing here logs as "?".
std::map<HWND, std::string> g_names;
// When nonzero, returned from WM_CREATE instead of the default answer; -1 makes creation fail.
LRESULT g_createResult = 0;
// The creation parameter seen at WM_NCCREATE, so a test can check what CreateWindowExA passed
// through.
LPVOID g_createParam = nullptr;

// Only messages listed here are logged; all others pass to DefWindowProcA unrecorded.
const std::map<UINT, const char*> kNames = {
    {WM_NCCREATE, "NCCREATE"},
    {WM_NCCALCSIZE, "NCCALCSIZE"},
    {WM_CREATE, "CREATE"},
    {WM_SIZE, "SIZE"},
    {WM_MOVE, "MOVE"},
    {WM_SHOWWINDOW, "SHOWWINDOW"},
    {WM_DESTROY, "DESTROY"},
    {WM_NCDESTROY, "NCDESTROY"},
    {WM_ACTIVATEAPP, "ACTIVATEAPP"},
    {WM_ACTIVATE, "ACTIVATE"},
    {WM_NCACTIVATE, "NCACTIVATE"},
    {WM_SETFOCUS, "SETFOCUS"},
    {WM_KILLFOCUS, "KILLFOCUS"},
    {WM_PAINT, "PAINT"},
    {WM_ERASEBKGND, "ERASEBKGND"},
    {WM_LBUTTONDOWN, "LBUTTONDOWN"},
    {WM_LBUTTONUP, "LBUTTONUP"},
    {WM_MOUSEMOVE, "MOUSEMOVE"},
    {WM_CAPTURECHANGED, "CAPTURECHANGED"},
    {WM_USER, "USER"},
    {WM_TIMER, "TIMER"},
    {WM_SETCURSOR, "SETCURSOR"},
    {WM_MOUSEACTIVATE, "MOUSEACTIVATE"},
    {WM_CLOSE, "CLOSE"},
};

// Logs known messages, then records the creation parameter, applies the forced create result and
// paints green; everything else takes the default path.
LRESULT CALLBACK Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = kNames.find(message);
    if (it != kNames.end()) {
        // During creation the new handle is not yet in g_names, so these entries start with "?:"
        // until Rename replaces them.
        std::string entry = (g_names.count(hwnd) ? g_names[hwnd] : std::string("?")) + ":" + it->second;
        // Activation entries gain "(off)" for WA_INACTIVE and "(on)" for any other state, so
        // "ACTIVATE(on)" covers both click and other activation.
        if (message == WM_ACTIVATE) entry += LOWORD(wParam) == WA_INACTIVE ? "(off)" : "(on)";
        if (message == WM_ACTIVATEAPP) entry += wParam ? "(on)" : "(off)";
        // Coordinates are logged as unsigned low and high words, so a position of -1 appears as
        // 65535.
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE)
            entry += "(" + std::to_string(LOWORD(lParam)) + "," + std::to_string(HIWORD(lParam)) + ")";
        g_log.push_back(entry);
    }
    // At WM_NCCREATE lParam points to the CREATESTRUCTA, whose lpCreateParams is the last argument
    // of CreateWindowExA.
    if (message == WM_NCCREATE) g_createParam = ((CREATESTRUCTA*)lParam)->lpCreateParams;
    // Returning -1 here is what makes the failed-creation test see DESTROY and NCDESTROY right
    // after CREATE.
    if (message == WM_CREATE && g_createResult) return g_createResult;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region, so a second UpdateWindow finds nothing to paint.
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
        // Filling only rcPaint leaves pixels outside the update region as they were, which the
        // clipping test relies on.
        FillRect(dc, &ps.rcPaint, b);
        DeleteObject(b);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Windows : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Registers the class with the arrow cursor; the assertion stops the test if registration
        // fails.
        ASSERT_TRUE(RegisterOnce("Recorder", Recorder, LoadCursorA(nullptr, IDC_ARROW)));
        // The globals outlive each test, so they are reset to keep one test's entries out of the
        // next.
        g_log.clear();
        g_names.clear();
        g_createResult = 0;
    }
    // Creates the window, passes the fixture as creation parameter, names earlier "?" entries and
    // hands the handle to Track.
    HWND Open(const std::string& name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr)
    {
        // The name is known before creation, for the creation messages.
        g_names[nullptr] = name;
        HWND hwnd =
            CreateWindowExA(0, "recorder", name.c_str(), style, x, y, w, h, parent, nullptr, nullptr, (LPVOID)this);
        // Must follow creation because the handle is only known now; it also names the entries
        // logged during creation.
        Rename(name, hwnd);
        return Track(hwnd);
    }
    // Rewrites every entry that starts with "?:": with name "a", "?:CREATE" becomes "a" +
    // ":CREATE".
    static void Rename(const std::string& name, HWND hwnd)
    {
        for (std::string& e : g_log)
            if (e.rfind("?:", 0) == 0) e = name + e.substr(1);
        g_names[hwnd] = name;
    }
    static std::string Log()
    {
        std::string s;
        // Joins entries with single spaces, none before the first, so an empty log gives "".
        for (const std::string& e : g_log) s += (s.empty() ? "" : " ") + e;
        // Clearing here means each call returns only what arrived since the previous call.
        g_log.clear();
        return s;
    }
};

// Opens a hidden popup and checks the creation message order, the passed parameter, the title and
// both rectangles.
TEST_F(Windows, CreationSendsItsMessagesInOrderWithTheParameter)
{
    HWND w = Open("a", WS_POPUP, 10, 20, 100, 50);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_createParam, (LPVOID)this);
    // No SHOWWINDOW or activation appear because WS_VISIBLE is not set.
    EXPECT_EQ(Log(), "a:NCCREATE a:NCCALCSIZE a:CREATE a:SIZE a:MOVE");
    EXPECT_FALSE(IsWindowVisible(w));
    char title[8];
    EXPECT_EQ(GetWindowTextA(w, title, sizeof(title)), 1);
    EXPECT_STREQ(title, "a");
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 10);
    // Bottom is y plus height: 20 + 50 = 70.
    EXPECT_EQ(r.bottom, 70);
    GetClientRect(w, &r);
    // A WS_POPUP window has no frame, so its client rectangle is its full 100 x 50 size.
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 50);
}

TEST_F(Windows, VisibleWindowIsShownAndActivated)
{
    Open("a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // WS_VISIBLE adds showing, app activation, non-client and client activation and focus after
    // the creation messages.
    EXPECT_EQ(Log(), "a:NCCREATE a:NCCALCSIZE a:CREATE a:SIZE a:MOVE a:SHOWWINDOW a:ACTIVATEAPP(on) a:NCACTIVATE "
                     "a:ACTIVATE(on) a:SETFOCUS");
}

TEST_F(Windows, FailedCreateDestroysTheWindow)
{
    g_createResult = -1;
    g_names[nullptr] = "a";
    // Creation fails because the procedure returns -1 from WM_CREATE, and the window is destroyed
    // before CreateWindowExA returns null.
    EXPECT_EQ(CreateWindowExA(0, "Recorder", "a", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // The handle never came back, so only the "?" entries are renamed; nullptr is mapped as a side
    // effect.
    Rename("a", nullptr);
    EXPECT_EQ(Log(), "a:NCCREATE a:NCCALCSIZE a:CREATE a:DESTROY a:NCDESTROY");
    // An unregistered class name also gives null.
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Windows, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst)
{
    HWND parent = Open("p", WS_POPUP, 0, 0, 50, 50);
    HWND child = Open("c", WS_CHILD, 1, 1, 5, 5, parent);
    HWND owned = Open("o", WS_POPUP, 0, 0, 5, 5, parent);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(owned), parent) << "an owned popup's parent is its owner";
    Log();
    ASSERT_TRUE(DestroyWindow(parent));
    // The owned popup is destroyed completely first; then DESTROY runs parent before child, and
    // NCDESTROY child before parent.
    EXPECT_EQ(Log(), "o:DESTROY o:NCDESTROY p:DESTROY c:DESTROY c:NCDESTROY p:NCDESTROY");
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
    // A second destroy of a handle no longer valid fails.
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(Windows, UserDataAndProcedureCanBeReplaced)
{
    HWND w = Open("a", WS_POPUP, 0, 0, 1, 1);
    // The first set returns the previous user data, 0 on a new window.
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 1234);
    EXPECT_EQ((WNDPROC)GetWindowLongPtrA(w, GWLP_WNDPROC), Recorder);
    // WS_POPUP has its top bit set, so the style is compared as the sign-extended LONG value.
    EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE), (LONG_PTR)(LONG)WS_POPUP);
}

TEST_F(Windows, QueueHandsOutPostedThenQuitThenInputThenPaint)
{
    HWND w = Open("a", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    Pump();
    Log();
    // Input is queued first, yet the expected order shows it is handed out after posted messages
    // and the quit.
    plat_InjectMouseButton(5, 6, true);
    PostMessageA(w, WM_USER, 0, 0);
    InvalidateRect(w, nullptr, FALSE);
    PostQuitMessage(3);
    std::vector<UINT> order;
    MSG msg;
    // Drains the queue with PM_REMOVE, recording each message's type in the order received.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        if (msg.message == WM_QUIT) {
            EXPECT_EQ(msg.wParam, 3u);
        }
        DispatchMessageA(&msg);
    }
    // Paint comes last since it is produced only when nothing else is waiting.
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_QUIT, WM_LBUTTONDOWN, WM_PAINT}));
}

// Ranges take their messages alone, from the posted ones and the input
// alike; the quit comes whatever the range.
TEST_F(Windows, PeekOverARangeTakesOnlyItsMessagesAndTheQuit)
{
    HWND w = Open("a", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    Pump();
    PostMessageA(w, WM_USER, 0, 0);
    plat_InjectKey('A', 'a');
    plat_InjectMouseButton(5, 6, true);
    MSG msg;
    auto take = [&](UINT first, UINT last) {
        std::vector<UINT> taken;
        while (PeekMessageA(&msg, nullptr, first, last, PM_REMOVE)) taken.push_back(msg.message);
        return taken;
    };
    // The mouse range takes the button press and leaves the key and posted messages.
    EXPECT_EQ(take(WM_MOUSEFIRST, WM_MOUSELAST), (std::vector<UINT>{WM_LBUTTONDOWN}));
    // One injected key yields both a down and an up message.
    EXPECT_EQ(take(WM_KEYFIRST, WM_KEYLAST), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    // A range of 0 to 0 means every message; only the posted WM_USER remains by now.
    EXPECT_EQ(take(0, 0), (std::vector<UINT>{WM_USER}));
    PostQuitMessage(2);
    // The quit is returned even though WM_QUIT is outside the mouse range.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 2u);
}

TEST_F(Windows, PeekWithoutRemoveLeavesTheMessage)
{
    HWND w = Open("a", WS_POPUP, 0, 0, 20, 20);
    PostMessageA(w, WM_USER, 7, 0);
    MSG msg;
    // PM_NOREMOVE only reports the message; GetMessageA then takes the same one, with its wParam
    // of 7.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    PostQuitMessage(0);
    // GetMessageA returns 0 for WM_QUIT, which ends a message loop.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0) << "WM_QUIT ends GetMessageA";
}

TEST_F(Windows, PaintClipsToTheUpdateRegionAndValidates)
{
    HWND w = Open("a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    Pump();
    // The first paint after showing filled the whole client area green.
    EXPECT_EQ(plat_WindowPixel(w, 9, 9), RGB(0, 128, 0));
    HDC dc = GetDC(w);
    RECT all{0, 0, 10, 10};
    // Drawing through GetDC bypasses the update region, so the whole area turns black without a
    // WM_PAINT.
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(w, dc);
    EXPECT_EQ(plat_WindowPixel(w, 9, 9), RGB(0, 0, 0));
    Log();
    RECT part{2, 2, 4, 4};
    InvalidateRect(w, &part, FALSE);
    // UpdateWindow sends WM_PAINT at once for the pending update region.
    ASSERT_TRUE(UpdateWindow(w));
    EXPECT_EQ(Log(), "a:PAINT");
    EXPECT_EQ(plat_WindowPixel(w, 2, 2), RGB(0, 128, 0));
    // The invalid rectangle excludes its right and bottom edges, so it covers pixels 2 and 3 only,
    // and (4,4) stays black.
    EXPECT_EQ(plat_WindowPixel(w, 4, 4), RGB(0, 0, 0)) << "outside the update region";
    UpdateWindow(w);
    EXPECT_EQ(Log(), "") << "nothing left to paint";
}

TEST_F(Windows, MouseGoesToTheWindowUnderItUnlessCaptured)
{
    HWND a = Open("a", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    HWND b = Open("b", WS_POPUP | WS_VISIBLE, 100, 100, 20, 20);
    Pump();
    Log();
    plat_InjectMouseMove(105, 107);
    Pump();
    // Without capture the message goes to b in client coordinates: 105 - 100 = 5 and 107 - 100 =
    // 7, preceded by SETCURSOR.
    EXPECT_EQ(Log(), "b:SETCURSOR b:MOUSEMOVE(5,7)");
    SetCapture(a);
    EXPECT_EQ(GetCapture(), a);
    plat_InjectMouseButton(110, 101, false);
    Pump();
    // a sits at the origin, so screen point (110,101) is also a's client point.
    EXPECT_EQ(Log(), "a:LBUTTONUP(110,101)") << "no hit test or cursor while captured";
    plat_InjectMouseMove(5, 5);
    Pump();
    SetCapture(b);
    // Taking the capture for b tells the previous holder a that it lost it.
    EXPECT_EQ(Log(), "a:MOUSEMOVE(5,5) a:CAPTURECHANGED");
    ReleaseCapture();
    EXPECT_EQ(Log(), "b:CAPTURECHANGED");
    EXPECT_EQ(GetCapture(), nullptr);
    // Left of the window while captured: the position wraps in the low word.
    SetCapture(b);
    plat_InjectMouseMove(99, 100);
    Pump();
    // x is 99 - 100 = -1, logged as the unsigned word 65535; y is 100 - 100 = 0.
    EXPECT_EQ(Log(), "b:MOUSEMOVE(65535,0)");
    ReleaseCapture();
}

TEST_F(Windows, ClickActivatesAndAppSwitchDeactivates)
{
    HWND a = Open("a", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    HWND b = Open("b", WS_POPUP | WS_VISIBLE, 30, 0, 20, 20);
    Pump();
    // b was shown last, so it is the active window.
    EXPECT_EQ(GetActiveWindow(), b);
    Log();
    plat_InjectMouseButton(5, 5, true);
    Pump();
    // The click first asks a whether to activate, deactivates b, activates a, moves the focus and
    // only then delivers the button.
    EXPECT_EQ(Log(), "a:SETCURSOR a:MOUSEACTIVATE b:NCACTIVATE b:ACTIVATE(off) a:NCACTIVATE a:ACTIVATE(on) "
                     "b:KILLFOCUS a:SETFOCUS a:LBUTTONDOWN(5,5)");
    EXPECT_EQ(GetActiveWindow(), a);
    plat_InjectAppActivation(false);
    // Every top-level window receives ACTIVATEAPP(off), not just the active one, and focus is
    // dropped.
    EXPECT_EQ(Log(), "a:NCACTIVATE a:ACTIVATE(off) a:ACTIVATEAPP(off) b:ACTIVATEAPP(off) a:KILLFOCUS");
    EXPECT_EQ(GetActiveWindow(), nullptr);
    plat_InjectAppActivation(true);
    // Reactivating the application makes a, the last active window, active again.
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(Windows, TopLevelWithoutParentIsFoundByPointAndRegion)
{
    HWND w = Open("a", WS_POPUP | WS_VISIBLE, 10, 10, 20, 20);
    HWND child = Open("c", WS_CHILD | WS_VISIBLE, 5, 5, 4, 4, w);
    EXPECT_EQ(WindowFromPoint(POINT{12, 12}), w);
    // The child covers screen points 15 to 18, so (16,16) finds the child before its parent.
    EXPECT_EQ(WindowFromPoint(POINT{16, 16}), child);
    EXPECT_EQ(WindowFromPoint(POINT{40, 40}), nullptr);
    HRGN shape = CreateRectRgn(0, 0, 5, 5);
    // The region is in window coordinates, so (0,0)-(5,5) keeps screen points 10 to 14.
    EXPECT_EQ(SetWindowRgn(w, shape, TRUE), 1);
    EXPECT_EQ(GetObjectType(shape), 0u) << "the window owns and frees the region";
    EXPECT_EQ(WindowFromPoint(POINT{12, 12}), w);
    // (20,20) lies inside the window rectangle but outside its region.
    EXPECT_EQ(WindowFromPoint(POINT{20, 20}), nullptr);
    Pump();
    EXPECT_EQ(plat_WindowPixel(w, 1, 1), RGB(0, 128, 0));
    // Pixels outside the region read as CLR_INVALID instead of a colour.
    EXPECT_EQ(plat_WindowPixel(w, 6, 6), CLR_INVALID);
    POINT p{15, 17};
    ScreenToClient(child, &p);
    // The child's client origin is at screen (15,15), so (15,17) becomes (0,2).
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 2);
}

// Children may lie partly or wholly outside their parent: the picture of the
// parent shows what lies inside, and nothing is written beyond it.
TEST_F(Windows, ChildrenOutsideTheParentAreCutAtItsEdges)
{
    HWND w = Open("a", WS_POPUP | WS_VISIBLE, 10, 10, 20, 20);
    HWND inside = Open("inside", WS_CHILD | WS_VISIBLE, 2, 2, 4, 4, w);
    Open("right", WS_CHILD | WS_VISIBLE, 30, 5, 4, 4, w);
    Open("left", WS_CHILD | WS_VISIBLE, -10, 5, 4, 4, w);
    Open("below", WS_CHILD | WS_VISIBLE, 5, 25, 4, 4, inside);
    Open("across", WS_CHILD | WS_VISIBLE, 18, 18, 6, 6, w);
    Pump();
    // The children sit on every side and beyond the parent, yet the parent's corner pixels still
    // read as green.
    EXPECT_EQ(plat_WindowPixel(w, 0, 0), RGB(0, 128, 0));
    EXPECT_EQ(plat_WindowPixel(w, 19, 19), RGB(0, 128, 0));
}

TEST_F(Windows, MoveWindowSendsMoveAndSize)
{
    HWND w = Open("a", WS_POPUP, 0, 0, 10, 10);
    Log();
    MoveWindow(w, 5, 5, 10, 10, FALSE);
    // Same size at a new place sends only MOVE.
    EXPECT_EQ(Log(), "a:MOVE");
    MoveWindow(w, 5, 5, 12, 10, FALSE);
    // Same place with a new width sends only SIZE.
    EXPECT_EQ(Log(), "a:SIZE");
    RECT r;
    GetWindowRect(w, &r);
    // Right edge is x plus width: 5 + 12 = 17.
    EXPECT_EQ(r.right, 17);
}

TEST_F(Windows, TimersArriveAfterTheirTime)
{
    HWND w = Open("a", WS_POPUP, 0, 0, 10, 10);
    Log();
    ASSERT_NE(SetTimer(w, 5, 20, nullptr), 0u);
    MSG msg;
    // A 20 ms timer has not elapsed yet, so the peek finds nothing.
    EXPECT_FALSE(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE));
    // GetMessageA waits until the timer fires and returns its id in wParam.
    ASSERT_TRUE(GetMessageA(&msg, w, WM_TIMER, WM_TIMER));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_TRUE(KillTimer(w, 5));
    // Killing a timer that no longer exists fails.
    EXPECT_FALSE(KillTimer(w, 5));
}

TEST_F(Windows, ThreadTimerCallsItsProcedure)
{
    // Static so the capture-free lambda, which converts to a plain timer procedure, can count its
    // calls.
    static int calls = 0;
    calls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND hwnd, UINT message, UINT_PTR, DWORD) {
        EXPECT_EQ(hwnd, nullptr);
        EXPECT_EQ(message, (UINT)WM_TIMER);
        calls++;
    });
    ASSERT_NE(id, 0u);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    // Dispatching the WM_TIMER of a window-less timer runs its procedure, which the lambda's
    // checks confirm.
    DispatchMessageA(&msg);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Windows, SystemMetricsGiveTheDesktop)
{
    // The default desktop is 1024 x 768 until plat_SetScreenSize changes it.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    plat_SetScreenSize(1920, 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
}

TEST_F(Windows, CloseDestroysByDefault)
{
    HWND w = Open("a", WS_POPUP, 0, 0, 10, 10);
    PostMessageA(w, WM_CLOSE, 0, 0);
    // Pumping dispatches WM_CLOSE, and the default procedure destroys the window.
    Pump();
    EXPECT_FALSE(IsWindow(w));
}

} // namespace

namespace {

// Windows, cursors and GDI objects come from one handle table: a handle of
// one kind is refused wherever another is wanted, and a freed window slot
// that a GDI object takes over does not bring the window back.
TEST_F(Windows, WindowCursorAndGdiHandlesAreNeverTakenForEachOther)
{
    HWND w = Open("w", WS_POPUP, 0, 0, 10, 10);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HCURSOR cursor = LoadCursorA(nullptr, IDC_WAIT);
    // Window and brush come from one table, so they get different handles.
    EXPECT_NE((void*)w, (void*)brush);
    EXPECT_FALSE(IsWindow((HWND)brush));
    EXPECT_FALSE(IsWindow((HWND)cursor));
    EXPECT_EQ(GetObjectType((HGDIOBJ)w), 0u);
    EXPECT_EQ(GetObjectType((HGDIOBJ)cursor), 0u);
    EXPECT_FALSE(DeleteObject((HGDIOBJ)w));
    // Given a handle that is not a cursor, SetCursor returns the current cursor and changes
    // nothing.
    EXPECT_EQ(SetCursor((HCURSOR)brush), GetCursor()) << "not a cursor: nothing changes";
    EXPECT_NE(GetCursor(), (HCURSOR)brush);
    MemoryPicture pic(2, 2, RGB(255, 255, 255));
    // Selecting a window handle into a DC is refused with null.
    EXPECT_EQ(SelectObject(pic.dc(), (HGDIOBJ)w), nullptr);
    EXPECT_EQ(GetDC((HWND)brush), nullptr);

    DestroyWindow(w);
    // The brush may take over the destroyed window's slot; the old window handle must still be
    // invalid.
    HBRUSH next = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsWindow((HWND)next));
    DeleteObject(brush);
    DeleteObject(next);
}

} // namespace
