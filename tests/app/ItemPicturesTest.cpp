/*
 * Paints the picture of each shop look, power and empty slot once per suite and checks the
 * results: size, fill, clear borders, lit colours, and that no two cards look alike. The fixture
 * shares the loaded content and the painted list between its tests, which find a picture by its
 * label and only read it. The last fixture test goes through the sprite cache instead, where
 * painting waits until a frame uses the texture. A separate test feeds the parser of the picture
 * settings good and faulty JSON without loading the game's content.
 */
#include "game/scenes/ItemPictures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/BatchBuilder.h"
#include "engine/render/Renderer.h"
#include "game/content/ContentError.h"
#include "game/content/ItemPictureDef.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/ItemModels.h"

namespace iaido {
namespace {

using scenes::PowerGroup;

// The label is a key as well as a failure message: "item kind:index", "active type" or "passive
// type". Tests match these strings exactly, so a change of format has to reach them too.
struct PictureCase {
  std::string what;
  PixelImage image;
};

// Every picture the shop can show: each look of each kind, each power and the empty slots.
std::vector<PictureCase> AllPictures(const content::BattleContent& c) {
  std::vector<PictureCase> out;
  for (int kind = scenes::kSkinCard; kind <= scenes::kShrineStyleCard; ++kind)
    for (int i = 0; i < scenes::ItemLookCount(c, kind); ++i)
      out.push_back({"item " + std::to_string(kind) + ":" + std::to_string(i), scenes::PaintItemPicture(c, kind, i)});
  // Type 0 is the empty slot and the powers run from 1, so the upper bound is included. The
  // passive loop follows the same rule.
  for (int t = 0; t <= scenes::kActivePowerTypes; ++t)
    out.push_back({"active " + std::to_string(t), scenes::PaintPowerPicture(c, PowerGroup::Active, t)});
  for (int t = 0; t <= scenes::kPassivePowerTypes; ++t)
    out.push_back({"passive " + std::to_string(t), scenes::PaintPowerPicture(c, PowerGroup::Passive, t)});
  return out;
}

class ItemPicturesTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, as painting the whole set for each test would
  // repeat the same work. The content must be loaded before the pictures are painted from it.
  static void SetUpTestSuite() {
    content_ = scenes::BattleContentFrom(content::DefaultContentDir());
    pictures_ = new std::vector<PictureCase>(AllPictures(*content_));
  }
  static void TearDownTestSuite() {
    delete pictures_;
    pictures_ = nullptr;
    content_.reset();
  }
  static std::shared_ptr<const content::BattleContent> content_;
  static std::vector<PictureCase>* pictures_;
};
std::shared_ptr<const content::BattleContent> ItemPicturesTest::content_;
std::vector<PictureCase>* ItemPicturesTest::pictures_ = nullptr;

TEST_F(ItemPicturesTest, EveryLookAndPowerHasAFilledPictureOfSeveralColours) {
  const int size = content_->pictures.sizePixels;
  // Every look the shop can list has a picture: eight or more of each kind.
  for (int kind = scenes::kSkinCard; kind <= scenes::kShrineStyleCard; ++kind)
    EXPECT_GE(scenes::ItemLookCount(*content_, kind), static_cast<int>(content::kMinLooksPerKind)) << kind;
  for (const PictureCase& p : *pictures_) {
    // These stop the test on a wrong size, since the border checks further down index pixels by
    // the configured size and not by the image's own.
    ASSERT_EQ(p.image.width, size) << p.what;
    ASSERT_EQ(p.image.height, size) << p.what;
    int shown = 0;
    std::set<std::tuple<int, int, int>> colours;
    for (size_t i = 0; i < p.image.rgba.size(); i += 4) {
      // Fully transparent pixels are left out, so whatever colour they store adds neither to the
      // fill nor to the set of colours.
      if (p.image.rgba[i + 3] == 0) continue;
      ++shown;
      colours.insert({p.image.rgba[i], p.image.rgba[i + 1], p.image.rgba[i + 2]});
    }
    // The empty slot is a thin frame in one colour; a model (a blade at the least) fills more of
    // its card, in several colours.
    const bool empty = p.what == "active 0" || p.what == "passive 0";
    // At 128 pixels a side the card has 16384 pixels, so an empty slot must show more than 409 of
    // them and a model more than 655.
    EXPECT_GT(shown, size * size / (empty ? 40 : 25)) << p.what;
    EXPECT_GE(colours.size(), empty ? 1u : 2u) << p.what;
    // Nothing is cut at the edges: the model keeps a clear border (the skins' bust runs off the bottom).
    const bool bust = p.what.rfind("item 1:", 0) == 0;
    for (int k = 0; k < size; ++k) {
      // Rows count from the bottom: y = 0 is the lower edge and size - 1 the upper one.
      ASSERT_EQ(p.image.At(k, size - 1).a, 0) << p.what << " top " << k;
      ASSERT_EQ(p.image.At(0, k).a, 0) << p.what << " left " << k;
      ASSERT_EQ(p.image.At(size - 1, k).a, 0) << p.what << " right " << k;
      if (!bust) {
        ASSERT_EQ(p.image.At(k, 0).a, 0) << p.what << " bottom " << k;
      }
    }
  }
}

// Pixels showing `base` lit as the frame lights a face of the model (turned by the view's turn)
// that faces the view's camera: the figures and the shrines are boxes along their axes.
int LitPixelsOf(const PixelImage& image, Color base, const content::ItemPictureView& view) {
  const Lighting lighting;
  const Vec3 forward = Quat::Euler(view.camera) * Vec3::Forward();
  std::vector<Rgba8> shades;
  for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, -1, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
    const Vec3 n = Quat::Euler(view.turn) * axis;
    // A face is seen when its normal points against the view direction. With no turn at all, the
    // near face gives -1 and is kept, while the four side faces give 0 and the small margin drops
    // them. At most one face of each opposite pair passes, so a box yields up to three shades.
    if (Vec3::Dot(n, forward) < -0.01f) shades.push_back(Rgba8::From(ShadeFace(lighting, n, base)));
  }
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Rgba8 p = image.At(x, y);
      if (p.a != 255) continue;
      for (const Rgba8& s : shades)
        if (ChannelDistance(p, s) <= 1) {
          ++n;
          break;
        }
    }
  return n;
}

