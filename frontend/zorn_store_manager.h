#pragma once
// The coin store panel: one row per item, filled once when the panel first
// runs. A row is a button with three direct children, "Name" and "Price"
// (text labels) and "Icon" (an image); a row lacking one is reported and
// left unfilled and unwired. Pressing a row buys the item when the balance
// is at least its price (equal is enough): the price is taken and the
// progress saved; nothing happens otherwise. While the panel is shown the
// balance label is rewritten after every frame's updates, so it follows
// changes made anywhere. Closing sets normal speed, turns sound back on and
// hides the panel.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"

namespace engine {
template <class S>
class StructBuilder;
}  // namespace engine

namespace game {

// One row of the store; every value is set in the scene.
struct VirtualItem {
  std::string Name;
  std::string ItemKey;  // "Bullets" goes to the game-wide inventory update
  int Price = 0;        // coins
  int AmountToGive = 0;
  std::shared_ptr<const engine::Sprite> Icon;
  engine::Ref<engine::Button> ItemButton;
  static void Reflect(engine::StructBuilder<VirtualItem>& s);
};

class Zorn_StoreManager : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Zorn_StoreManager";
  static void Reflect(engine::TypeBuilder<Zorn_StoreManager>& t);

  std::vector<VirtualItem> VirtualItems;  // display order; the index is the item id
  engine::Ref<engine::Text> Coins;

  void Start() override;
  void LateUpdate() override;
  std::string CheckFields() const override;

  void InitializeStore();
  void PurchaseVirtualItem(int id);
  static bool CoinsCheck(int amount);
  void UpdateCoins();
  void CloseStore();

 private:
  // The first missing child of row i ("Name", "Price", "Icon" or the button
  // itself), or null when the row is complete.
  const char* MissingPart(size_t i) const;
};

}  // namespace game
