// The coin store: filling rows, buying at a balance equal to or above the
// price, the balance label, closing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/game_startup.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "frontend/zorn_store_manager.h"
#include "frontend_test.h"
#include "support/log_text.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using engine::GameObject;
using game::SaveData;
using game::VirtualItem;
using game::Zorn_StoreManager;

namespace {

// Pays 30 coins every frame, as any other screen might.
struct Payer : engine::Component {
  static constexpr const char* kTypeName = "StoreTestPayer";
  void Update() override { SaveData::Instance->SetCoins(SaveData::Instance->Coins + 30, "test"); }
};

// A store built by hand on a panel, with no scene loaded. It starts without rows: a test makes a
// button with Row, ties it to a record with Item, and the store fills and wires it in its first
// frame or when InitializeStore is called.
class Store : public frontendtest::FrontendTest {
 protected:
  // The game is initialised before the store exists, and the label is attached before any frame
  // runs, so the store's first frame finds both.
  void SetUp() override {
    FrontendTest::SetUp();
    game::InitializeGame();
    panel = w.CreateObject("Store Panel");
    label = w.CreateObject("Coins", &panel->transform())->AddComponent<engine::Text>();
    store = panel->AddComponent<Zorn_StoreManager>();
    store->Coins = label;
    icon = std::make_shared<engine::Sprite>();
  }

  // A row button under the panel with the children named in `parts`.
  engine::Button* Row(const std::string& name, std::initializer_list<const char*> parts = {"Name", "Price", "Icon"}) {
    GameObject* row = w.CreateObject(name, &panel->transform());
    auto* button = row->AddComponent<engine::Button>();
    for (const char* part : parts) {
      GameObject* child = w.CreateObject(part, &row->transform());
      // The child's name decides its widget: the icon is a picture, anything else a text.
      if (std::string(part) == "Icon")
        child->AddComponent<engine::Image>();
      else
        child->AddComponent<engine::Text>();
    }
    return button;
  }

  // Only adds the record to the list. The row stays blank and unwired until the store goes through
  // its list, so call this before the first frame or follow it with InitializeStore.
  void Item(const std::string& name, int price, engine::Button* row, const std::string& key = "Grenades") {
    VirtualItem item;
    item.Name = name;
    item.ItemKey = key;
    item.Price = price;
    item.AmountToGive = 5;
    item.Icon = icon;
    item.ItemButton = row;
    store->VirtualItems.push_back(item);
  }

  // Also writes the save file, so afterwards a file exists whether or not anything is bought. A
  // test that looks for a save made by a purchase has to remove this one first.
  void SetBalance(int coins) {
    SaveData::Instance->SetCoins(coins, "test");
    game::Zorn_SaveLoad::SaveProgress();
  }

  // The child must exist and hold a text: neither lookup is checked, so this is not for "Icon" or
  // a removed part.
  std::string Part(engine::Button* row, const char* name) {
    return row->gameObject().transform().Find(name)->gameObject().GetComponent<engine::Text>()->text;
  }

