/*
 * Lets callers address a material's colours and texture by property name, mapping each known name
 * onto a plain field. Setters return false for names they don't handle and change nothing.
 */
#include "engine/render/material.h"

#include "engine/core/reflect.h"

namespace engine {

void Material::Reflect(StructBuilder<Material>& s) {
  ZORN_FIELD(s, color);
  ZORN_FIELD(s, tintColor);
  ZORN_FIELD(s, mainTexture);
  ZORN_FIELD(s, textureScale);
}

bool Material::HasProperty(std::string_view name) const {
  return name == "_Color" || name == "_TintColor" || name == "_MainTex";
}

Color Material::GetColor(std::string_view name) const {
  if (name == "_Color") return color;
  if (name == "_TintColor") return tintColor;
  // "_MainTex" also ends up here: HasProperty accepts it, but it isn't a colour.
  return Color::White();
}

bool Material::SetColor(std::string_view name, const Color& c) {
  if (name == "_Color") color = c;
  else if (name == "_TintColor") tintColor = c;
  else return false;
  return true;
}

bool Material::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
  if (name != "_MainTex") return false;
  mainTexture = std::move(texture);
  return true;
}

// Multiplies per channel without clamping: 0.5 tinted by 0.5 gives 0.25, and a white tint leaves
// the colour unchanged.
Color Material::drawColor() const {
  return {color.r * tintColor.r, color.g * tintColor.g, color.b * tintColor.b, color.a * tintColor.a};
}

}  // namespace engine
