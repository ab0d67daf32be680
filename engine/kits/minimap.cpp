#include "engine/kits/minimap.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/trace_kinds.h"
#include "engine/core/world.h"
#include "engine/services/sprite_asset.h"
#include "engine/services/resources.h"

namespace engine {

void MinimapMarker::Reflect(TypeBuilder<MinimapMarker>& t) {
  t.field("icon", &MinimapMarker::icon)
      .field("color", &MinimapMarker::color)
      .message("RemoveMinimapMarker", &MinimapMarker::Remove)
      .message("RemoveMinimapIcon", &MinimapMarker::RemoveIcon);
}

void MinimapIcon::Reflect(TypeBuilder<MinimapIcon>& t) { t.field("marker", &MinimapIcon::marker); }

void Minimap::Reflect(TypeBuilder<Minimap>& t) {
  t.field("player", &Minimap::player)
      .field("range", &Minimap::range)
      .field("size", &Minimap::size)
      .field("rotateWithPlayer", &Minimap::rotateWithPlayer)
      .field("corner", &Minimap::corner);
}

// ---- marker ---------------------------------------------------------------

GameObject* MinimapMarker::iconObject() const { return icon_.get(); }

namespace {
int mapsAlive = 0;

// The map a marker's icon goes on. The markers of a scene all start in its
// first frame: the map found by the first serves the others of that frame
// while it is still there and active, instead of a search of the whole
// scene each; with no map in the process there is nothing to search for.
Minimap* FindMap(World& w) {
  if (Minimap::alive() == 0) return nullptr;
  static const World* world = nullptr;
  static uint64_t frame = 0;
  static Ref<Minimap> found;
  if (&w == world && w.time().frameCount == frame)
    if (Minimap* m = found.get(); m && m->gameObject().activeInHierarchy()) return m;
  Minimap* m = w.FindObjectOfType<Minimap>();
  world = &w;
  frame = w.time().frameCount;
  found = m;
  return m;
}
}  // namespace

void MinimapMarker::Start() {
  if (removed_ || icon_.get()) return;
  Minimap* map = FindMap(world());
  if (!map) return;
  GameObject* o = world().CreateObject(gameObject().name + " Icon", &map->transform());
  o->AddComponent<MinimapIcon>()->marker = this;
  o->SetActive(isActiveAndEnabled());
  icon_ = o;
}

void MinimapMarker::OnEnable() { SetActive(icon_, true); }
void MinimapMarker::OnDisable() { SetActive(icon_, false); }

void MinimapMarker::OnDestroy() {
  if (GameObject* o = icon_.get()) world().Destroy(o);
}

void MinimapMarker::DropIcon(const char* op) {
  GameObject* o = icon_.get();
  if (trace::On()) trace::Emit(kinds::Minimap, {{"object", gameObject().name}, {"op", op}, {"had_icon", o != nullptr}});
  if (o) world().DestroyImmediate(o);
  // Cleared so that OnDestroy, which follows later for a removed marker, finds no icon to destroy
  // again.
  icon_.reset();
}

void MinimapMarker::RemoveIcon() { DropIcon("remove_icon"); }

void MinimapMarker::Remove() {
  if (removed_) return;
  // Set before the deferred Destroy: until the component goes, this stops a repeated Remove, a new
  // icon from Start, and a blip from Collect.
  removed_ = true;
  DropIcon("remove_marker");
  world().Destroy(this);
}

// ---- map ------------------------------------------------------------------

Minimap::Minimap() { ++mapsAlive; }
Minimap::~Minimap() { --mapsAlive; }
int Minimap::alive() { return mapsAlive; }

Transform* Minimap::centre() const {
  if (Transform* p = player.get()) return p;
  GameObject* tagged = world().FindWithTag("Player");
  return tagged ? &tagged->transform() : nullptr;
}

Rect Minimap::ScreenRect(Vector2 screen) const {
  const bool left = corner == ScreenCorner::TopLeft || corner == ScreenCorner::BottomLeft;
  const bool top = corner == ScreenCorner::TopLeft || corner == ScreenCorner::TopRight;
  const float scale = screen.y > 0 ? screen.y / kReferenceHeight : 1;
  const float across = size * scale, margin = kScreenMargin * scale;
  return {left ? margin : screen.x - margin - across, top ? screen.y - margin - across : margin, across, across};
}

bool Minimap::Collect(std::vector<Blip>& out) const {
  out.clear();
  const Transform* c = centre();
  // With a centre but no positive range the result is true with an empty list, which also avoids
  // dividing by zero below.
  if (!c || range <= 0) return c != nullptr;
  // Turning the view direction to map-up: a rotation by the player's yaw.
  float cosYaw = 1, sinYaw = 0;
  if (rotateWithPlayer) {
    const Vector3 f = c->rotation() * kForward;
    // Yaw is 0 facing +z and 90 degrees facing +x. In the latter case a marker at x = 0.5, z = 0
    // maps to (0, 0.5), straight up.
    const float yaw = std::atan2(f.x, f.z);
    cosYaw = std::cos(yaw);
    sinYaw = std::sin(yaw);
  }
  const Vector3 at = c->position();
  for (const Transform* child : transform().children()) {
    const GameObject& o = child->gameObject();
    if (!o.activeInHierarchy()) continue;
    const MinimapIcon* icon = o.GetComponent<MinimapIcon>();
    const MinimapMarker* m = icon ? icon->marker.get() : nullptr;
    if (!m || m->removed() || !m->isActiveAndEnabled()) continue;
    const Vector3 d = m->transform().position() - at;
    // Height is dropped: distance is measured on the ground plane, in units of the range. At range
    // 60, a marker 30 away has length 0.5.
    const float x = d.x / range, z = d.z / range;
    const Vector2 p(x * cosYaw - z * sinYaw, x * sinYaw + z * cosYaw);
    if (glm::length(p) > 1) continue;
    out.push_back({p, m->color, m->icon.get(), m});
  }
  return true;
}

}  // namespace engine