TEST_F(ItemPicturesTest, EachSkinAndBaseShowsItsOwnColourLitAsInTheGame) {
  const content::BattleContent& c = *content_;
  auto picture = [&](int kind, int index) -> const PixelImage& {
    for (const PictureCase& p : *pictures_)
      if (p.what == "item " + std::to_string(kind) + ":" + std::to_string(index)) return p.image;
    // Static, because the lambda returns a reference that must outlive the call. A label that is
    // not found then yields no lit pixels and fails the count.
    static const PixelImage none;
    return none;
  };
  for (int k = 0; k < scenes::ItemLookCount(c, scenes::kSkinCard); ++k)
    EXPECT_GT(LitPixelsOf(picture(scenes::kSkinCard, k), c.looks.skins[static_cast<size_t>(k)].robe, c.pictures.skin),
              2000)
        << "skin " << k;
  for (int k = 0; k < scenes::ItemLookCount(c, scenes::kShrineBaseCard); ++k)
    EXPECT_GT(LitPixelsOf(picture(scenes::kShrineBaseCard, k), c.looks.shrineBases[static_cast<size_t>(k)].base,
                          c.pictures.shrineBase),
              4000)
        << "base " << k;
}

TEST_F(ItemPicturesTest, DifferentLooksAndPowersGiveDifferentPictures) {
  // The two empty slots are the same picture; everything else differs from everything else.
  for (size_t a = 0; a < pictures_->size(); ++a)
    for (size_t b = a + 1; b < pictures_->size(); ++b) {
      const PictureCase &x = (*pictures_)[a], &y = (*pictures_)[b];
      // The label order is enough here: the list holds active powers before passive ones and b is
      // always after a.
      if (x.what == "active 0" && y.what == "passive 0") continue;
      EXPECT_NE(x.image.rgba, y.image.rgba) << x.what << " and " << y.what;
    }
}

TEST_F(ItemPicturesTest, DrawingAgainGivesTheSameBytes) {
  // One look of each kind is painted anew and compared with the copy from the suite's setup.
  for (auto [kind, index] : {std::pair{1, 0}, std::pair{2, 3}, std::pair{3, 1}, std::pair{4, 2}}) {
    const PixelImage again = scenes::PaintItemPicture(*content_, kind, index);
    for (const PictureCase& p : *pictures_)
      if (p.what == "item " + std::to_string(kind) + ":" + std::to_string(index)) {
        EXPECT_EQ(again.rgba, p.image.rgba) << p.what;
      }
  }
  EXPECT_EQ(scenes::PaintPowerPicture(*content_, PowerGroup::Passive, 2).rgba,
            scenes::PaintPowerPicture(*content_, PowerGroup::Passive, 2).rgba);
}

