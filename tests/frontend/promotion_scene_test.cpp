// The main menu's promotion as a player sees it: our own list, every game
// with its icon, the banner turning over and a press opening the page.
#include <gtest/gtest.h>

#include "frontend/zorn_cross_promotion.h"
#include "screen_test.h"
#include "support/log_text.h"

namespace {

class PromotionScene : public frontendtest::ScreenTest {};

TEST_F(PromotionScene, TheMainMenuPromotesOurGames) {
  Open("MainMenu");
  const auto& games = game::Zorn_CrossPromotion::PromoGames;
  ASSERT_GE(games.size(), 3u);
  for (const game::Games& g : games) {
    SCOPED_TRACE(g.BundleID);
    EXPECT_FALSE(g.Name.empty());
    EXPECT_TRUE(g.Icon);
  }
  EXPECT_EQ(testsupport::LogMentions("Zorn_CrossPromotion"), 0u);
  EXPECT_TRUE(Active("Canvas/Promotion/Banner"));
  EXPECT_FALSE(Active("Canvas/Promotion/Frame"));
  Run(6.1);  // the second game is up
  EXPECT_EQ(TextAt("Canvas/Promotion/Banner/Name"), games[1].Name);
  ASSERT_TRUE(Click("Canvas/Promotion/Banner"));
  EXPECT_EQ(testsupport::LogMentions("Open URL: https://apps.zornstudio.example/store/details?id=" + games[1].BundleID),
            1u);
}

}  // namespace
