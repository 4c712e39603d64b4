// Install and uninstall driven through their pages, with the real shortcut
// functions making and removing links in the test's home, the message pages
// they end with, and the game files an uninstall removes.
#include "tests/Setup/script/SetupScript.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Reads the test home and the current page in forms the tests compare as lists.
class SetupScriptInstall : public SetupScript {
protected:
    // Every file under the home but the folder markers, by its path there.
    Lines Home() const
    {
        Lines files;
        for (const auto& entry : fs::recursive_directory_iterator(m_home.Path()))
            if (entry.is_regular_file() && entry.path().filename() != ".keep")
                files.push_back(entry.path().string().substr(m_home.Path().size() + 1));
        std::sort(files.begin(), files.end());
        return files;
    }
    // The choices' "yes" and "no" of the page, in order.
    static Lines Choices()
    {
        Lines choices;
        // Takes the word after each text box's last blank, such as yes or no.
        for (const std::string& text : Texts()) choices.push_back(text.substr(text.rfind(' ') + 1));
        return choices;
    }
    // The main page is recognised by its first labelled button's label ending in run.
    static bool OnMainPage() { return !Buttons().empty() && Buttons()[0].find(" run | ") != std::string::npos; }
};

// Kept in sorted order, because Home() sorts. Each shortcut is both a .desktop file and a .lnk,
// and each website a .desktop and a .url. The two website links sit in the Tumblekit folder; the
// game's own links sit in its title's folder.
const Lines kGroup = {
    ".local/share/applications/Tumblekit/Fernhollow website.desktop",
    ".local/share/applications/Tumblekit/Fernhollow website.url",
    ".local/share/applications/Tumblekit/Test Game/Readme.desktop",
    ".local/share/applications/Tumblekit/Test Game/Readme.lnk",
    ".local/share/applications/Tumblekit/Test Game/Setup.desktop",
    ".local/share/applications/Tumblekit/Test Game/Setup.lnk",
    ".local/share/applications/Tumblekit/Test Game/Test.desktop",
    ".local/share/applications/Tumblekit/Test Game/Test.lnk",
    ".local/share/applications/Tumblekit/Test Game/Uninstall.desktop",
    ".local/share/applications/Tumblekit/Test Game/Uninstall.lnk",
    ".local/share/applications/Tumblekit/Tumblekit website.desktop",
    ".local/share/applications/Tumblekit/Tumblekit website.url",
};

const Lines kDesktop = {"Desktop/Test.desktop", "Desktop/Test.lnk"};

// Sorted after joining so the result compares with Home().
Lines Joined(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
}

TEST_F(SetupScriptInstall, ProceedMakesTheChosenShortcutsAndReturnsToTheMainPage)
{
    Start();
    Press("install");
    // Neither chosen: proceed is disabled and takes no click.
    Press("desktop shortcut");
    EXPECT_EQ(Choices(), (Lines{"no", "yes"}));
    Press("program group");
    EXPECT_EQ(Choices(), (Lines{"no", "no"}));
    // The third labelled button; its trailing "disabled" is why the next press changes nothing.
    EXPECT_EQ(Buttons()[2], "35 205 170 proceed | Install(); | create the selected components | disabled");
    Press("proceed");
    EXPECT_EQ(Home(), Lines{});
    EXPECT_EQ(Waits(), Lines{});

    // The group alone.
    Press("program group");
    EXPECT_EQ(Choices(), (Lines{"no", "yes"}));
    Press("proceed");
    // The success message took 21 clock readings, 100 ms apart after the first.
    EXPECT_EQ(Waits(), Lines{"install successful! for 2000 ms"});
    EXPECT_TRUE(OnMainPage());
    EXPECT_EQ(Home(), kGroup);

    // Both, chosen again by the page.
    Press("install");
    EXPECT_EQ(Choices(), (Lines{"yes", "yes"}));
    Press("proceed");
    EXPECT_EQ(Waits(), Lines{"install successful! for 2000 ms"});
    EXPECT_EQ(Home(), Joined(kGroup, kDesktop));
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(SetupScriptInstall, TheGamesWebsiteGetsALinkInTheGroup)
{
    // A website in the info file adds a Website link to the game's group.
    Info("game_title = Test Game\r\ngame_shortcut = Test\r\ngame_website = https://game.example.org\r\n");
    Start();
    Press("install");
    Press("desktop shortcut");
    Press("proceed");
    EXPECT_EQ(Home(), Joined(kGroup, {".local/share/applications/Tumblekit/Test Game/Website.desktop",
                                      ".local/share/applications/Tumblekit/Test Game/Website.url"}));
    EXPECT_NE(m_home.Read(".local/share/applications/Tumblekit/Test Game/Website.url").find("https://game.example.org"),
              std::string::npos);
}

TEST_F(SetupScriptInstall, WithoutAnInfoFileTheGameHasTheDefaultNames)
{
    // Without data/vorbo.inf, the title falls back to Vorbo Game and the shortcut to Vorbo.
    fs::remove_all(m_folder.Path("data"));
    Start();
    Press("install");
    Press("proceed");
    EXPECT_TRUE(fs::exists(m_home.Path("Desktop/Vorbo.lnk")));
    EXPECT_TRUE(fs::exists(m_home.Path(".local/share/applications/Tumblekit/Vorbo Game/Vorbo.lnk")));
}

// A shortcut that cannot be made: a message, then the main page.
TEST_F(SetupScriptInstall, AFailedShortcutShowsItsMessage)
{
    struct Row {
        const char* blocked; // a file in the place of this folder of the home
        const char* message;
    };
    // Each row puts a file in place of a folder so the link there cannot be written; the failure
    // message stays for 3000 ms.
    const Row rows[] = {
        {"Desktop", "failed to create\ndesktop shortcut for 3000 ms"},
        {".local/share/applications/Tumblekit/Test Game", "failed to create\nprogram group for 3000 ms"},
    };
    Start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.blocked);
        fs::remove_all(m_home.Path(row.blocked));
        m_home.Write(row.blocked, "in the way");
        Press("install");
        Press("proceed");
        EXPECT_EQ(Waits(), Lines{row.message});
        EXPECT_TRUE(OnMainPage());
        // The folder is restored so the next row fails only at its own place.
        fs::remove(m_home.Path(row.blocked));
        fs::create_directories(m_home.Path(row.blocked));
    }
    EXPECT_TRUE(fs::exists(m_home.Path(".local/share/applications/Tumblekit/Tumblekit website.url")))
        << "the links before the failed one were made";
}

