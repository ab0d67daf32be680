/*
 * Turns a sprite's image file into an OpenGL texture on first use and answers later requests from
 * a map keyed by path. It needs a current OpenGL context, also when destroyed.
 */
#include "app/ui_textures.h"

#include <SDL_opengl.h>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/services/resources.h"

namespace app {

UiTextures::~UiTextures() {
  for (auto& [path, t] : byPath_)
    if (t.id) glDeleteTextures(1, &t.id);
}

const UiTexture& UiTextures::Get(const engine::Sprite& sprite) {
  if (auto it = byPath_.find(sprite.path); it != byPath_.end()) return it->second;
  // The entry is made before loading, so a failure stays cached with id 0 and is not retried.
  // References returned earlier survive later insertions into an unordered_map.
  UiTexture& t = byPath_[sprite.path];
  std::string why;
  const auto file = engine::Resources::Resolve(sprite.path, &why);
  if (!file) {
    engine::Log::Error("Image \"" + sprite.path + "\": " + why);
    return t;
  }
  const auto image = engine::Texture::ReadImage(file->string());
  if (!image || !image->error.empty()) {
    engine::Log::Error("Image \"" + file->string() + "\": " + (image ? image->error : std::string("unreadable")));
    return t;
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->rgba.data());
  t = {id, image->width, image->height};
  return t;
}

}  // namespace app
