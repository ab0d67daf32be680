#include "engine/navigation/nav_cache.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <set>

#include "engine/navigation/nav_tile_check.h"
#include "engine/services/application.h"
#include "engine/services/files.h"

namespace engine {

namespace {
constexpr char kMagic[8] = {'Z', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
constexpr uint32_t kVersion = 1;
constexpr size_t kMemoryEntries = 4;
// Detour's polygon references: tile and polygon bits share 22 bits.
constexpr int64_t kMaxTilesTimesPolys = int64_t(1) << 22;
// What the build settings allow (tileSize 16 to 1024 cells of 0.02 to 2 m):
// a query walks every tile its box covers.
constexpr float kMinTileWidth = 0.3f;
constexpr float kMaxTileWidth = 2100.0f;

// The front is the entry remembered last.
struct Memory {
  std::deque<std::pair<uint64_t, std::shared_ptr<const NavMeshData>>> entries;
};
Memory& Mem() {
  static Memory m;
  return m;
}

// Guards against a damaged file reaching Detour (which trusts tile data).
uint64_t Checksum(const char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  return h;
}

// Writes the raw bytes of the value, so the layout follows the machine's byte order and the exact
// type passed in.
template <class T>
void Put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

struct Reader {
  const std::string& s;
  size_t at = 0;
  template <class T>
  bool Get(T& v) {
    // at never passes the end, so the subtraction cannot wrap around.
    if (s.size() - at < sizeof v) return false;
    std::memcpy(&v, s.data() + at, sizeof v);
    at += sizeof v;
    return true;
  }
};
bool IsPow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

// The mesh after the key: a header, then the tiles, each checked before
// Detour is given it (a file can be made to pass the checksum).
bool ReadMeshFrom(Reader& r, NavMeshData& d, std::string& why) {
  int32_t count = 0;
  if (!r.Get(d.origin) || !r.Get(d.tileWidth) || !r.Get(d.maxTiles) || !r.Get(d.maxPolys) || !r.Get(d.polygons) ||
      !r.Get(count) || count < 0 || !IsPow2(d.maxTiles) || !IsPow2(d.maxPolys) ||
      int64_t(d.maxTiles) * d.maxPolys > kMaxTilesTimesPolys || count > d.maxTiles ||
      !(std::isfinite(d.origin[0]) && std::isfinite(d.origin[1]) && std::isfinite(d.origin[2])) ||
      !(d.tileWidth >= kMinTileWidth && d.tileWidth <= kMaxTileWidth)) {
    why = "damaged header";
    return false;
  }
  std::set<std::pair<int, int>> seen;
  int64_t polygons = 0;
  for (int32_t i = 0; i < count; ++i) {
    NavMeshData::Tile t;
    uint32_t size = 0;
    std::string tileWhy;
    if (!r.Get(t.x) || !r.Get(t.y) || !r.Get(size) || size > r.s.size() - r.at ||
        !seen.emplace(t.x, t.y).second ||
        !CheckNavTileData(reinterpret_cast<const unsigned char*>(r.s.data() + r.at), size,
                          NavTilePlace{t.x, t.y, d.origin, d.tileWidth, d.maxPolys}, tileWhy)) {
      why = "damaged tile " + std::to_string(i) + (tileWhy.empty() ? "" : " (" + tileWhy + ")");
      return false;
    }
    t.data.assign(r.s.begin() + static_cast<std::ptrdiff_t>(r.at), r.s.begin() + static_cast<std::ptrdiff_t>(r.at + size));
    r.at += size;
    polygons += NavTilePolygons(t.data);
    d.tiles.push_back(std::move(t));
  }
  if (r.at != r.s.size()) {
    why = "unexpected data after the last tile";
    return false;
  }
  if (polygons != d.polygons) {
    why = "damaged header (polygon count)";
    return false;
  }
  return true;
}
}  // namespace

std::shared_ptr<const NavMeshData> NavMeshCache::FindInMemory(uint64_t key) {
  // A hit does not move the entry, so eviction goes by when a mesh was remembered, not by when it
  // was last used.
  for (auto& [k, data] : Mem().entries)
    if (k == key) return data;
  return nullptr;
}

// A known key is replaced and moves to the front. With room for four, remembering keys 1 to 5
// drops 1; anyone still holding its shared pointer keeps the mesh alive.
void NavMeshCache::Remember(uint64_t key, std::shared_ptr<const NavMeshData> data) {
  auto& e = Mem().entries;
  for (auto it = e.begin(); it != e.end(); ++it)
    if (it->first == key) {
      e.erase(it);
      break;
    }
  e.emplace_front(key, std::move(data));
  while (e.size() > kMemoryEntries) e.pop_back();
}

void NavMeshCache::ForgetAll() { Mem().entries.clear(); }

namespace {
std::string FileName(const std::string& sceneName) {
  std::string name = sceneName;
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  return name + ".navmesh";
}
}  // namespace

std::filesystem::path NavMeshCache::FileFor(const std::string& sceneName) {
  return Application::dataPath() / "navmesh" / FileName(sceneName);
}

std::filesystem::path NavMeshCache::ShippedFileFor(const std::string& sceneName) {
  return Application::assetsPath() / "navmesh" / FileName(sceneName);
}

std::filesystem::path NavMeshCache::VariantOf(const std::filesystem::path& file, uint64_t key) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  std::filesystem::path out = file;
  out.replace_filename(file.stem().string() + "-" + hex + file.extension().string());
  return out;
}

bool NavMeshCache::Load(const std::filesystem::path& file, uint64_t key, NavMeshData& out, std::string& why,
                        bool* otherGeometry) {
  why.clear();
  if (otherGeometry) *otherGeometry = false;
  if (!FileExists(file)) return false;
  std::string error;
  auto text = ReadFile(file, &error);
  if (!text) {
    why = error;
    return false;
  }
  uint64_t sum = 0;
  if (text->size() < sizeof sum) {
    why = "cut short";
    return false;
  }
  std::memcpy(&sum, text->data() + text->size() - sizeof sum, sizeof sum);
  text->resize(text->size() - sizeof sum);
  Reader r{*text};
  char magic[8];
  uint32_t version = 0;
  uint64_t stored = 0;
  if (!r.Get(magic) || std::memcmp(magic, kMagic, 8) != 0 || !r.Get(version)) {
    why = "not a navigation mesh file";
    return false;
  }
  if (version != kVersion) {
    why = "made by another version";
    return false;
  }
  if (!r.Get(stored)) {
    why = "cut short";
    return false;
  }
  if (Checksum(text->data(), text->size()) != sum) {
    why = "damaged (checksum mismatch)";
    return false;
  }
  if (stored != key) {
    why = "made for other geometry or settings";
    if (otherGeometry) *otherGeometry = true;
    return false;
  }
  NavMeshData d;
  if (!ReadMeshFrom(r, d, why)) return false;
  out = std::move(d);
  return true;
}

bool NavMeshCache::ReadMesh(const std::string& bytes, NavMeshData& out, std::string& why) {
  Reader r{bytes};
  NavMeshData d;
  if (!ReadMeshFrom(r, d, why)) return false;
  out = std::move(d);
  return true;
}

bool NavMeshCache::Save(const std::filesystem::path& file, uint64_t key, const NavMeshData& d, std::string& error) {
  std::string out;
  out.append(kMagic, 8);
  Put(out, kVersion);
  Put(out, key);
  Put(out, d.origin);
  Put(out, d.tileWidth);
  Put(out, d.maxTiles);
  Put(out, d.maxPolys);
  Put(out, d.polygons);
  Put(out, static_cast<int32_t>(d.tiles.size()));
  for (const auto& t : d.tiles) {
    Put(out, t.x);
    Put(out, t.y);
    Put(out, static_cast<uint32_t>(t.data.size()));
    out.append(reinterpret_cast<const char*>(t.data.data()), t.data.size());
  }
  // The sum is computed before Put appends it, so it covers everything written above and not
  // itself.
  Put(out, Checksum(out.data(), out.size()));
  std::error_code ec;
  // ec is not examined; the result comes from the write alone.
  std::filesystem::create_directories(file.parent_path(), ec);
  return WriteFileAtomic(file, out, &error);
}

}  // namespace engine
