#include "frontend/zorn_store_manager.h"

#include <cstdio>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/services/sprite_asset.h"
#include "engine/widgets/image.h"
#include "framework/game_manager.h"
#include "framework/game_startup.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "frontend/screen_trace.h"
#include "frontend/trace_kinds.h"

namespace game {

void VirtualItem::Reflect(engine::StructBuilder<VirtualItem>& s) {
  s.field("Name", &VirtualItem::Name)
      .field("ItemKey", &VirtualItem::ItemKey)
      .field("Price", &VirtualItem::Price)
      .field("AmountToGive", &VirtualItem::AmountToGive)
      .field("Icon", &VirtualItem::Icon)
      .field("ItemButton", &VirtualItem::ItemButton);
}

void Zorn_StoreManager::Reflect(engine::TypeBuilder<Zorn_StoreManager>& t) {
  t.field("VirtualItems", &Zorn_StoreManager::VirtualItems)
      .field("Coins", &Zorn_StoreManager::Coins)
      .message("PurchaseVirtualItem", &Zorn_StoreManager::PurchaseVirtualItem)
      .message("CloseStore", &Zorn_StoreManager::CloseStore);
}

namespace {
engine::Transform* Child(const engine::Button& row, const char* name) {
  return row.gameObject().transform().Find(name);
}
}  // namespace

// Checks the button first, because the child lookups dereference it. A child counts as present
// only if it also carries the right component, which lets InitializeStore use the results without
// null checks.
const char* Zorn_StoreManager::MissingPart(size_t i) const {
  const engine::Button* row = VirtualItems[i].ItemButton.get();
  if (!row) return "ItemButton";
  engine::Transform* name = Child(*row, "Name");
  if (!name || !name->gameObject().GetComponent<engine::Text>()) return "Name";
  engine::Transform* price = Child(*row, "Price");
  if (!price || !price->gameObject().GetComponent<engine::Text>()) return "Price";
  engine::Transform* icon = Child(*row, "Icon");
  if (!icon || !icon->gameObject().GetComponent<engine::Image>()) return "Icon";
  return nullptr;
}

void Zorn_StoreManager::Start() {
  InitializeGameOnce();
  InitializeStore();
  UpdateCoins();
}

// Meant to run once per panel: each call adds a listener to every complete row, so after a second
// call one press would buy twice.
void Zorn_StoreManager::InitializeStore() {
  for (size_t i = 0; i < VirtualItems.size(); ++i) {
    const VirtualItem& item = VirtualItems[i];
    if (const char* part = MissingPart(i)) {
      engine::Log::Warning("Zorn_StoreManager on \"" + gameObject().Path() + "\": row " + std::to_string(i) + " (\"" +
                           item.Name + "\") has no " + part + "; the row is left out");
      continue;
    }
    engine::Button& row = *item.ItemButton.get();
    Child(row, "Name")->gameObject().GetComponent<engine::Text>()->text = item.Name;
    Child(row, "Price")->gameObject().GetComponent<engine::Text>()->text = std::to_string(item.Price);
    Child(row, "Icon")->gameObject().GetComponent<engine::Image>()->sprite = item.Icon;
    const int id = static_cast<int>(i);
    // The listener holds a Ref and tests it at the click, since the button may outlive this
    // component. The id is copied, as the loop variable is gone by then.
    row.onClick.AddListener([ref = engine::Ref<Zorn_StoreManager>(this), id] {
      if (Zorn_StoreManager* store = ref.get()) store->PurchaseVirtualItem(id);
    });
  }
}

// With no save record the answer is false, which is also what lets PurchaseVirtualItem use the
// record unchecked after this test.
bool Zorn_StoreManager::CoinsCheck(int amount) {
  return SaveData::Instance && SaveData::Instance->Coins >= amount;
}

void Zorn_StoreManager::PurchaseVirtualItem(int id) {
  if (id < 0 || static_cast<size_t>(id) >= VirtualItems.size()) {
    engine::Log::Warning("Zorn_StoreManager on \"" + gameObject().Path() + "\": no item " + std::to_string(id));
    return;
  }
  const VirtualItem& item = VirtualItems[static_cast<size_t>(id)];
  if (!CoinsCheck(item.Price)) return;
  // No coins go for a row that would grant nothing.
  if (!SaveData::IsStockKey(item.ItemKey)) {
    engine::Log::Warning("Zorn_StoreManager on \"" + gameObject().Path() + "\": item \"" + item.Name +
                         "\" grants nothing the game keeps (item key \"" + item.ItemKey + "\"); not sold");
    return;
  }
  if (!SaveData::Instance->SpendCoins(item.Price, "store_purchase")) return;
  SaveData::Instance->AddStock(item.ItemKey, item.AmountToGive);
  Zorn_SaveLoad::SaveProgress();
  engine::trace::Emit(kinds::ScreenPurchase, {{"screen", ScreenName(*this)},
                                              {"entry", id},
                                              {"name", item.Name},
                                              {"price", item.Price},
                                              {"balance", SaveData::Instance->Coins}});
}

void Zorn_StoreManager::UpdateCoins() {
  engine::Text* label = Coins.get();
  if (!label || !SaveData::Instance) return;
  // Written only when it differs, so a steady balance costs no allocation.
  const int coins = SaveData::Instance->Coins;
  // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 bytes are
  // enough and snprintf never cuts the number short.
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", coins);
  const std::string_view now(digits, static_cast<size_t>(n));
  if (label->text != now) label->text.assign(now);
}

void Zorn_StoreManager::LateUpdate() { UpdateCoins(); }

std::string Zorn_StoreManager::CheckFields() const {
  for (size_t i = 0; i < VirtualItems.size(); ++i)
    if (VirtualItems[i].Price < 0)
      return "VirtualItems[" + std::to_string(i) + "].Price is " + std::to_string(VirtualItems[i].Price) +
             ": a price cannot be negative";
  return {};
}

void Zorn_StoreManager::CloseStore() {
  // Speed and sound are global, so they are restored here rather than left to the hidden panel.
  engine::Time::SetTimeScale(1);
  engine::AudioListener::SetPause(false);
  gameObject().SetActive(false);
}

}  // namespace game
