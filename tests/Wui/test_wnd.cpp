// The window wrapper: the registry, binding and deletion through the window's
// life, the dispatch of messages to handlers, and regions from bitmaps.
#include "tests/support/GuiTest.h"
#include "tests/support/WuiTest.h"

#include <cstdint>

namespace {

// Records the handler calls it gets, as text, and its own deletion.
class ProbeWnd : public cWnd {
public:
    // The pointer lets a test see the deletion of an object that it can no longer reach once its
    // window is destroyed.
    explicit ProbeWnd(bool* deleted = nullptr) : m_deleted(deleted) {}
    ~ProbeWnd() override
    {
        if (m_deleted) *m_deleted = true;
    }
    // The base handler still runs on creation and on hit tests, so the binding and the default hit
    // test keep working. Every other handler only records and returns 0.
    LRESULT OnHWndCreate(LPARAM l) override { return Note("Create", (int)(l != 0), 0, 0, cWnd::OnHWndCreate(l)); }
    LRESULT OnHWndMove(int x, int y) override { return Note("Move", x, y, 0, 0); }
    LRESULT OnHWndSize(int t, int w, int h) override { return Note("Size", t, w, h, 0); }
    LRESULT OnHWndTimer(WPARAM id, LPARAM l) override { return Note("Timer", (int)id, (int)l, 0, 0); }
    LRESULT OnHWndLButtonDown(int k, int x, int y) override { return Note("LButtonDown", k, x, y, 0); }
    LRESULT OnHWndLButtonUp(int k, int x, int y) override { return Note("LButtonUp", k, x, y, 0); }
    LRESULT OnHWndMouseMove(int k, int x, int y) override { return Note("MouseMove", k, x, y, 0); }
    LRESULT OnHWndNcHitTest(int x, int y) override { return Note("NcHitTest", x, y, 0, cWnd::OnHWndNcHitTest(x, y)); }
    LRESULT OnHWndCommand(int c, int id, LPARAM l) override { return Note("Command", c, id, (int)l, 0); }
    LRESULT OnHWndKeyDown(int k, WPARAM w) override { return Note("KeyDown", k, (int)w, 0, 0); }
    LRESULT OnHWndKeyUp(int k, WPARAM w) override { return Note("KeyUp", k, (int)w, 0, 0); }
    LRESULT OnHWndChar(int k, WPARAM w) override { return Note("Char", k, (int)w, 0, 0); }

