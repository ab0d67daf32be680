#include "engine/engine_types.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/asset_cache.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/effects/particle_system.h"
#include "engine/gui/gui_pass.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_link.h"
#include "engine/services/ad_service.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/services/screen_fader.h"
#include "engine/widgets/activator.h"
#include "engine/widgets/debug_only.h"
#include "engine/widgets/modal_panel.h"
#include "engine/kits/camera_follow.h"
#include "engine/kits/minimap.h"
#include "engine/kits/waypoint_mover.h"
#include "engine/kits/waypoint_path.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/camera.h"
#include "engine/render/fog_settings.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_joystick.h"

namespace engine {
namespace {
// Gives every system class the same plain function signature, so that their addresses fit one
// list. S must derive from WorldSystem and have a constructor taking a World&; otherwise the
// instantiation fails to compile. The caller owns the returned system.
template <class S>
std::unique_ptr<WorldSystem> Make(World& w) {
  return std::make_unique<S>(w);
}
}  // namespace

void RegisterEngineTypes() {
  // Every world starts with the input kit, the scene manager and the audio
  // (made with the world, not by the first sound of a fight).
  World::AddStandardSystem(&Make<InputSystem>);
  World::AddStandardSystem(&Make<SceneManager>);
  World::AddStandardSystem(&Make<AudioSystem>);
  // Process-wide stores of the engine: the application's settings, the
  // random stream, the input kit and cursor, loaded assets, the preferences read, the
  // immediate-mode GUI.
  AddProcessReset(&Application::Reset);
  AddProcessReset(&Random::Reset);
  AddProcessReset(&Input::Reset);
  AddProcessReset(&Cursor::Reset);
  AddProcessReset(&AssetCache::Clear);
  AddProcessReset(&Prefs::Reload);
  AddProcessReset(&GuiPass::Reset);
  // Each engine module adds its component types here.
  TypeOf<Button>();
  TypeOf<SceneLink>();
  TypeOf<Canvas>();
  TypeOf<CanvasGroup>();
  TypeOf<CanvasScaler>();
  TypeOf<RectTransform>();
  TypeOf<Text>();
  TypeOf<Image>();
  TypeOf<Slider>();
  TypeOf<AudioSource>();
  TypeOf<AdService>();
  TypeOf<ScreenFader>();
  TypeOf<Activator>();
  TypeOf<DebugOnly>();
  TypeOf<ModalPanel>();
  TypeOf<TouchButton>();
  TypeOf<TouchJoystick>();
  TypeOf<Rigidbody>();
  TypeOf<CharacterJoint>();
  TypeOf<FixedJoint>();
  TypeOf<Ragdoll>();
  TypeOf<BoxCollider>();
  TypeOf<SphereCollider>();
  TypeOf<CapsuleCollider>();
  TypeOf<MeshCollider>();
  TypeOf<TerrainCollider>();
  TypeOf<NavMeshAgent>();
  TypeOf<ParticleSystem>();
  TypeOf<Animator>();
  TypeOf<WaypointPath>();
  TypeOf<WaypointMover>();
  TypeOf<CameraFollow>();
  TypeOf<MinimapMarker>();
  TypeOf<MinimapIcon>();
  TypeOf<Minimap>();
  TypeOf<Camera>();
  TypeOf<MeshRenderer>();
  TypeOf<Light>();
  TypeOf<FogSettings>();
  TypeOf<Terrain>();
}
}  // namespace engine
