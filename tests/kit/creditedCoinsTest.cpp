// Coins credited under a dialog reach the screen that listens for them, and only while it lives.

#include <gtest/gtest.h>

#include <vector>

#include "platform/scenes.h"
#include "scripts/core/creditedCoins.h"

using namespace zorvel;

TEST(CreditedCoins, OnlyALiveListeningScreenHearsOfTheCoins) {
    engine::Scene menu, game, silent;
    std::vector<int> heardByMenu, heardByGame;
    listenForCreditedCoins(menu, [&](int n) { heardByMenu.push_back(n); });
    listenForCreditedCoins(game, [&](int n) { heardByGame.push_back(n); });

    EXPECT_TRUE(announceCreditedCoins(&game, 50));
    EXPECT_EQ(heardByGame, std::vector<int>{50});
    EXPECT_TRUE(heardByMenu.empty()) << "another screen heard of the game's coins";

    EXPECT_FALSE(announceCreditedCoins(&silent, 50)) << "a screen that does not listen";
    EXPECT_FALSE(announceCreditedCoins(nullptr, 50)) << "no screen at all";

    // Listening again replaces the listener rather than adding one.
    std::vector<int> heardAgain;
    listenForCreditedCoins(game, [&](int n) { heardAgain.push_back(n); });
    EXPECT_TRUE(announceCreditedCoins(&game, 25));
    EXPECT_EQ(heardByGame, std::vector<int>{50});
    EXPECT_EQ(heardAgain, std::vector<int>{25});

    // A destroyed screen's lifetime has ended: its listener (and what it captured) is not run.
    menu.lifetime().end();
    EXPECT_FALSE(announceCreditedCoins(&menu, 50));
    EXPECT_TRUE(heardByMenu.empty());
}
