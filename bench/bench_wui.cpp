// The window UI on the headless back end: a full repaint of a 30-item page of
// the skinned dialog (background, picture, texts, nine-piece buttons) into
// the background buffer and onto the window, and the dialog's outline from
// its 240x315 background.
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Platform/platform_test.h"
#include "Platform/w32.h"
#include "Setup/Wui/WUIItem.h"
#include "Setup/Wui/WUIResource.h"
#include "Setup/Wui/WndDlg.h"
#include "tests/support/SkinnedDialog.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// The UI layer with the skinned page open in a fresh folder.
struct Session {
    std::filesystem::path folder, previous;
    cWndDlg* dlg = nullptr;
    skin::Page page;
    bool ok = false;

    Session()
    {
        plat_UseHeadless();
        D9_MemInit();
        F9_Init();
        InitWUIResource();
        WndRegisterClass(HWNDCLASS_CWND, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr, nullptr,
                         LoadCursorA(nullptr, IDC_ARROW), nullptr);
        previous = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() / "bench_wui";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        if (!skin::WritePictures(folder.string()) || !skin::LoadResources(page)) return;
        dlg = cWndDlg::DlgNew();
        if (!dlg->CreateDlg("bench", WS_POPUP | WS_VISIBLE, 100, 80, skin::kWidth, skin::kHeight, nullptr)) return;
        skin::Build(dlg, page, nullptr, nullptr, nullptr, 23);
        ok = dlg->m_itemcount == 30;
    }
    ~Session()
    {
        if (dlg && dlg->m_hwnd) DestroyWindow(dlg->m_hwnd);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        DoneWUIResource();
        F9_Done();
        D9_MemDone();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
};

void BM_RepaintPage30Items(benchmark::State& state)
{
    Session s;
    if (!s.ok) {
        state.SkipWithError("the page could not be built");
        return;
    }
    HWND hwnd = s.dlg->m_hwnd;
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
    benchmark::DoNotOptimize(plat_WindowPixel(hwnd, 120, 130));
}
BENCHMARK(BM_RepaintPage30Items)->Unit(benchmark::kMillisecond);

void BM_RegionFromBackground(benchmark::State& state)
{
    Session s;
    if (!s.ok) {
        state.SkipWithError("the page could not be built");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(s.dlg->DlgSetRgn(s.page.background, skin::kKey));
}
BENCHMARK(BM_RegionFromBackground)->Unit(benchmark::kMillisecond);

// Loading the 240x315 background from its PNG file into a bitmap resource
// and releasing it (done once per dialog, for comparison).
void BM_LoadBackground(benchmark::State& state)
{
    Session s;
    if (!s.ok) {
        state.SkipWithError("the page could not be built");
        return;
    }
    std::filesystem::copy_file("background.png", "fresh.png");
    cWUIResource* res = cWUIResource::GetManager();
    for (auto _ : state) {
        int id = res->LoadBitmapA("fresh.png");
        benchmark::DoNotOptimize(id);
        res->Unload(id);
    }
}
BENCHMARK(BM_LoadBackground)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
