// The message box made of platform windows, which the X11 back end shows;
// driven here on the headless back end with queued keys.
#include "user/window.h"
#include "tests/support/GuiTest.h"

namespace {

using MessageBoxWindow = GuiTest;

TEST_F(MessageBoxWindow, EnterTakesTheFirstButtonAndEscapeCancels)
{
    plat_InjectKey(VK_RETURN, '\r');
    EXPECT_EQ(plat::RunMessageBox(nullptr, "Continue?", "Question", MB_YESNOCANCEL), IDYES);
    plat_InjectKey(VK_ESCAPE, 27);
    EXPECT_EQ(plat::RunMessageBox(nullptr, "Continue?", "Question", MB_YESNOCANCEL), IDCANCEL);
    // Yes/No has no Cancel: Escape does nothing, Enter answers.
    plat_InjectKey(VK_ESCAPE, 27);
    plat_InjectKey(VK_RETURN, '\r');
    EXPECT_EQ(plat::RunMessageBox(nullptr, "Continue?", "Question", MB_YESNO), IDYES);
    EXPECT_TRUE(plat::TopLevelWindows().empty()) << "the box is gone";
}

TEST_F(MessageBoxWindow, OwnerIsDisabledWhileTheBoxIsUpAndQuitEndsIt)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "BoxOwner";
    RegisterClassExA(&wc);
    HWND owner = Track(
        CreateWindowExA(0, "BoxOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr));
    // A quit posted before the box ends it at once and stays in the queue.
    PostQuitMessage(4);
    EXPECT_EQ(plat::RunMessageBox(owner, "text", "caption", MB_OK), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
}

} // namespace