    std::string m_last;

private:
    // Each call overwrites m_last with the handler name and three numbers, so m_last holds only
    // the most recent call.
    LRESULT Note(const char* name, int a, int b, int c, LRESULT result)
    {
        m_last = std::string(name) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
        return result;
    }
    bool* m_deleted;
};

class WndTest : public WuiTest {
protected:
    // The window is a 64 by 48 popup at (10, 20). Its handle goes into m_windows, the list of
    // windows the fixture keeps.
    ProbeWnd* Create(bool* deleted = nullptr, DWORD style = WS_POPUP, cWnd* parent = nullptr)
    {
        ProbeWnd* wnd = new (D9_HERE) ProbeWnd(deleted);
        EXPECT_EQ(wnd->CreateHWND(0, "probe", style, 10, 20, 64, 48, parent, nullptr, nullptr), 1);
        m_windows.push_back(wnd->m_hwnd);
        return wnd;
    }
    // Multiples of 16 give distinct, non-null, aligned handle values that are never real windows,
    // so the registry can be filled without creating any.
    static HWND Fake(uintptr_t n) { return (HWND)(n * 16); }
};

TEST_F(WndTest, RegistryKeepsOrderOnRemovalAndRefusesWhenFull)
{
    // Handles take consecutive slots from 0 while the registry starts empty. The cleanup at the
    // end of each test depends on this, because the registry is static and shared between tests.
    for (uintptr_t i = 1; i <= 5; i++) EXPECT_EQ(cWnd::AddHWND(Fake(i)), (int)i - 1);
    // Removing Fake(2) shifts the later entries down one slot: Fake(3) moves from 2 to 1, and
    // Fake(5) from 4 to 3.
    cWnd::DelHWND(Fake(2));
    EXPECT_EQ(cWnd::FindHWND(Fake(1)), 0);
    EXPECT_EQ(cWnd::FindHWND(Fake(2)), -1);
    EXPECT_EQ(cWnd::FindHWND(Fake(3)), 1);
    EXPECT_EQ(cWnd::FindHWND(Fake(5)), 3);
    cWnd::DelHWND(Fake(99)); // not present: nothing changes
    EXPECT_EQ(cWnd::GetHWNDCount(), 4);
    while (cWnd::GetHWNDCount() < WND_MAXHWND) cWnd::AddHWND(Fake(1000));
    // The registry accepts repeats of Fake(1000) up to WND_MAXHWND. After that, adding fails with
    // -1 and the count stays the same.
    EXPECT_EQ(cWnd::AddHWND(Fake(2000)), -1);
    EXPECT_EQ(cWnd::FindHWND(Fake(2000)), -1);
    EXPECT_EQ(cWnd::GetHWNDCount(), WND_MAXHWND);
    while (cWnd::FindHWND(Fake(1000)) >= 0) cWnd::DelHWND(Fake(1000));
    for (uintptr_t i : {1, 3, 4, 5}) cWnd::DelHWND(Fake(i));
    EXPECT_EQ(cWnd::GetHWNDCount(), 0);
}

TEST_F(WndTest, WindowBindsItsObjectAtCreationAndDeletesItWhenDestroyed)
{
    bool deleted = false;
    ProbeWnd* wnd = Create(&deleted);
    HWND hwnd = wnd->m_hwnd;
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(cWnd::GetWindow(hwnd), wnd);
    EXPECT_EQ(cWnd::FindHWND(hwnd), 0);
    // Move is the last handler called during creation, and it receives the position given to
    // CreateHWND.
    EXPECT_EQ(wnd->m_last, "Move 10 20 0") << "creation ends with WM_MOVE";
    // Destroying the window deletes the object, so wnd is not used after this line. Only the
    // handle is still checked.
    DestroyWindow(hwnd);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(cWnd::GetWindow(hwnd), nullptr);
    EXPECT_EQ(cWnd::GetHWNDCount(), 0);
}

TEST_F(WndTest, WindowWithoutObjectGetsTheDefaultProcedure)
{
    // Created straight from the class with no creation data, the window gets no object. Its
    // messages go to the default procedure, and it never enters the registry.
    HWND hwnd = CreateWindowExA(0, HWNDCLASS_CWND, "bare", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    m_windows.push_back(hwnd);
    EXPECT_EQ(cWnd::GetWindow(hwnd), nullptr);
    // (5, 5) lies inside the 10 by 10 window at the origin, so the default procedure answers
    // HTCLIENT.
    EXPECT_EQ(SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(5, 5)), HTCLIENT);
    EXPECT_EQ(cWnd::GetHWNDCount(), 0);
}

TEST_F(WndTest, MessagesReachOneHandlerEachWithTheirArguments)
{
    ProbeWnd* wnd = Create();
    // Each expected text encodes how the handler reads its arguments. MAKELPARAM(-1, 300) reaches
    // Size as width 65535, because the words are read unsigned. Key 0x1C8 arrives as the signed
    // char -56 alongside the full value 456, and 0xE9 arrives as -23 and 233. MAKEWPARAM(12, 3)
    // gives code 3 and id 12.
    struct Case {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        const char* expected;
    } cases[] = {
        {WM_MOVE, 0, MAKELPARAM(-5, 7), "Move -5 7 0"},
        {WM_SIZE, 2, MAKELPARAM(-1, 300), "Size 2 65535 300"},
        {WM_NCHITTEST, 0, MAKELPARAM(-2, 40), "NcHitTest 65534 40 0"},
        {WM_KEYDOWN, 0x1C8, 0, "KeyDown -56 456 0"},
        {WM_KEYUP, 0x41, 0, "KeyUp 65 65 0"},
        {WM_CHAR, 0xE9, 0, "Char -23 233 0"},
        {WM_COMMAND, MAKEWPARAM(12, 3), 99, "Command 3 12 99"},
        {WM_TIMER, 7, 8, "Timer 7 8 0"},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-1, -3), "MouseMove 1 65535 65533"},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 5), "LButtonDown 1 4 5"},
        {WM_LBUTTONUP, 0, MAKELPARAM(6, 7), "LButtonUp 0 6 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Clearing first means a message that reached no handler leaves "" and fails the
        // comparison, instead of matching the previous case's text.
        wnd->m_last.clear();
        SendMessageA(wnd->m_hwnd, c.message, c.wparam, c.lparam);
        EXPECT_EQ(wnd->m_last, c.expected);
    }
    // The default hit test handler rebuilds the message for the default
    // procedure: inside the window, the client area.
    EXPECT_EQ(SendMessageA(wnd->m_hwnd, WM_NCHITTEST, 0, MAKELPARAM(15, 25)), HTCLIENT);
}

