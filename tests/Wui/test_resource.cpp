// The UI resource manager: shared bitmaps, generated font names, one
// numbering with free slots reused, refusals, release at shut-down.
#include "tests/support/WuiTest.h"

namespace {

class ResourceTest : public WuiTest {
protected:
    void SetUp() override
    {
        WuiTest::SetUp();
        m_res = cWUIResource::GetManager();
    }
    // A 24-bit PNG with a distinct colour at every pixel.
    static COLORREF Colour(int x, int y) { return RGB(x * 13, y * 17, (x + y) * 5); }
    std::string Png(const char* name, int w = 6, int h = 4)
    {
        // Only the bare name is returned, the form the manager is given and later reports from
        // GetName.
        EXPECT_TRUE(WritePng(m_folder.Path(name), w, h, Colour));
        return name;
    }
    cWUIResource* m_res = nullptr;
};

TEST_F(ResourceTest, BitmapLoadedTwiceIsOneResourceUntilUnloadedTwice)
{
    std::string name = Png("background.png");
    int id = m_res->LoadBitmapA(name.c_str());
    ASSERT_GE(id, 0);
    // Loading the same name again returns the same id and adds a reference.
    EXPECT_EQ(m_res->LoadBitmapA(name.c_str()), id);
    EXPECT_EQ(m_res->Find(name.c_str()), id);
    // Unload returns 0 while references remain, and 1 when the last one goes and the slot is
    // freed.
    EXPECT_EQ(m_res->Unload(id), 0);
    EXPECT_NE(m_res->Get(id), nullptr);
    EXPECT_EQ(m_res->Unload(id), 1);
    EXPECT_EQ(m_res->Get(id), nullptr);
    EXPECT_EQ(m_res->Find(name.c_str()), -1);
    EXPECT_EQ(m_res->Unload(id), 0) << "nothing left to unload";
}

TEST_F(ResourceTest, BitmapHoldsThePicturesColours)
{
    int id = m_res->LoadBitmapA(Png("p.png").c_str());
    cResBitmap* bm = m_res->GetBitmap(id);
    ASSERT_NE(bm, nullptr);
    EXPECT_STREQ(bm->GetName(), "p.png");
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++) ASSERT_EQ(GetPixel(bm->m_dc, x, y), Colour(x, y)) << x << ", " << y;
    EXPECT_EQ(bm->GetPixel(5, 3), Colour(5, 3));
    // A pixel outside the picture reads 0.
    EXPECT_EQ(bm->GetPixel(6, 0), 0u) << "outside the picture";
}

TEST_F(ResourceTest, RefusedBitmapsGiveMinusOne)
{
    // The final true writes a picture with an alpha channel.
    ASSERT_TRUE(WritePng(m_folder.Path("alpha.png"), 4, 4, Colour, true));
    EXPECT_EQ(m_res->LoadBitmapA("alpha.png"), -1) << "32-bit pictures are refused";
    EXPECT_EQ(m_res->LoadBitmapA("missing.png"), -1);
    EXPECT_EQ(m_res->Find("alpha.png"), -1);
}

TEST_F(ResourceTest, FontsAreNeverSharedAndHaveGeneratedNames)
{
    int a = m_res->CreateFontA("Arial", 0, 14, BOLD);
    // Identical parameters still give two separate fonts.
    int b = m_res->CreateFontA("Arial", 0, 14, BOLD);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    cResFont* fa = m_res->GetFont(a);
    cResFont* fb = m_res->GetFont(b);
    ASSERT_NE(fa->m_font, nullptr);
    std::string na = fa->GetName(), nb = fb->GetName();
    // Names are "_RES" followed by four digits, consecutive for consecutive creations.
    EXPECT_EQ(na.substr(0, 4), "_RES");
    EXPECT_EQ(na.size(), 8u);
    EXPECT_EQ(std::stoi(nb.substr(4)), std::stoi(na.substr(4)) + 1);
    LOGFONTA lf{};
    ASSERT_GT(GetObjectA(fa->m_font, sizeof(lf), &lf), 0);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // lfHeight equals the height as passed.
    EXPECT_EQ(lf.lfHeight, 14);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
}

TEST_F(ResourceTest, FreedIdsAreReusedAndOneNumberingServesBoth)
{
    int bitmap = m_res->LoadBitmapA(Png("a.png").c_str());
    int font = m_res->CreateFontA("Arial", 0, 12, 0);
    // Bitmaps and fonts take their ids from one sequence.
    EXPECT_EQ(font, bitmap + 1);
    EXPECT_EQ(m_res->Unload(bitmap), 1);
    // The freed slot is the next one given out, whatever the kind.
    EXPECT_EQ(m_res->CreateFontA("Arial", 0, 12, 0), bitmap) << "the freed slot";
    EXPECT_EQ(m_res->Get(-1), nullptr);
    // Ids run from 0 to Count() - 1, and Count is 256.
    EXPECT_EQ(m_res->Get(m_res->Count()), nullptr);
    EXPECT_EQ(m_res->Count(), 256);
}

TEST_F(ResourceTest, DuplicateNameIsRefused)
{
    int id = m_res->LoadBitmapA(Png("a.png").c_str());
    // New makes an unadded resource by class name, here a font.
    cRes* copy = m_res->New("cResFont");
    ASSERT_NE(copy, nullptr);
    copy->SetName("a.png");
    m_log.Clear();
    // The duplicate name is refused even though the kind differs, and the copy stays the caller's
    // to delete.
    EXPECT_EQ(m_res->Add(copy), -1);
    EXPECT_NE(m_log.Text().find("RESOURCES: trying to add a duplicate resource.\n"), std::string::npos);
    D9_DeleteObj(copy, D9_HERE);
    EXPECT_EQ(m_res->Find("a.png"), id);
    // An unknown class name gives null.
    EXPECT_EQ(m_res->New("cOther"), nullptr);
}

// The code asks for a kind, the entry by name for a class: both give an
// unadded resource of that class, named from the one counter, which starts
// at 0 in a fresh process (the fixture's reset gives each test one).
TEST_F(ResourceTest, NewByKindAndByClassName)
{
    // The template form picks the class from its type argument.
    cResFont* font = m_res->New<cResFont>();
    cRes* bitmap = m_res->New("cResBitmap");
    cResBitmap* typed = m_res->New<cResBitmap>();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(typed, nullptr);
    EXPECT_NE(dynamic_cast<cResBitmap*>(bitmap), nullptr);
    EXPECT_STREQ(font->GetName(), "_RES0000");
    EXPECT_STREQ(bitmap->GetName(), "_RES0001");
    EXPECT_STREQ(typed->GetName(), "_RES0002");
    EXPECT_EQ(m_res->Find("_RES0000"), -1) << "nothing is added";
    for (cRes* res : {(cRes*)font, bitmap, (cRes*)typed}) D9_DeleteObj(res, D9_HERE);
}

TEST_F(ResourceTest, ShutDownReleasesWhatIsStillLoaded)
{
    m_res->LoadBitmapA(Png("a.png").c_str());
    m_res->CreateFontA("Arial", 0, 12, ITALIC | UNDERLINE);
    m_log.Clear();
    // DoneWUIResource releases the bitmap and the font still loaded and leaves no manager.
    DoneWUIResource();
    EXPECT_EQ(cWUIResource::GetManager(), nullptr);
    EXPECT_NE(m_log.Text().find("DONE WUIResource.\n"), std::string::npos);
    // The manager is restarted so that the fixture's own shut-down finds one.
    ASSERT_EQ(InitWUIResource(), 1) << "for the fixture's own shut-down";
}

} // namespace
