/*
 * Checks textures whose pixels come from a callback that runs late. Making one fixes its id and
 * size but leaves rgba empty; the first UseTexture or EnsurePixels runs the callback, stores the
 * bytes and leaves the version above zero. Later calls find the pixels present and must change
 * nothing.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <vector>

#include "engine/render/BatchBuilder.h"

namespace iaido {
namespace {

TEST(TextureOnDemand, PixelsAreDrawnOnceByTheFirstFrameThatUsesTheTexture) {
  int draws = 0;
  TexturePtr t = MakeTextureOnDemand(2, 1, [&draws] {
    ++draws;
    return std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
  });
  EXPECT_NE(t->id, 0u);
  EXPECT_EQ(t->width, 2);
  EXPECT_TRUE(t->rgba.empty());
  EXPECT_EQ(draws, 0);

  DrawList first;
  UseTexture(first, t.get());
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(t->rgba, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_EQ(first.textures.size(), 1u);
  const uint32_t version = t->version;
  EXPECT_GT(version, 0u);  // the backend uploads it as new

  DrawList second;
  UseTexture(second, t.get());
  EnsurePixels(*t);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(t->version, version);
}

TEST(TextureOnDemand, ShortPixelsArePaddedClearAndPlainTexturesAreLeftAlone) {
  TexturePtr t = MakeTextureOnDemand(2, 2, [] { return std::vector<uint8_t>{9, 9, 9, 9}; });
  EnsurePixels(*t);
  // Four pixels of 4 bytes need 16; the callback gives 4, so byte 15 can only come from the
  // padding.
  ASSERT_EQ(t->rgba.size(), 16u);
  EXPECT_EQ(t->rgba[3], 9);
  EXPECT_EQ(t->rgba[15], 0);

  TexturePtr plain = MakeTexture(1, 1, {10, 20, 30, 40});
  const uint32_t version = plain->version;
  EnsurePixels(*plain);
  EXPECT_EQ(plain->version, version);
  EXPECT_EQ(plain->rgba[0], 10);
}

}  // namespace
}  // namespace iaido
