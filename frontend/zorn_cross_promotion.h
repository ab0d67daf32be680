#pragma once
// The cross-promotion panel: shows our other games one at a time, as a
// banner (icon and name) or a frame (icon only), moving on every
// `RepeatRate` seconds (the first 1 s after start), and opens the shown
// game's store page when pressed.
//
// The list is read once per process, by the first panel that starts, from
// the XML resource "CrossPromotion/Developers/<developer>": the last
// top-level element holds one element per game with "name", "bundleid" and
// "appid" children; icons are "CrossPromotion/Icons/<developer>/<bundle id>".
// A missing or damaged list hides the panel with a warning naming the
// resource; a game without a usable bundle identifier is skipped with a
// warning naming the entry; an icon that does not load leaves that game
// without an icon, with a warning. Only a bundle identifier made of letters,
// digits, '.', '_' and '-' gets into a path or a store address.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/resources.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

namespace game {

enum class Developers { Arvane, Quellin, Tobrick, Morwell, Saltire };
enum class Promo { Banner, Frame };

}  // namespace game

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<game::Developers> {
  static constexpr const char* names[] = {"Arvane", "Quellin", "Tobrick", "Morwell", "Saltire"};
};
template <>
struct EnumNames<game::Promo> {
  static constexpr const char* names[] = {"Banner", "Frame"};
};
}  // namespace engine

namespace game {

struct Games {
  Games(std::string name, std::shared_ptr<const engine::Sprite> icon, std::string bundleId, std::string appId)
      : Name(std::move(name)), Icon(std::move(icon)), BundleID(std::move(bundleId)), AppID(std::move(appId)) {}
  std::string Name;
  std::shared_ptr<const engine::Sprite> Icon;
  std::string BundleID;
  std::string AppID;  // kept, not used
};

class Zorn_CrossPromotion : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Zorn_CrossPromotion";
  static void Reflect(engine::TypeBuilder<Zorn_CrossPromotion>& t);

  bool EnabePromotion = false;
  Developers Developr = Developers::Arvane;
  Promo PromoType = Promo::Banner;
  float RepeatRate = 5;
  engine::Ref<engine::GameObject> PromotionPanel;
  engine::Ref<engine::GameObject> BannerPanel;
  engine::Ref<engine::GameObject> FramePanel;
  engine::Ref<engine::Image> Icon_banner;
  engine::Ref<engine::Image> Icon_frame;
  engine::Ref<engine::Text> Name_banner;
  std::string DeveloperFile;  // the list's text, once this panel read it
  std::string promoLink;
  std::string promoName;
  int index = 0;

  // Shared by every panel for the life of the process.
  static bool Initialized;
  static std::vector<Games> PromoGames;
  static void ResetProcess();

  void Start() override;
  // Reads the list into PromoGames and sets Initialized; false (with a
  // warning) when the list is missing or damaged, and then PromoGames stays
  // empty.
  bool GetGames();
  void RepeatPromo();
  void OpenPromoGame();

  // Letters, digits, '.', '_' and '-', not starting with '.' or '-'.
  static bool IsSafeBundleId(std::string_view id);

 private:
  static bool listUsable_;  // the list read by the first panel was sound
};

}  // namespace game