TEST_F(SetupScriptInstall, UninstallRemovesTheChosenShortcutsAndKeepsTheTumblekitFolder)
{
    Info("game_title = Test Game\r\ngame_shortcut = Test\r\ngame_website = https://game.example.org\r\n");
    Start();
    Press("install");
    Press("proceed");
    ASSERT_EQ(Waits(), Lines{"install successful! for 2000 ms"});
    // Another program's link, which the uninstall must leave in place.
    m_home.Write("Desktop/Other.lnk", "another program's");

    Press("uninstall");
    // After an install, the uninstall page chooses the desktop shortcut and the group but not the
    // game files or saves. Deselecting both disables proceed.
    EXPECT_EQ(Choices(), (Lines{"yes", "yes", "no", "no"}));
    Press("delete shortcut");
    Press("delete group");
    EXPECT_EQ(Choices(), (Lines{"no", "no", "no", "no"}));
    EXPECT_EQ(Buttons()[4], "35 205 170 proceed | Uninstall(); | uninstall the selected components | disabled");
    Press("proceed");
    EXPECT_EQ(Waits(), Lines{});
    Press("delete shortcut");
    // Only the desktop link is chosen here, so the group's links must stay.
    Press("proceed");
    EXPECT_EQ(Waits(), Lines{"uninstall completed! for 2000 ms"});
    EXPECT_TRUE(OnMainPage());
    EXPECT_FALSE(fs::exists(m_home.Path("Desktop/Test.lnk")));
    EXPECT_TRUE(fs::exists(m_home.Path(".local/share/applications/Tumblekit/Test Game/Test.lnk")));

    Press("uninstall");
    // This round removes the group. Afterwards only the Tumblekit folder's website links and the
    // other program's link remain.
    Press("delete shortcut");
    Press("proceed");
    EXPECT_EQ(Waits(), Lines{"uninstall completed! for 2000 ms"});
    EXPECT_EQ(Home(), (Lines{".local/share/applications/Tumblekit/Fernhollow website.desktop",
                             ".local/share/applications/Tumblekit/Fernhollow website.url",
                             ".local/share/applications/Tumblekit/Tumblekit website.desktop",
                             ".local/share/applications/Tumblekit/Tumblekit website.url", "Desktop/Other.lnk"}));
    EXPECT_FALSE(fs::exists(m_home.Path(".local/share/applications/Tumblekit/Test Game")));
    EXPECT_TRUE(m_folder.Exists("vorbo.ini")) << "game files were not chosen";
}

TEST_F(SetupScriptInstall, UninstallingTheGameFilesRemovesThemAndEndsTheSetup)
{
    Info("game_title = Test Game\r\ngame_readme = manual.txt\r\n");
    // Files the uninstall must delete, including the readme named by the info file. save9.gam,
    // readme.txt and other.txt must survive.
    const Lines removed = {"vorbo.exe", "vorbo",     "vorbo.pak", "manual.txt",
                           "vorbo.log", "setup.log", "save1.gam", "save8.gam"};
    for (const std::string& name : removed) m_folder.Write(name, "x");
    for (const char* name : {"save9.gam", "readme.txt", "other.txt"}) m_folder.Write(name, "kept");
    // Started with "uninstall", so the uninstall page opens first.
    Start("uninstall");
    Press("delete shortcut");
    Press("delete group");
    Press("delete game files");
    Press("delete saved games");
    EXPECT_EQ(Choices(), (Lines{"no", "no", "yes", "yes"}));
    Press("proceed");
    EXPECT_EQ(Waits(), Lines{"uninstall completed! for 2000 ms"});
    // Removing the game files ends the setup: the fake self-removal is the only command, no dialog
    // is left and one quit was requested.
    EXPECT_EQ(s_commands, Lines{"AppDelExe"});
    EXPECT_EQ(Dlg(), nullptr);
    EXPECT_EQ(s_quits, 1);
    EXPECT_FALSE(m_folder.Exists("vorbo.ini"));
    for (const std::string& name : removed) EXPECT_FALSE(m_folder.Exists(name)) << name;
    // Only the data folder and the kept files remain.
    EXPECT_EQ(m_folder.Entries(), (Lines{"data", "other.txt", "readme.txt", "save9.gam"}));
}

} // namespace
