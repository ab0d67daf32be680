#pragma once
// Settings of the build that the screens read: the game's package
// identifier, its page in the app store and the privacy-policy and terms
// addresses. They live in one file, "settings/build.json" under assets/:
//   {"packageId": "...", "storePage": "https://...", "privacyPolicy": "https://...", "terms": "https://..."}
// A missing or bad file is logged once, naming the file and what is wrong;
// every value it did not give is empty (and an empty address opens nothing).
#include <string>
#include <string_view>

namespace game {

struct BuildSettings {
  static constexpr const char* kAsset = "settings/build.json";

  std::string packageId;
  std::string storePage;
  std::string privacyPolicy;
  std::string terms;

  // Read from the assets folder on first use, then kept (read again when the
  // assets folder changes).
  static const BuildSettings& Get();
  // Forget what was read, so the next Get reads the file again.
  static void Reload();

  // The store's page of this game: storePage with the query key `id` set to
  // packageId. Empty when either is missing or the identifier is not made
  // of letters, digits, '.' and '_' only.
  std::string StorePageAddress() const;
  // The store's page of any game: storePage with `id` set to `bundleId`
  // (which the caller has checked); empty without a storePage.
  std::string StorePageOf(std::string_view bundleId) const;
};

// Opens a web address in the external browser: only http and https
// addresses are opened; an empty one (a setting left out) is logged as a
// warning naming `what`.
void OpenAddress(std::string_view address, std::string_view what);

}  // namespace game
