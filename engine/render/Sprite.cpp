/*
 * Converts a sprite's pixel rectangle into texture coordinates and builds sprites that span a
 * whole texture.
 */
#include "engine/render/Sprite.h"

namespace iaido {

Rect Sprite::UvRect() const {
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width);
  const float h = static_cast<float>(texture->height);
  return {rectPixels.x / w, rectPixels.y / h, rectPixels.width / w, rectPixels.height / h};
}

SpritePtr MakeSprite(TexturePtr texture, float pixelsPerUnit, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  // Must read the size before the pointer is moved away below; a null texture leaves the default
  // rectangle.
  if (texture) s->rectPixels = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  s->texture = std::move(texture);
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

}  // namespace iaido