// A child's destruction posts no WM_QUIT. The top-level window's destruction posts one with exit
// code 0, so the message loop ends only with the last top-level window.
TEST_F(WndTest, DestroyingATopLevelWindowPostsQuitAndAChildDoesNot)
{
    ProbeWnd* top = Create();
    ProbeWnd* child = Create(nullptr, WS_CHILD, top);
    MSG msg;
    DestroyWindow(child->m_hwnd);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    DestroyWindow(top->m_hwnd);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(WndTest, AttachAndDetachBindAnExistingWindow)
{
    // The static local registers the class once per process. A second registration under the same
    // name would fail when the test runs again.
    static const bool registered = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "WuiPlain";
        return RegisterClassExA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND hwnd = CreateWindowExA(0, "WuiPlain", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    m_windows.push_back(hwnd);
    // The object lives on the stack, so it must be detached before the test ends. Otherwise the
    // window would stay bound to a destroyed object.
    ProbeWnd wnd;
    EXPECT_EQ(wnd.Detach(), 0) << "nothing attached";
    EXPECT_EQ(wnd.Attach(hwnd), 1);
    EXPECT_EQ(wnd.Attach(hwnd), 0) << "already attached";
    EXPECT_EQ(cWnd::GetWindow(hwnd), &wnd);
    EXPECT_EQ(wnd.Detach(), 1);
    EXPECT_EQ(wnd.m_hwnd, nullptr);
    EXPECT_EQ(cWnd::GetWindow(hwnd), nullptr);
    // Detaching clears all three links: m_hwnd, the registry entry and the window's user data.
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0);
    EXPECT_TRUE(IsWindow(hwnd)) << "detaching leaves the window";

    // With the registry full the window could not be found again: refused.
    while (cWnd::GetHWNDCount() < WND_MAXHWND) cWnd::AddHWND(Fake(1000));
    // Attaching with no free slot fails without side effects: the object and the window stay
    // unbound.
    EXPECT_EQ(wnd.Attach(hwnd), 0);
    EXPECT_EQ(wnd.m_hwnd, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0);
    while (cWnd::FindHWND(Fake(1000)) >= 0) cWnd::DelHWND(Fake(1000));
}

// Regions from bitmaps: the window's region must hold exactly the pixels
// whose colour differs from the key in its low 24 bits.
class RegionTest : public WndTest {
protected:
    // Inside this helper, ASSERT_EQ returns from the helper at the first wrong pixel, not from the
    // test, so the message names only that pixel.
    void ExpectRegionOfNonKeyPixels(cWnd* wnd, const MemoryPicture& pic, int w, int h, COLORREF key)
    {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        int type = GetWindowRgn(wnd->m_hwnd, rgn);
        EXPECT_NE(type, ERROR);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                ASSERT_EQ(PtInRegion(rgn, x, y) != 0, (GetPixel(pic.dc(), x, y) & 0xFFFFFF) != (key & 0xFFFFFF))
                    << "pixel " << x << ", " << y;
        // A point just past the right edge must be outside, so the region is never wider than the
        // bitmap.
        EXPECT_FALSE(PtInRegion(rgn, w, 0));
        DeleteObject(rgn);
    }
};

TEST_F(RegionTest, RunsOfNonKeyPixelsBecomeTheRegion)
{
    ProbeWnd* wnd = Create();
    MemoryPicture pic(24, 10, RGB(255, 0, 255));
    // Groups of three columns shift by one each row and the diagonal is left as key, giving runs
    // of different lengths. Row 0, for example, keeps the key at x 0 to 2 and 12 to 14. A blue
    // value of 7 keeps every painted pixel distinct from the magenta key.
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 24; x++)
            if ((x / 3 + y) % 4 != 0 && x != y) SetPixel(pic.dc(), x, y, RGB(x * 10, y * 20, 7));
    EXPECT_EQ(wnd->SetRgnFromDC(pic.dc(), RGB(255, 0, 255)), 1);
    ExpectRegionOfNonKeyPixels(wnd, pic, 24, 10, RGB(255, 0, 255));
}

