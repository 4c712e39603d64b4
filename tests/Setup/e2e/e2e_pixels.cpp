// The Windows program under Wine draws its pages as the Linux program draws
// them: the same pictures, the same layout, the same texts. Only the texts'
// pixels may differ, since Wine rasterises the fonts with its own FreeType
// settings and its own choice of font files for "Times New Roman" and
// "Arial"; the count of differing pixels is printed for every page.
#include "e2e_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Font rasterisation moves the texts' edges: about 1,200 to 1,800 pixels of
// the 75,600 differ at all, and about 200 by more than the margin below in
// some colour channel. A page that is not drawn, or another page, differs in
// far more pixels by more than the margin: the main page and the video page
// in about 2,600 of them. So at most a hundredth of the window may differ by
// more than the margin.
const int kMostDifferingPerMille = 10;
const int kMargin = 64;

// The page's picture once it has settled: two captures a moment apart agree
// and differ from the page before.
E2eSetup::Picture Settled(const E2eSetup& setup, const E2eSetup::Picture& before)
{
    E2eSetup::Picture picture = setup.Capture();
    E2eWaitFor([&] {
        usleep(300000);
        E2eSetup::Picture again = setup.Capture();
        bool settled = again == picture && !(again == before);
        picture = again;
        return settled;
    });
    return picture;
}

// The main page and the video page as the program draws them, with the
// pointer away, so that no tooltip covers them.
std::vector<E2eSetup::Picture> Pages(bool wine)
{
    E2eGame game(wine);
    E2eSetup setup(game, 0);
    EXPECT_TRUE(setup.WaitWindow()) << setup.Errors();
    setup.MoveAway();
    std::vector<E2eSetup::Picture> pages{Settled(setup, {})};
    setup.Shot(wine ? "main_wine" : "main_linux");
    setup.Click(kColumn, Row(1)); // config
    setup.Click(kColumn, Row(0)); // video
    setup.MoveAway();
    pages.push_back(Settled(setup, pages[0]));
    setup.Shot(wine ? "video_wine" : "video_linux");
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    setup.Click(kColumn, kBackRow);
    EXPECT_EQ(setup.WaitExit(), 0) << setup.Errors();
    return pages;
}

// The pixels whose colours differ in some channel by more than the margin.
int Differing(const E2eSetup::Picture& a, const E2eSetup::Picture& b, int margin)
{
    int count = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i++) {
        bool differs = false;
        for (int shift : {0, 8, 16})
            differs |= abs(int(a.pixels[i] >> shift & 0xFF) - int(b.pixels[i] >> shift & 0xFF)) > margin;
        count += differs;
    }
    return count;
}

} // namespace

TEST_F(SetupE2e, MainAndVideoPagesDrawAsTheLinuxProgramDrawsThem)
{
    std::vector<E2eSetup::Picture> linux = Pages(false), windows = Pages(true);
    ASSERT_EQ(linux.size(), windows.size());
    const char* names[] = {"main", "video"};
    for (size_t page = 0; page < linux.size(); page++) {
        SCOPED_TRACE(names[page]);
        ASSERT_EQ(windows[page].width, linux[page].width);
        ASSERT_EQ(windows[page].height, linux[page].height);
        int differing = Differing(linux[page], windows[page], kMargin);
        int total = (int)linux[page].pixels.size();
        printf("%s page: %d of %d pixels differ, %d by more than %d\n", names[page],
               Differing(linux[page], windows[page], 0), total, differing, kMargin);
        EXPECT_LE(differing * 1000, total * kMostDifferingPerMille);
    }
    int between = Differing(linux[0], linux[1], kMargin);
    printf("main and video page: %d pixels differ by more than %d\n", between, kMargin);
    EXPECT_GT(between * 1000, (int)linux[0].pixels.size() * kMostDifferingPerMille) << "the pages tell apart";
}
