#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Scene.h"
#include "game/content/BattleContent.h"
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/ShrineArt.h"
#include "game/shrines/ShrineSetupScript.h"

namespace iaido {
namespace {

// Sheets of every look the shop sells, one kind to a sheet, at the phone's reference size: the
// samurai in each skin and each weapon, the shrine on each base and under each decoration. They
// are kept in the build folder for a look; the test checks that no two looks of a kind draw the
// same picture.

std::shared_ptr<const content::BattleContent> Content() {
  static auto c = content::LoadBattleContent(std::string(IAIDO_SOURCE_DIR) + "/content");
  return c;
}

constexpr Vec2i kSheetPixels{1080, 1920};
constexpr int kColumns = 3;
constexpr int kRows = 4;

struct Sheet {
  const char* file;
  size_t count;
  float cellUnits;  // a cell's width in world units
  Vec3 offset;      // where in its cell an item stands, from the cell's bottom centre
  std::function<SceneObject&(Scene&, SceneObject&, int)> build;
  std::function<std::string(int)> name;
};

std::vector<Sheet> Sheets() {
  const auto& looks = Content()->looks;
  // Skins from the front a little to the side, weapons from the sword arm's side.
  auto figure = [](int skin, int weapon, float yaw) {
    return [skin, weapon, yaw](Scene& s, SceneObject& parent, int k) -> SceneObject& {
      SceneObject& f = scenes::BuildSkinnedFigure(s, parent, *Content(), skin < 0 ? k : skin, weapon < 0 ? k : weapon);
      f.SetLocalEulerAngles({0, yaw, 0});
      return f;
    };
  };
  auto shrine = [](bool bases) {
    return [bases](Scene& s, SceneObject& parent, int k) -> SceneObject& {
      scenes::ShrineLook look;
      (bases ? look.base : look.style) = k;
      look.skin = k % 3;
      return scenes::BuildShrineWithLook(s, s.CreateObject("Shrine", &parent), *Content(), look).Object();
    };
  };
  return {
      {"looks-skins.png",
       looks.skins.size(),
       3.3f,
       {0, 0.5f, 0},
       figure(-1, 0, 200),
       [&looks](int k) { return looks.skins[static_cast<size_t>(k)].name; }},
      {"looks-weapons.png",
       looks.weapons.size(),
       3.3f,
       {-0.3f, 0.5f, 0},
       figure(0, -1, 150),
       [&looks](int k) { return looks.weapons[static_cast<size_t>(k)].name; }},
      {"looks-bases.png",
       looks.shrineBases.size(),
       4.4f,
       {0, 1.1f, 0},
       shrine(true),
       [&looks](int k) { return looks.shrineBases[static_cast<size_t>(k)].name; }},
      {"looks-styles.png",
       looks.shrineStyles.size(),
       4.4f,
       {0, 1.1f, 0},
       shrine(false),
       [&looks](int k) { return looks.shrineStyles[static_cast<size_t>(k)].name; }},
  };
}

// The items stand in a grid facing a camera that looks along +z; each grid cell is turned as a
// camera a little above and to the left would see it, the way the menu and the results show them.
// The sheet is framed by its width.
float CameraHalfHeight(const Sheet& sheet) {
  const float aspect = static_cast<float>(kSheetPixels.x) / static_cast<float>(kSheetPixels.y);
  return sheet.cellUnits * kColumns / 2.0f / aspect;
}
float CellHeight(const Sheet& sheet) { return 2.0f * CameraHalfHeight(sheet) / kRows; }
Vec3 CellCentre(const Sheet& sheet, int k) {
  const int col = k % kColumns, row = k / kColumns;
  return {(static_cast<float>(col) - (kColumns - 1) / 2.0f) * sheet.cellUnits,
          ((kRows - 1) / 2.0f - static_cast<float>(row)) * CellHeight(sheet), 0};
}

void BuildSheet(Scene& scene, const Sheet& sheet) {
  const auto& palette = Content()->battle.palette;
  SceneObject& cameraObject = scene.CreateObject("Sheet Camera");
  cameraObject.SetPosition({0, 0, -40});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = CameraHalfHeight(sheet);
  camera.backgroundColor = palette.paper;
  const Quat view = Quat::Euler(18, 20, 0).Inverse();
  for (size_t k = 0; k < sheet.count; ++k) {
    const int i = static_cast<int>(k);
    const Vec3 bottom = CellCentre(sheet, i) - Vec3{0, CellHeight(sheet) / 2, 0};
    SceneObject& cell = scene.CreateObject("Cell" + std::to_string(k));
    cell.SetPosition(bottom + sheet.offset);
    cell.SetRotation(view);
    sheet.build(scene, cell, i);
    SceneObject& label = scene.CreateObject("Label" + std::to_string(k));
    label.SetPosition(bottom + Vec3{0, CellHeight(sheet) * 0.07f, -5});
    auto& text = label.AddComponent<TextRenderer>();
    text.text = std::to_string(k) + " " + sheet.name(i);
    text.sizeUnits = sheet.cellUnits * 0.075f;
    text.color = palette.ink;
  }
}

class LooksSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    headless::HeadlessOptions o;
    o.framebufferPixels = kSheetPixels;
    o.offscreenGl = true;
    platform = std::make_unique<headless::HeadlessPlatform>(o);
    if (!platform->HasGl()) GTEST_SKIP() << "no offscreen GL context: " << platform->GlError();
  }
  std::unique_ptr<headless::HeadlessPlatform> platform;
};

TEST_F(LooksSheet, EveryLookOfAKindDrawsItsOwnPicture) {
  for (const Sheet& sheet : Sheets()) {
    SCOPED_TRACE(sheet.file);
    ASSERT_LE(sheet.count, static_cast<size_t>(kColumns * kRows)) << "the sheet needs more cells";
    Application application;
    application.Scenes().Register(0, "Sheet", [&sheet](Scene& s) { BuildSheet(s, sheet); });
    application.Scenes().LoadScene(0);
    application.SetPlatform(platform.get());
    application.RunFrames(2);
    PixelImage shot;
    ASSERT_TRUE(platform->ReadPixels(shot));
    EXPECT_TRUE(WritePng(std::string(IAIDO_BINARY_DIR) + "/" + sheet.file, shot));

    // Each cell's picture, without its label, compared with every other's.
    const int cellW = kSheetPixels.x / kColumns, cellH = kSheetPixels.y / kRows;
    auto cellPixels = [&](int k) {
      std::vector<Rgba8> out;
      const int x0 = (k % kColumns) * cellW, y0 = (kRows - 1 - k / kColumns) * cellH;
      for (int y = y0 + cellH / 6; y < y0 + cellH; y += 2)
        for (int x = x0; x < x0 + cellW; x += 2) out.push_back(shot.At(x, y));
      return out;
    };
    for (size_t a = 0; a < sheet.count; ++a)
      for (size_t b = a + 1; b < sheet.count; ++b) {
        const auto pa = cellPixels(static_cast<int>(a)), pb = cellPixels(static_cast<int>(b));
        size_t differing = 0;
        for (size_t p = 0; p < pa.size(); ++p) differing += ChannelDistance(pa[p], pb[p]) > 24 ? 1 : 0;
        EXPECT_GT(differing, pa.size() / 1000)
            << sheet.name(static_cast<int>(a)) << " and " << sheet.name(static_cast<int>(b)) << " look alike";
      }
    application.SetPlatform(nullptr);
  }
}

}  // namespace
}  // namespace iaido