TEST_F(RegionTest, KeyWithHighBitsMatchesItsLow24Bits)
{
    ProbeWnd* wnd = Create();
    MemoryPicture pic(8, 4, RGB(0, 255, 0));
    SetPixel(pic.dc(), 3, 1, RGB(1, 2, 3));
    SetPixel(pic.dc(), 7, 3, RGB(1, 2, 3));
    // The key's high byte is set, yet the key still has to match the bitmap's magenta-free green
    // background by its low 24 bits. The two lone pixels then make a complex region.
    EXPECT_EQ(wnd->SetRgnFromDC(pic.dc(), 0xFF000000 | RGB(0, 255, 0)), 1);
    ExpectRegionOfNonKeyPixels(wnd, pic, 8, 4, RGB(0, 255, 0));
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(wnd->m_hwnd, rgn);
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), COMPLEXREGION);
    DeleteObject(rgn);
}

TEST_F(RegionTest, AllKeyBitmapGivesAnEmptyRegionAndNoKeyTheWholeBitmap)
{
    ProbeWnd* wnd = Create();
    MemoryPicture allKey(16, 12, RGB(255, 0, 255));
    EXPECT_EQ(wnd->SetRgnFromDC(allKey.dc(), RGB(255, 0, 255)), 1);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // A bitmap that is all key gives an empty region rather than an error, and the window survives
    // it.
    EXPECT_EQ(GetWindowRgn(wnd->m_hwnd, rgn), NULLREGION);
    EXPECT_TRUE(IsWindow(wnd->m_hwnd)) << "the window exists, invisible";

    MemoryPicture noKey(16, 12, RGB(10, 20, 30));
    EXPECT_EQ(wnd->SetRgnFromDC(noKey.dc(), RGB(255, 0, 255)), 1);
    HRGN whole = CreateRectRgn(0, 0, 16, 12);
    EXPECT_EQ(GetWindowRgn(wnd->m_hwnd, rgn), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(rgn, whole));

    // Passing no DC removes the region. GetWindowRgn answers ERROR for a window that has none.
    EXPECT_NE(wnd->SetRgnFromDC(nullptr, 0), 0);
    EXPECT_EQ(GetWindowRgn(wnd->m_hwnd, rgn), ERROR) << "rectangular again";
    DeleteObject(whole);
    DeleteObject(rgn);
}

} // namespace
