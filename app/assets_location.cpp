#include "app/assets_location.h"

namespace app {

namespace fs = std::filesystem;

std::vector<fs::path> AssetsCandidates(const fs::path& exe) {
  const fs::path dir = exe.parent_path();
  return {dir / "assets", dir.parent_path() / "assets", dir.parent_path() / "share" / "zorn" / "assets"};
}

std::string FindAssetsFolder(std::string& looked) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    looked = "(the executable's own path is unknown: " + ec.message() + ")";
    return {};
  }
  looked.clear();
  for (const fs::path& p : AssetsCandidates(exe)) {
    if (fs::is_directory(p, ec)) return p.lexically_normal().string();
    looked += (looked.empty() ? "" : ", ") + p.lexically_normal().string();
  }
  return {};
}

}  // namespace app
