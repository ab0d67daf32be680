#pragma once
// What a renderer looks like: a colour, a tint and a texture. Every renderer
// holds its own material, so changing one object's colour leaves the others
// alone, and copies of an object keep it. Colours are also reached by the
// shader property names "_Color" (the colour) and "_TintColor" (the tint);
// "_MainTex" names the texture. The drawn colour is texture x colour x tint
// x the mesh's vertex colour.
//
// Scene JSON: {"color": [r, g, b, a], "tintColor": [...], "mainTexture": "textures/Crate",
//              "textureScale": [u, v]}
#include <memory>
#include <string_view>

#include "engine/math/types.h"
#include "engine/render/texture.h"

namespace engine {

template <class S>
class StructBuilder;

struct Material {
  Color color = Color::White();
  Color tintColor = Color::White();
  std::shared_ptr<const Texture> mainTexture;
  Vector2 textureScale{1, 1};  // repeats of the texture across the mesh's texture coordinates

  static void Reflect(StructBuilder<Material>& s);

  bool HasProperty(std::string_view name) const;
  // Unknown names read as white and are not written (false).
  Color GetColor(std::string_view name) const;
  bool SetColor(std::string_view name, const Color& c);
  bool SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
  // The colour the renderer draws with (colour x tint).
  Color drawColor() const;
};

}  // namespace engine
