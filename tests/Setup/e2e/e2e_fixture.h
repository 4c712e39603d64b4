// The fixture of the end-to-end tests: a game folder, and the setup program
// started in it with its window shown. Skipped where Xvfb or xdotool is
// missing.
#pragma once

#include "e2e_session.h"

#include <gtest/gtest.h>

#include <memory>

// Centres of the buttons, in window coordinates: the centred column and the
// rows every page stacks its buttons on.
const int kColumn = 120;
const int kChoice = 60; // the name side of an install or uninstall choice
inline int Row(int n)
{
    return 110 + 22 * n;
}
const int kAdvancedRow = 215; // "advanced" of the video page, "proceed"
const int kBackRow = 242;     // "back" and "exit"
const int kLogoX = 191, kLogoY = 235;

class SetupE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missing = E2eMissingTool();
        if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
    }

    // Starts the program on a screen (0: 1280x1024, 1: 1024x768) and waits
    // for its window.
    E2eSetup& Start(int screen, const std::string& args = "")
    {
        m_setup = std::make_unique<E2eSetup>(m_game, screen, args);
        EXPECT_TRUE(m_setup->WaitWindow()) << m_setup->Errors();
        return *m_setup;
    }

    // Ends the program with its exit button; expects a clean end.
    void Exit()
    {
        m_setup->Click(kColumn, kBackRow);
        EXPECT_EQ(m_setup->WaitExit(), 0) << m_setup->Errors();
    }

    E2eGame m_game;
    std::unique_ptr<E2eSetup> m_setup;
};
