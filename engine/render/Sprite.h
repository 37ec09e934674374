#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale for the world.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace iaido {

struct Sprite {
  std::string name;
  TexturePtr texture;           // null: the backend's white texture (a plain coloured rectangle)
  Rect rectPixels{0, 0, 1, 1};  // inside the texture, origin bottom left
  Vec2 pivot{0.5f, 0.5f};       // normalised inside rectPixels
  float pixelsPerUnit = 100.0f;

  // Size in world units.
  Vec2 SizeUnits() const { return {rectPixels.width / pixelsPerUnit, rectPixels.height / pixelsPerUnit}; }
  // Texture coordinates of rectPixels (0..1, v up); the whole texture when there is none.
  Rect UvRect() const;
  TextureId Texture() const { return texture ? texture->id : 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A sprite covering a whole texture.
SpritePtr MakeSprite(TexturePtr texture, float pixelsPerUnit = 100.0f, std::string name = {});

}  // namespace iaido
