/*
 * Hands the "LoadScene" message to the scene manager of the component's own world, which keeps the
 * name until the frame ends.
 */
#include "engine/scene/scene_link.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace engine {

void SceneLink::Reflect(TypeBuilder<SceneLink>& t) { t.message("LoadScene", &SceneLink::LoadScene); }

void SceneLink::LoadScene(const std::string& name) {
  Log::Info("Loading scene \"" + name + "\"");
  engine::SceneManager::Of(world()).LoadScene(name);
}

}  // namespace engine