TEST_F(ItemPicturesTest, CardsGetOneCachedSpritePerPictureAndNoneForAMissingLook) {
  scenes::ItemPictures& pictures = scenes::ItemPicturesFor(content::DefaultContentDir());
  EXPECT_EQ(&pictures, &scenes::ItemPicturesFor(content::DefaultContentDir()));
  const SpritePtr skin = pictures.Item(scenes::kSkinCard, 1);
  ASSERT_TRUE(skin);
  ASSERT_TRUE(skin->texture);
  EXPECT_EQ(skin->texture->width, content_->pictures.sizePixels);
  EXPECT_EQ(pictures.Item(scenes::kSkinCard, 1), skin);
  EXPECT_NE(pictures.Item(scenes::kSkinCard, 2), skin);
  // The same index under another kind, and below the same type in the other power group, must not
  // share a cache entry.
  EXPECT_NE(pictures.Item(scenes::kWeaponCard, 1), skin);
  const SpritePtr bomb = pictures.Power(PowerGroup::Active, 3);
  ASSERT_TRUE(bomb);
  EXPECT_EQ(pictures.Power(PowerGroup::Active, 3), bomb);
  EXPECT_NE(pictures.Power(PowerGroup::Passive, 3), bomb);
  EXPECT_TRUE(pictures.Power(PowerGroup::Active, 0));
  EXPECT_TRUE(pictures.Power(PowerGroup::Passive, 0));
  // Nothing is drawn until a frame shows the picture; then the texture holds what the painter
  // draws for that look, once.
  const SpritePtr style = pictures.Item(scenes::kShrineStyleCard, 2);
  ASSERT_TRUE(style);
  // This holds only while nothing has drawn this look yet, so the sprite must not be used in a
  // frame before this point.
  EXPECT_TRUE(style->texture->rgba.empty());
  EXPECT_EQ(style->texture->width, content_->pictures.sizePixels);
  DrawList frame;
  UseTexture(frame, style->texture.get());
  EXPECT_EQ(style->texture->rgba, scenes::PaintItemPicture(*content_, scenes::kShrineStyleCard, 2).rgba);
  const uint32_t drawn = style->texture->version;
  UseTexture(frame, style->texture.get());
  // An unchanged version shows that the second use did not paint again.
  EXPECT_EQ(style->texture->version, drawn);

  // No such look or power: the card shows its colour alone.
  const int skins = scenes::ItemLookCount(*content_, scenes::kSkinCard);
  // Kinds 0 and 5 lie just outside the range 1 to 4, and index `skins` is one past the last skin.
  for (auto [kind, index] : {std::pair{0, 0}, std::pair{5, 0}, std::pair{1, -1}, std::pair{1, skins}})
    EXPECT_FALSE(pictures.Item(kind, index)) << kind << ":" << index;
  EXPECT_FALSE(pictures.Power(PowerGroup::Active, -1));
  EXPECT_FALSE(pictures.Power(PowerGroup::Active, scenes::kActivePowerTypes + 1));
  EXPECT_FALSE(pictures.Power(PowerGroup::Passive, scenes::kPassivePowerTypes + 1));
}

TEST(ItemPictureContent, FaultsNameTheFileAndTheValue) {
  const char* file = "content/item-pictures.json";
  // Only the skin view varies; the other four are valid, so a fault can come from the skin alone.
  auto withView = [](const std::string& skin) {
    const std::string view = R"({"camera": [0, 0, 0], "margin": 0.1})";
    return R"({"sizePixels": 128, "samples": 2, "skin": )" + skin + R"(, "weapon": )" + view + R"(, "shrineBase": )" +
           view + R"(, "shrineStyle": )" + view + R"(, "power": )" + view + "}";
  };
  const content::ItemPictureDef good = content::ParseItemPictureDef(
      nlohmann::json::parse(withView(R"({"camera": [10, 200, 0], "margin": 0.05, "frame": [0, 0.4, 1, 1]})")), file);
  EXPECT_EQ(good.sizePixels, 128);
  EXPECT_EQ(good.skin.camera.y, 200.0f);
  // The frame array reads as from x, from y, to x, to y. The weapon view gives no frame, and its
  // far x defaults to 1.
  EXPECT_EQ(good.skin.frameFrom.y, 0.4f);
  EXPECT_EQ(good.weapon.frameTo.x, 1.0f);

  struct Bad {
    std::string json, pointer;
  };
  // In order: three numbers where four are needed, a frame of no height, a margin above half the
  // picture, an unknown key, which is reported at the object holding it, and a missing view.
  const std::vector<Bad> bad = {
      {withView(R"({"camera": [0, 0, 0], "margin": 0.1, "frame": [0, 0, 1]})"), "/skin/frame"},
      {withView(R"({"camera": [0, 0, 0], "margin": 0.1, "frame": [0, 0.5, 1, 0.5]})"), "/skin/frame"},
      {withView(R"({"camera": [0, 0, 0], "margin": 0.6})"), "/skin/margin"},
      {withView(R"({"camera": [0, 0, 0], "margin": 0.1, "zoom": 2})"), "/skin"},
      {R"({"sizePixels": 128, "samples": 2})", "/skin"},
  };
  for (const Bad& b : bad) {
    try {
      content::ParseItemPictureDef(nlohmann::json::parse(b.json), file);
      ADD_FAILURE() << b.json;
    } catch (const content::ContentError& e) {
      EXPECT_EQ(e.File(), file);
      // Only the start of the pointer is compared, so a fault reported deeper, such as at one
      // element of the frame, passes too.
      EXPECT_EQ(e.Pointer().rfind(b.pointer, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace iaido
