#pragma once
// Textures the engine creates on the CPU (font atlases, generated sprites). The backend uploads a
// texture the first time a frame uses it and again whenever its version changes.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"

namespace iaido {

using TexturePtr = std::shared_ptr<TextureData>;

// A fresh id, never 0 (0 is the backend's white texture). Main thread only.
TextureId AllocateTextureId();

// A texture with a fresh id; rgba is width * height * 4 bytes, rows bottom first.
TexturePtr MakeTexture(int width, int height, std::vector<uint8_t> rgba, bool linearFilter = true);

// A texture of a known size whose pixels are drawn only when needed: the first time a frame uses
// it (or EnsurePixels asks), draw() is called once for its width * height * 4 bytes, rows bottom
// first. For pictures that cost something to draw and may never be shown.
TexturePtr MakeTextureOnDemand(int width, int height, std::function<std::vector<uint8_t>()> draw,
                               bool linearFilter = true);

// Draws an on-demand texture's pixels now, if they are still to be drawn. Main thread only.
void EnsurePixels(const TextureData& texture);

// A white disc whose alpha falls from 1 at the centre to 0 at the rim (soft shadows and glows);
// softness is the fraction of the radius that fades.
TexturePtr MakeSoftDiscTexture(int sizePixels, float softness);

// A white column whose alpha rises smoothly from 0 at the bottom row to 1 at the top (backdrops
// and gradients tinted by their renderer's colour).
TexturePtr MakeVerticalFadeTexture(int heightPixels);

}  // namespace iaido