  engine::World w;
  GameObject* panel = nullptr;
  engine::Text* label = nullptr;
  Zorn_StoreManager* store = nullptr;
  // Shared by the items a test adds, so a row's image can be compared with it by pointer.
  std::shared_ptr<engine::Sprite> icon;
};

TEST_F(Store, FillsEveryRowOnceFromItsRecord) {
  engine::Button* a = Row("Row A");
  engine::Button* b = Row("Row B");
  Item("Ammo Crate", 250, a, "Bullets");
  Item("Medkit", 40, b);
  testsupport::Frames(w, 1);
  EXPECT_EQ(Part(a, "Name"), "Ammo Crate");
  EXPECT_EQ(Part(a, "Price"), "250");
  EXPECT_EQ(Part(b, "Name"), "Medkit");
  EXPECT_EQ(Part(b, "Price"), "40");
  EXPECT_EQ(b->gameObject().transform().Find("Icon")->gameObject().GetComponent<engine::Image>()->sprite, icon);

  // Hidden and shown again, the rows keep one listener each: one press, one purchase.
  SetBalance(100);
  // Showing the panel again must not wire the rows a second time. With two listeners one press
  // would charge 40 twice and leave 20 of the 100 coins, not 60.
  panel->SetActive(false);
  testsupport::Frames(w, 1);
  panel->SetActive(true);
  testsupport::Frames(w, 1);
  ASSERT_TRUE(b->Click());
  EXPECT_EQ(SaveData::Instance->Coins, 60);
}

TEST_F(Store, BuysAtABalanceEqualToOrAboveThePriceOnly) {
  struct Case {
    int balance, price;
    int after;
  } cases[] = {{100, 100, 0}, {99, 100, 99}, {350, 100, 250}, {0, 0, 0},
               // A negative price (refused by the scene check) never pays out.
               {2147483647, -1, 2147483647}, {500, -100, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE("balance " + std::to_string(c.balance) + ", price " + std::to_string(c.price));
    store->VirtualItems.clear();
    engine::Button* row = Row("Row");
    Item("Item", c.price, row);
    store->InitializeStore();
    SetBalance(c.balance);
    std::filesystem::remove(SavePath());
    ASSERT_TRUE(row->Click());
    EXPECT_EQ(SaveData::Instance->Coins, c.after);
    if (c.after == c.balance && c.price != 0) {
      EXPECT_FALSE(std::filesystem::exists(SavePath())) << "a refused purchase saves nothing";
    } else {
      ASSERT_TRUE(std::filesystem::exists(SavePath()));
      EXPECT_EQ(Saved().Coins, c.after);
    }
    w.DestroyImmediate(&row->gameObject());
    testsupport::Frames(w, 1);
  }
}

TEST_F(Store, ANegativePriceFailsTheSceneCheckNamingTheItem) {
  Item("Free Lunch", 10, Row("Row A"));
  Item("Coin Fountain", -100, Row("Row B"));
  EXPECT_EQ(store->CheckFields(), "VirtualItems[1].Price is -100: a price cannot be negative");
}

// One frame has to carry the new balance through to the text: 70 + 30 = 100. A label that lagged a
// frame behind would still read 70.
TEST_F(Store, LabelFollowsAChangeMadeElsewhereWithinTheFrame) {
  SetBalance(70);
  testsupport::Frames(w, 1);
  EXPECT_EQ(label->text, "70");
  // Another component's update changes the balance; the label shows it at the end of that frame.
  w.CreateObject("Payer")->AddComponent<Payer>();
  testsupport::Frames(w, 1);
  EXPECT_EQ(label->text, "100");
}

// Goes through the three parts a row needs, one missing each time. The report must name the
// missing part, and the button must do nothing.
TEST_F(Store, RowMissingAChildIsReportedAndLeftUnwired) {
  for (const char* missing : {"Name", "Price", "Icon"}) {
    SCOPED_TRACE(missing);
    // Clears the reports of the round before, so that the count of 1 below belongs to this row
    // alone.
    engine::Log::Clear();
    // An empty list also makes the new record entry 0, the number the expected message gives.
    store->VirtualItems.clear();
    std::initializer_list<const char*> all = {"Name", "Price", "Icon"};
    engine::Button* row = Row(std::string("Row without ") + missing);
    for (const char* part : all)
      if (std::string(part) == missing) w.DestroyImmediate(&row->gameObject().transform().Find(part)->gameObject());
    // This frame runs while the list is empty, so the store's own start has no row to report and
    // the single message comes from InitializeStore below.
    testsupport::Frames(w, 1);
    Item("Broken", 10, row);
    store->InitializeStore();
    EXPECT_EQ(testsupport::LogMentions(std::string("row 0 (\"Broken\") has no ") + missing + "; the row is left out"), 1u);
    // 50 coins would cover the price of 10, so an unchanged balance shows that the button is
    // unwired, not that the money is short.
    SetBalance(50);
    row->Click();
    EXPECT_EQ(SaveData::Instance->Coins, 50);
    w.DestroyImmediate(&row->gameObject());
    testsupport::Frames(w, 1);
  }
}

// Time and sound are stopped first, so that closing has something to restore. The message is sent
// by name, so the method has to keep the name CloseStore.
TEST_F(Store, CloseRestoresSpeedAndSoundAndHidesThePanel) {
  testsupport::Frames(w, 1);
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetPause(true);
  panel->SendMessage("CloseStore");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Store, PurchaseIsTraced) {
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(runTrace.Open("store-trace"));
  engine::Button* row = Row("Row");
  Item("Grenade Pack", 30, row);
  SetBalance(40);
  testsupport::Frames(w, 1);
  row->Click();
  row->Click();  // refused: 10 left
  testsupport::Frames(w, 1);
  runTrace.Close();
  auto lines = testsupport::OfKind(testsupport::ReadTrace(runTrace.path()), "screen_purchase");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["entry"], 0);
  EXPECT_EQ(lines[0]["name"], "Grenade Pack");
  EXPECT_EQ(lines[0]["price"], 30);
  EXPECT_EQ(lines[0]["balance"], 10);
  lines = testsupport::OfKind(testsupport::ReadTrace(runTrace.path()), "stock");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["item"], "Grenades");
  EXPECT_EQ(lines[0]["op"], "bought");
  EXPECT_EQ(lines[0]["amount"], 5);
  EXPECT_EQ(lines[0]["held"], 5);
}

TEST_F(Store, ARowGrantsWhatItNamesIntoTheSaveOrTakesNoCoins) {
  engine::Button* grenades = Row("Grenades");
  Item("Grenade Pack", 100, grenades);
  engine::Button* nothing = Row("Nothing");
  Item("Ammo Crate", 100, nothing, "Bullets");
  store->InitializeStore();
  SetBalance(500);
  ASSERT_TRUE(grenades->Click());
  ASSERT_TRUE(grenades->Click());
  EXPECT_EQ(Saved().Coins, 300);
  EXPECT_EQ(Saved().Grenades, 10);
  ASSERT_TRUE(nothing->Click());
  EXPECT_EQ(Saved().Coins, 300);
  EXPECT_EQ(SaveData::Instance->Coins, 300);
  EXPECT_EQ(testsupport::LogMentions("item \"Ammo Crate\" grants nothing the game keeps (item key \"Bullets\"); not sold"), 1u);
}

}  // namespace
