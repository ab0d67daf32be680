#include "frontend/zorn_cross_promotion.h"

#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"
#include "engine/services/application.h"
#include "engine/services/xml.h"
#include "frontend/build_settings.h"
#include "frontend/screen_trace.h"
#include "frontend/trace_kinds.h"

namespace game {

bool Zorn_CrossPromotion::Initialized = false;
std::vector<Games> Zorn_CrossPromotion::PromoGames;
bool Zorn_CrossPromotion::listUsable_ = false;

// The three are reset together: with Initialized still set the next Start would not read the list,
// and with old games still there a new read would append to them.
void Zorn_CrossPromotion::ResetProcess() {
  Initialized = false;
  PromoGames.clear();
  listUsable_ = false;
}

void Zorn_CrossPromotion::Reflect(engine::TypeBuilder<Zorn_CrossPromotion>& t) {
  t.field("EnabePromotion", &Zorn_CrossPromotion::EnabePromotion)
      .field("Developr", &Zorn_CrossPromotion::Developr)
      .field("PromoType", &Zorn_CrossPromotion::PromoType)
      .field("RepeatRate", &Zorn_CrossPromotion::RepeatRate)
      .field("PromotionPanel", &Zorn_CrossPromotion::PromotionPanel)
      .field("BannerPanel", &Zorn_CrossPromotion::BannerPanel)
      .field("FramePanel", &Zorn_CrossPromotion::FramePanel)
      .field("Icon_banner", &Zorn_CrossPromotion::Icon_banner)
      .field("Icon_frame", &Zorn_CrossPromotion::Icon_frame)
      .field("Name_banner", &Zorn_CrossPromotion::Name_banner)
      .field("index", &Zorn_CrossPromotion::index)
      .message("OpenPromoGame", &Zorn_CrossPromotion::OpenPromoGame);
}

// Applied before an identifier is used in the icon path or the link. "com.example.game" passes;
// "a/b" fails on the slash, "a..b" on the double dot, and 201 characters on length, while 200 are
// accepted.
bool Zorn_CrossPromotion::IsSafeBundleId(std::string_view id) {
  if (id.empty() || id.size() > 200 || id.front() == '.' || id.front() == '-') return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return id.find("..") == std::string_view::npos;
}

namespace {
const char* DeveloperName(Developers d) {
  // A negative value turns into a very large size_t, so the one comparison below covers both ends
  // of the range.
  const auto i = static_cast<size_t>(d);
  return i < std::size(engine::EnumNames<Developers>::names) ? engine::EnumNames<Developers>::names[i] : "?";
}

// The list is read up to this many entries; a game's name and identifiers
// longer than this are refused (they are shown on a banner and quoted in
// the log and the trace).
constexpr int kMaxPromoGames = 1000;
constexpr size_t kMaxPromoText = 200;

std::string Trim(std::string s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  // Text that is all blanks ends here, which keeps npos out of the substr below. For two spaces,
  // "ab" and a line break, b is 2 and the last kept position is 3, so the length is 3 - 2 + 1 = 2.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
}  // namespace

bool Zorn_CrossPromotion::GetGames() {
  const std::string developer = DeveloperName(Developr);
  const std::string resource = "CrossPromotion/Developers/" + developer;
  const std::string who = "Zorn_CrossPromotion on \"" + gameObject().Path() + "\": ";
  Initialized = true;
  listUsable_ = false;
  std::string why;
  auto text = engine::Resources::LoadText(resource, &why);
  if (!text) {
    engine::Log::Warning(who + "no game list \"" + resource + "\" (" + why + "); the promotion is hidden");
    return false;
  }
  DeveloperFile = *text;
  auto doc = engine::XmlDocument::Parse(DeveloperFile, resource, why);
  if (doc && !doc->lastTopLevelNode().isElement()) {
    why = resource + ": no list element";
    doc.reset();
  }
  if (!doc) {
    engine::Log::Warning(who + "the game list is damaged (" + why + "); the promotion is hidden");
    return false;
  }
  const engine::XmlNode list = doc->lastTopLevelNode();
  listUsable_ = true;
  int entry = 0;
  for (const engine::XmlNode& g : list.children()) {
    ++entry;
    const std::string where = resource + ": line " + std::to_string(g.line()) + ": entry " + std::to_string(entry);
    if (entry > kMaxPromoGames) {
      engine::Log::Warning(who + where + ": the list is longer than " + std::to_string(kMaxPromoGames) +
                           " entries; the rest is skipped");
      break;
    }
    if (!g.isElement()) {
      engine::Log::Warning(who + where + " is not a game element; skipped");
      continue;
    }
    std::string missing;
    auto name = g.ChildText("name", &missing);
    auto bundle = g.ChildText("bundleid", &missing);
    auto app = g.ChildText("appid", &missing);
    if (!name || !bundle || !app) {
      engine::Log::Warning(who + where + " lacks " + (!name ? "\"name\"" : !bundle ? "\"bundleid\"" : "\"appid\"") +
                           "; skipped");
      continue;
    }
    const std::string shown = engine::QuotedExcerpt(Trim(*name));
    if (Trim(*name).size() > kMaxPromoText || Trim(*app).size() > kMaxPromoText) {
      engine::Log::Warning(who + where + " (" + shown + ") has a name or app identifier longer than " +
                           std::to_string(kMaxPromoText) + " bytes; skipped");
      continue;
    }
    const std::string id = Trim(*bundle);
    if (!IsSafeBundleId(id)) {
      engine::Log::Warning(who + where + " (" + shown + ") has an unusable bundle identifier " + engine::QuotedExcerpt(id) +
                           "; skipped");
      continue;
    }
    const std::string iconPath = "CrossPromotion/Icons/" + developer + "/" + id;
    std::shared_ptr<const engine::Sprite> icon = engine::Resources::LoadSprite(iconPath);
    if (!icon) {
      engine::Log::Warning(who + where + " (" + shown + "): no icon \"" + iconPath + "\"");
    } else if (auto file = engine::Resources::Resolve(icon->path)) {
      std::shared_ptr<engine::Texture> image = engine::Texture::ReadImage(file->string());
      if (!image || !image->error.empty()) {
        engine::Log::Warning(who + where + " (" + shown + "): the icon \"" + iconPath +
                             "\" does not load (" + (image ? image->error : std::string("unreadable")) + ")");
        icon = nullptr;
      }
    }
    PromoGames.emplace_back(Trim(*name), std::move(icon), id, Trim(*app));
  }
  return true;
}

void Zorn_CrossPromotion::Start() {
  // Initialized is shared, so the first panel's Developr chooses the list; a later panel shows
  // that same list whatever its own value is.
  if (!Initialized) GetGames();
  if (!EnabePromotion || !listUsable_) {
    engine::SetActive(PromotionPanel, false);
    return;
  }
  if (RepeatRate > 0) {
    InvokeRepeating("RepeatPromo", &Zorn_CrossPromotion::RepeatPromo, 1.0f, RepeatRate);
  } else {
    engine::Log::Warning("Zorn_CrossPromotion on \"" + gameObject().Path() + "\": RepeatRate " +
                         std::to_string(RepeatRate) + " is not positive; only the first game is shown");
    // Uses the same delay of one second as the repeating case, but runs once.
    Invoke("RepeatPromo", [this] { RepeatPromo(); }, 1.0f);
  }
  engine::SetActive(PromotionPanel, true);
  const bool frame = PromoType == Promo::Frame;
  engine::SetActive(FramePanel, frame);
  engine::SetActive(BannerPanel, !frame);
}

void Zorn_CrossPromotion::RepeatPromo() {
  if (PromoGames.empty()) return;
  if (index < 0 || static_cast<size_t>(index) >= PromoGames.size()) index = 0;
  const Games& g = PromoGames[static_cast<size_t>(index)];
  const bool frame = PromoType == Promo::Frame;
  if (engine::Image* icon = (frame ? Icon_frame : Icon_banner).get()) icon->sprite = g.Icon;
  promoName = g.Name;
  if (!frame)
    if (engine::Text* label = Name_banner.get()) label->text = g.Name;
  // The same store as this game's own page, from the build settings.
  promoLink = BuildSettings::Get().StorePageOf(g.BundleID);
  engine::trace::Emit(kinds::ScreenPromotion, {{"screen", ScreenName(*this)},
                                               {"what", "shown"},
                                               {"game", index},
                                               {"name", g.Name},
                                               {"style", frame ? "Frame" : "Banner"}});
  index = static_cast<size_t>(index) + 1 >= PromoGames.size() ? 0 : index + 1;
}

void Zorn_CrossPromotion::OpenPromoGame() {
  engine::trace::Emit(kinds::ScreenPromotion, {{"screen", ScreenName(*this)},
                                               {"what", "pressed"},
                                               {"link", promoLink},
                                               {"name", promoName}});
  // Empty until RepeatPromo has shown a game, so an earlier press is traced but opens nothing.
  if (promoLink.empty()) return;
  engine::Application::OpenURL(promoLink);
}

}  // namespace game
