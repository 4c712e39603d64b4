/*
 * Tests the special-folder functions against a temporary home folder. SetUp points HOME at it and
 * unsets XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_DESKTOP_DIR through the Environment member, so
 * only what each test sets decides the answer. Special wraps SHGetSpecialFolderPathA and turns a
 * failure into "(none)". The tests cover defaults under HOME, the XDG overrides, creating folders
 * on request, HRESULT codes, item lists that carry a path, and the folder picker, whose answer the
 * test sets with plat_SetBrowseFolderAnswer.
 */
#include "Platform/platform_test.h"
#include "Platform/w32.h"
#include "tests/support/Environment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class ShellFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_env.Set("HOME", m_home.Path());
        // Unsetting these keeps the host's own XDG settings from changing the expected paths.
        m_env.Set("XDG_CONFIG_HOME", std::nullopt);
        m_env.Set("XDG_DATA_HOME", std::nullopt);
        m_env.Set("XDG_DESKTOP_DIR", std::nullopt);
    }
    static std::string Special(int csidl, BOOL create = FALSE)
    {
        // The seed text is never returned: a failed call yields "(none)" whatever is left in path.
        char path[MAX_PATH] = "unchanged";
        return SHGetSpecialFolderPathA(nullptr, path, csidl, create) ? path : "(none)";
    }
    TempFolder m_home;
    Environment m_env;
};

TEST_F(ShellFolders, DesktopAndProgramsDefaultUnderHome)
{
    // The desktop folder is created first because the lookup only reports existing folders unless
    // asked to create them.
    m_home.Write("Desktop/.keep", "");
    EXPECT_EQ(Special(CSIDL_DESKTOP), m_home.Path("Desktop"));
    EXPECT_EQ(Special(CSIDL_DESKTOPDIRECTORY), m_home.Path("Desktop"));
    // The programs folder does not exist, so without the create flag the call fails. With create
    // it is made as .local/share/applications under HOME.
    EXPECT_EQ(Special(CSIDL_PROGRAMS), "(none)") << "missing and not to be made";
    EXPECT_EQ(Special(CSIDL_PROGRAMS, TRUE), m_home.Path(".local/share/applications"));
    EXPECT_TRUE(m_home.Exists(".local/share/applications"));
    // An id outside the supported set fails rather than falling back to some default.
    EXPECT_EQ(Special(0x0005), "(none)") << "a folder the subset does not know";
}

TEST_F(ShellFolders, XdgVariablesAndUserDirsDecide)
{
    // user-dirs.dirs is read from XDG_CONFIG_HOME, and $HOME inside it expands to the test's home,
    // giving Bureau.
    m_home.Write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    m_home.Write("Bureau/.keep", "");
    m_env.Set("XDG_CONFIG_HOME", m_home.Path("config"));
    EXPECT_EQ(Special(CSIDL_DESKTOP), m_home.Path("Bureau"));
    m_home.Write("elsewhere/.keep", "");
    // An XDG_DESKTOP_DIR variable overrides the user-dirs file.
    m_env.Set("XDG_DESKTOP_DIR", m_home.Path("elsewhere"));
    EXPECT_EQ(Special(CSIDL_DESKTOP), m_home.Path("elsewhere"));
    // XDG_DATA_HOME moves the programs folder to its applications subfolder, which is created on
    // request.
    m_env.Set("XDG_DATA_HOME", m_home.Path("data"));
    EXPECT_EQ(Special(CSIDL_PROGRAMS, TRUE), m_home.Path("data/applications"));
}

TEST_F(ShellFolders, FolderPathResultCodes)
{
    char path[MAX_PATH];
    // A missing folder without the create flag gives the Win32 file-not-found error as an HRESULT
    // and leaves an empty string in the buffer.
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_STREQ(path, "");
    // CSIDL_FLAG_CREATE ORed into the id does what the create argument does for
    // SHGetSpecialFolderPathA.
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::string(path), m_home.Path(".local/share/applications"));
    // An unknown id gives E_INVALIDARG rather than a not-found code.
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x0005, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
}

TEST_F(ShellFolders, ItemListsCarryThePath)
{
    m_home.Write("Desktop/.keep", "");
    PIDLIST_ABSOLUTE list = nullptr;
    // The returned item list holds the resolved path, and SHGetPathFromIDListA reads it back. The
    // list is freed with CoTaskMemFree.
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list), S_OK);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(list, path));
    EXPECT_EQ(std::string(path), m_home.Path("Desktop"));
    CoTaskMemFree(list);
    // A null list yields FALSE.
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
    // A failed lookup sets the list to null and creates no folder.
    EXPECT_NE(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAMS, &list), S_OK);
    EXPECT_EQ(list, nullptr);
    EXPECT_FALSE(m_home.Exists(".local/share/applications"));
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAMS | CSIDL_FLAG_CREATE, &list), S_OK);
    ASSERT_TRUE(SHGetPathFromIDListA(list, path));
    EXPECT_EQ(std::string(path), m_home.Path(".local/share/applications"));
    CoTaskMemFree(list);
}

TEST_F(ShellFolders, FolderPickerAnswersWhatTheTestSet)
{
    char name[MAX_PATH] = "";
    BROWSEINFOA info{};
    info.pszDisplayName = name;
    info.lpszTitle = "Select installation directory";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_RETURNFSANCESTORS;
    // A null answer makes the picker act as cancelled.
    plat_SetBrowseFolderAnswer(nullptr);
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr) << "cancelled";
    plat_SetBrowseFolderAnswer("/games/Vorbo/");
    PIDLIST_ABSOLUTE list = SHBrowseForFolderA(&info);
    ASSERT_NE(list, nullptr);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(list, path));
    // The path comes back exactly as set, trailing slash included, while the display name gets
    // only the last component without the slash.
    EXPECT_STREQ(path, "/games/Vorbo/");
    EXPECT_STREQ(name, "Vorbo");
    // The picker's list is freed with ILFree, and the answer is cleared so later tests see a
    // cancelled picker.
    ILFree(list);
    plat_SetBrowseFolderAnswer(nullptr);
}

} // namespace
