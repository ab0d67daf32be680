#pragma once
// Where the game's assets are when the command line does not say: next to
// the executable, wherever it is started from.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The folders looked in, in order, for an executable at `exe`: "assets"
// beside it, in its parent (a build folder inside the checkout) and
// "share/zorn/assets" in its parent (an installed tree).
std::vector<std::filesystem::path> AssetsCandidates(const std::filesystem::path& exe);

// The first candidate that is a folder, for the running executable; "" with
// `looked` listing the candidates when none is.
std::string FindAssetsFolder(std::string& looked);

}  // namespace app
