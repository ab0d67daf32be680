// The main menu's coin store as a player uses it: open it, see the balance
// and the rows, buy what the balance affords, close it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/application.h"
#include "framework/save_data.h"
#include "frontend/zorn_store_manager.h"
#include "screen_test.h"
#include "support/log_text.h"

namespace {

class StoreScene : public frontendtest::ScreenTest {};

TEST_F(StoreScene, OpenBuyAndCloseFromTheMainMenu) {
  game::SaveData record;
  record.Coins = 260;
  WriteSave(record);
  Open("MainMenu");
  EXPECT_FALSE(Active("Canvas/Store"));
  ASSERT_TRUE(Click("Canvas/Open Store"));
  Run(0.1);
  ASSERT_TRUE(Active("Canvas/Store"));
  EXPECT_EQ(TextAt("Canvas/Store/Balance"), "260");

  auto* store = Get<game::Zorn_StoreManager>("Canvas/Store");
  ASSERT_TRUE(store);
  ASSERT_EQ(store->VirtualItems.size(), 1u);
  for (size_t i = 0; i < store->VirtualItems.size(); ++i) {
    const game::VirtualItem& item = store->VirtualItems[i];
    const std::string row = "Canvas/Store/Item " + std::to_string(i + 1);
    SCOPED_TRACE(row);
    EXPECT_EQ(TextAt(row + "/Name"), item.Name);
    EXPECT_EQ(TextAt(row + "/Price"), std::to_string(item.Price));
    ASSERT_TRUE(item.Icon);
    EXPECT_TRUE(std::filesystem::exists(engine::Application::assetsPath() / (item.Icon->path + ".png")));
  }

  // 260 buys the 250 pack and leaves 10, which buys nothing more.
  const int price = store->VirtualItems[0].Price;
  ASSERT_EQ(price, 250);
  ASSERT_TRUE(Click("Canvas/Store/Item 1"));
  ASSERT_TRUE(Click("Canvas/Store/Item 1"));
  Run(0.05);
  EXPECT_EQ(TextAt("Canvas/Store/Balance"), "10");
  EXPECT_EQ(Saved().Coins, 10);
  EXPECT_EQ(Saved().Grenades, 3);  // for the next level

  ASSERT_TRUE(Click("Canvas/Store/Close"));
  EXPECT_FALSE(Active("Canvas/Store"));
  // The menu under the store shows what the store left.
  EXPECT_EQ(TextAt("Canvas/Top/Coins"), "10");
  EXPECT_EQ(testsupport::LogMentions("Zorn_StoreManager"), 0u);  // every row complete
}

}  // namespace
