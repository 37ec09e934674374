#include "game/scenes/BattlePowers.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GameManager.h"
#include "game/player/OneTimeFX.h"
#include "game/player/PlayerObjectControl.h"
#include "game/player/PowerButton.h"
#include "game/player/PowerObject.h"
#include "game/player/RangedProjectileScript.h"
#include "game/scenes/BattleArt.h"

namespace iaido::scenes {

namespace {

MeshRenderer& Piece(Scene& scene, SceneObject& parent, const char* name, Mesh mesh, Color color, Vec3 pos = {},
                    Vec3 euler = {}) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.SetLocalPosition(pos);
  o.SetLocalEulerAngles(euler);
  auto& r = o.AddComponent<MeshRenderer>(MakeMesh(std::move(mesh)), std::vector<Color>{color});
  r.lit = false;
  r.cullBackFaces = false;
  return r;
}

ui::Image& UiImage(Scene& scene, const char* name, SceneObject& parent, Color color, Vec2 anchor, Vec2 pos, Vec2 size,
                   float turnDegrees = 0) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<ui::RectTransform>().Place(anchor, pos, size);
  if (turnDegrees != 0) o.SetLocalEulerAngles({0, 0, turnDegrees});
  auto& image = o.AddComponent<ui::Image>();
  image.color = color;
  return image;
}

ui::TextLabel& UiText(Scene& scene, const char* name, SceneObject& parent, const std::string& text, Color color,
                      float size, Vec2 anchor, Vec2 pos, Vec2 box) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<ui::RectTransform>().Place(anchor, pos, box);
  auto& label = o.AddComponent<ui::TextLabel>();
  label.text = text;
  label.color = color;
  label.fontSize = size;
  return label;
}

SceneObject& Overlay(Scene& scene, const char* name, int sortOrder) {
  SceneObject& o = scene.CreateObject(name);
  o.AddComponent<ui::RectTransform>();
  o.AddComponent<ui::Canvas>().sortOrder = sortOrder;
  return o;
}

// A pixel-grid icon: each letter a palette colour, '.' clear; drawn with hard pixel edges.
SpritePtr IconSprite(const std::vector<std::string>& rows, const content::Palette& p) {
  const int h = static_cast<int>(rows.size());
  const int w = h > 0 ? static_cast<int>(rows[0].size()) : 0;
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color c = Color::Clear();
      switch (rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
        case 'k': c = p.ink; break;
        case 'p': c = p.paper; break;
        case 'v': c = p.vermilion; break;
        case 'g': c = p.gold; break;
        case 'i': c = p.indigo; break;
        default: break;
      }
      // Texture rows run bottom to top; the grid is written top to bottom.
      const size_t at = static_cast<size_t>(((h - 1 - y) * w + x) * 4);
      rgba[at + 0] = static_cast<uint8_t>(c.r * 255.0f + 0.5f);
      rgba[at + 1] = static_cast<uint8_t>(c.g * 255.0f + 0.5f);
      rgba[at + 2] = static_cast<uint8_t>(c.b * 255.0f + 0.5f);
      rgba[at + 3] = static_cast<uint8_t>(c.a * 255.0f + 0.5f);
    }
  }
  return MakeSprite(MakeTexture(w, h, std::move(rgba), false), static_cast<float>(w));
}

const SpritePtr& Glow() {
  static const SpritePtr glow = MakeSprite(MakeSoftDiscTexture(64, 0.8f), 64.0f, "PowerGlow");
  return glow;
}

// World direction of a lane from the samurai (as the battle part lays the lanes out).
Vec3 LaneDirection(int lane) {
  const float yaw[4] = {90, 180, -90, 0};
  return Quat::Euler(0, yaw[lane], 0) * Vec3::Forward();
}

void BuildHead(Scene& scene, SceneObject& head, int kind, const content::Palette& p) {
  const Color steel = Color::Hex(0xcfd3da);
  switch (kind) {
    case 1:  // kunai, pointing along +x (the way it flies)
      Piece(scene, head, "Blade", Mesh::Octahedron({0.7f, 0.16f, 0.04f}), steel, {0.15f, 0, 0});
      Piece(scene, head, "Grip", Mesh::Box({0.3f, 0.07f, 0.05f}), p.ink, {-0.32f, 0, 0});
      Piece(scene, head, "Ring", Mesh::Box({0.06f, 0.14f, 0.06f}), p.vermilion, {-0.5f, 0, 0});
      break;
    case 2:  // shuriken: four points around a paper eye
      for (int i = 0; i < 4; ++i)
        Piece(scene, head, "Point", Mesh::Octahedron({0.75f, 0.18f, 0.04f}), p.ink, {}, {0, 0, 45.0f * static_cast<float>(i)});
      Piece(scene, head, "Eye", Mesh::Box({0.14f, 0.14f, 0.06f}), p.paper, {}, {0, 0, 45});
      break;
    case 3:  // bomb: a black ball with a lit fuse
      Piece(scene, head, "Ball", Mesh::Sphere(10, 6, 0.5f), p.ink);
      Piece(scene, head, "Fuse", Mesh::Box({0.05f, 0.18f, 0.05f}), p.gold, {0.05f, 0.3f, 0});
      Piece(scene, head, "Spark", Mesh::Octahedron({0.14f, 0.14f, 0.05f}), p.vermilion, {0.08f, 0.42f, 0});
      break;
    case 4:  // lightning: the flash where the bolt lands
      Piece(scene, head, "FlashA", Mesh::Octahedron({0.8f, 0.18f, 0.04f}), p.gold);
      Piece(scene, head, "FlashB", Mesh::Octahedron({0.18f, 0.8f, 0.04f}), p.gold);
      Piece(scene, head, "Core", Mesh::Box({0.22f, 0.22f, 0.05f}), p.paper, {}, {0, 0, 45});
      break;
    default:  // the pickup's shot and the shield's beam: a bright diamond
      Piece(scene, head, "Diamond", Mesh::Octahedron({0.5f, 0.5f, 0.05f}), kind == 5 ? p.gold : p.paper);
      break;
  }
}

}  // namespace

Template ProjectileTemplate(std::shared_ptr<const content::BattleContent> content, int kind) {
  static const char* const kControllers[] = {"FX_Kunai", "FX_Shuriken", "FX_Bomb", "FX_Lightning", "FX_Pickup", "FX_ShieldBeam"};
  const char* controller = kControllers[(kind >= 1 && kind <= 6 ? kind : 5) - 1];
  return Template{controller, [content, kind, controller](SceneObject& root) {
    Scene& scene = root.OwnerScene();
    const content::Palette& p = content->battle.palette;
    auto& fx = root.AddComponent<RangedProjectileScript>();
    SceneObject& start = scene.CreateObject("Start", &root);
    SceneObject& end = scene.CreateObject("End", &root);
    SceneObject& connector = scene.CreateObject("Connector", &root);
    fx.startPoint = &start;
    fx.endPoint = &end;
    fx.connector = &connector;
    // The trail grows from the start end (local +10) toward the end (local -10).
    SceneObject& trail = scene.CreateObject("Trail", &connector);
    trail.SetLocalPosition({10, 0, 0});
    const Color trailColors[6] = {p.ink.WithAlpha(0.55f), p.ink.WithAlpha(0.5f), p.ink.WithAlpha(0.6f),
                                  p.gold, p.gold.WithAlpha(0.8f), p.indigo.WithAlpha(0.7f)};
    const float widths[6] = {0.12f, 0.14f, 0.12f, 0.3f, 0.26f, 0.6f};
    const int k = (kind >= 1 && kind <= 6 ? kind : 5) - 1;
    if (kind == 4) {
      // A zigzag bolt: segments leaning left and right down its length.
      for (int i = 0; i < 6; ++i)
        Piece(scene, trail, "Bolt", Mesh::Box({3.5f, widths[k], 0.02f}), trailColors[k],
              {-1.7f - 3.3f * static_cast<float>(i), (i % 2 ? 0.18f : -0.18f), 0}, {0, 0, i % 2 ? 6.0f : -6.0f});
      Piece(scene, trail, "Core", Mesh::Box({20, 0.12f, 0.02f}), p.paper, {-10, 0, 0.01f});
    } else {
      Piece(scene, trail, "Bar", Mesh::Box({20, widths[k], 0.02f}), trailColors[k], {-10, 0, 0});
      if (kind == 6) Piece(scene, trail, "Core", Mesh::Box({20, 0.25f, 0.02f}), p.paper, {-10, 0, 0.01f});
    }
    SceneObject& head = scene.CreateObject("Head", kind == 4 ? &start : &end);
    BuildHead(scene, head, kind, p);
    if (kind == 3) {
      SceneObject& burst = scene.CreateObject("Burst", &end);
      for (int i = 0; i < 8; ++i) {
        const float a = 45.0f * static_cast<float>(i);
        const Vec3 out = Quat::Euler(0, 0, a) * Vec3{0.55f, 0, 0};
        Piece(scene, burst, "Shard", Mesh::Box({0.22f, 0.22f, 0.05f}), i % 2 ? p.gold : p.vermilion, out, {0, 0, a});
      }
      Piece(scene, burst, "Fire", Mesh::Sphere(10, 6, 0.7f), p.vermilion.WithAlpha(0.8f));
      burst.SetActive(false);
    }
    // Real time: the hit's slow motion that every power kill brings must not hold the shot.
    root.AddComponent<Animator>(content->animation.FindController(controller)).SetUpdateMode(AnimatorUpdateMode::Unscaled);
  }};
}

void BuildBattlePowers(Scene& scene, std::shared_ptr<const content::BattleContent> content, GameManager& gm,
                       SceneObject& panel) {
  const content::BattleContent& c = *content;
  const content::Palette& p = c.battle.palette;
  const content::PowersDef& w = c.battle.powers;
  const Vec3 facing = c.battle.cameraEuler;  // world pieces that face the camera

  // The meter along the bottom of the screen, the shield icons above its left end.
  SceneObject& meter = scene.CreateObject("Power Meter", &panel);
  meter.AddComponent<ui::RectTransform>().Place({0.5f, 0}, {0, 120}, {620, 30});
  UiImage(scene, "Frame", meter, p.ink.WithAlpha(0.75f), {0.5f, 0.5f}, {0, 0}, {636, 46});
  UiImage(scene, "Track", meter, p.paper.WithAlpha(0.9f), {0.5f, 0.5f}, {0, 0}, {620, 30});
  ui::Image& fill = UiImage(scene, "Fill", meter, Color{1, 0.55f, 0.59f, 1}, {0.5f, 0.5f}, {0, 0}, {620, 30});
  fill.type = ui::ImageType::Filled;
  fill.fillMethod = ui::FillMethod::Horizontal;
  fill.fillAmount = 0;
  gm.powerupMeter = &fill;
  SceneObject& shields = scene.CreateObject("Shields", &meter);
  shields.AddComponent<ui::RectTransform>().Place({0, 1}, {0, 0}, {0, 0});
  for (int i = 0; i < w.shieldIcons; ++i) {
    SceneObject& icon = scene.CreateObject("Shield " + std::to_string(i), &shields);
    icon.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {40.0f + 86.0f * static_cast<float>(i), 56}, {70, 70});
    UiImage(scene, "Edge", icon, p.ink, {0.5f, 0.5f}, {0, 0}, {58, 58}, 45);
    UiImage(scene, "Face", icon, p.indigo, {0.5f, 0.5f}, {0, 0}, {44, 44}, 45);
    UiImage(scene, "Shine", icon, p.paper.WithAlpha(0.85f), {0.5f, 0.5f}, {-6, 6}, {14, 14}, 45);
    icon.SetActive(false);
    gm.shieldObj.push_back(&icon);
  }
  ui::TextLabel& beyond = UiText(scene, "ShieldCount", shields, "", p.ink, 46, {0.5f, 0.5f},
                                 {40.0f + 86.0f * static_cast<float>(w.shieldIcons) - 20.0f, 56}, {90, 60});
  gm.shieldCountText = BattleLabel{[&beyond](const std::string& t) { beyond.text = t; }, [&beyond](Color col) { beyond.color = col; }};

  // The power button: the press punches it, then fires the power; its first child is the icon.
  if (SceneObject* buttonObject = gm.powerButtonObject) {
    buttonObject->SetName("ExecuteActivePower");
    if (auto* face = buttonObject->GetComponent<ui::Image>()) face->color = p.paper;
    UiImage(scene, "Icon", *buttonObject, Color::White(), {0.5f, 0.5f}, {0, 0}, {128, 128});
    auto& button = buttonObject->AddComponent<ui::Button>();
    auto& power = buttonObject->AddComponent<PowerButton>();
    for (const auto& icon : w.icons) power.buttonVisualsArray.push_back(IconSprite(icon, p));
    gm.powerButton = &power;
    PowerButton* powerPtr = &power;
    GameManager* gmPtr = &gm;
    button.AddClickHandler([powerPtr] { powerPtr->ButtonPress(); });
    button.AddClickHandler([gmPtr] { gmPtr->ExecuteActivePower(); });
  }

  // The pickup slots, one in each lane between the samurai and where its enemies stop.
  SceneObject& slots = scene.CreateObject("Pickups");
  gm.powerObj = &slots;
  auto pickupController = c.animation.FindController("PowerPickup");
  for (int lane = 0; lane < 4; ++lane) {
    SceneObject& slot = scene.CreateObject("Pickup " + std::to_string(lane), &slots);
    slot.SetPosition(LaneDirection(lane) * 2.4f + Vec3{0, 1.4f, 0});
    slot.SetEulerAngles(facing);
    auto& glow = slot.AddComponent<SpriteRenderer>(Glow(), Color::White().WithAlpha(0.7f));
    glow.sizeUnits = {1.3f, 1.3f};
    SceneObject& gem = scene.CreateObject("Gem", &slot);
    gem.SetLocalScale({0.62f, 0.62f, 1});
    gem.SetLocalEulerAngles({0, 0, 45});
    gem.AddComponent<SpriteRenderer>().sortingOrder = 1;
    SceneObject& core = scene.CreateObject("Core", &slot);
    core.SetLocalScale({0.3f, 0.3f, 1});
    auto& coreSprite = core.AddComponent<SpriteRenderer>();
    coreSprite.sortingOrder = 2;
    coreSprite.color = Color::White().WithAlpha(0.9f);
    SceneObject& eye = scene.CreateObject("Eye", &core);
    eye.SetLocalScale({0.45f, 0.45f, 1});
    eye.SetLocalEulerAngles({0, 0, 45});
    eye.AddComponent<SpriteRenderer>(nullptr, p.paper).sortingOrder = 3;
    auto& anim = slot.AddComponent<Animator>(pickupController);
    anim.SetEnabled(false);
    auto& pickup = slot.AddComponent<PowerObject>();
    pickup.colorArray = w.pickupColors;
    slot.SetActive(false);
  }
  gm.powerCatchProjectile = ProjectileTemplate(content, 5);
  gm.kunaiFXObj = ProjectileTemplate(content, 1);
  gm.shurikenFXObj = ProjectileTemplate(content, 2);
  gm.bombFXObj = ProjectileTemplate(content, 3);
  gm.lightningFXObj = ProjectileTemplate(content, 4);
  gm.shieldBreakFX = ProjectileTemplate(content, 6);
  gm.smokeSpinFXObj = EffectTemplate(content, "SmokeSpin", EffectKind::Burst, p.ink.WithAlpha(0.75f), 1.6f);

  // Aiming: an indigo frame around the screen, and gold marks on the four swipe directions with
  // a word of what to do.
  SceneObject& aim = Overlay(scene, "Power Aim", 5);
  for (int side = 0; side < 4; ++side) {
    const Vec2 anchor[4] = {{0.5f, 1}, {0.5f, 0}, {0, 0.5f}, {1, 0.5f}};
    const Vec2 size[4] = {{1080, 70}, {1080, 70}, {70, 1920}, {70, 1920}};
    const Vec2 inset[4] = {{0, -35}, {0, 35}, {35, 0}, {-35, 0}};
    UiImage(scene, "Edge", aim, p.indigo.WithAlpha(0.45f), anchor[side], inset[side], size[side]);
  }
  aim.SetActive(false);
  gm.powerFX = &aim;
  SceneObject& glowMarks = Overlay(scene, "Power Directions", 6);
  for (int dir = 1; dir <= 4; ++dir) {
    const float sx = dir == 1 || dir == 2 ? 1.0f : -1.0f;
    const float sy = dir == 1 || dir == 4 ? 1.0f : -1.0f;
    UiImage(scene, "Halo", glowMarks, p.gold.WithAlpha(0.35f), {0.5f, 0.5f}, {sx * 330, sy * 330}, {120, 120}, 45);
    UiImage(scene, "Mark", glowMarks, p.gold, {0.5f, 0.5f}, {sx * 330, sy * 330}, {58, 58}, 45);
  }
  ui::TextLabel& caption = UiText(scene, "Caption", glowMarks, w.aimCaption, p.paper, 64, {0.5f, 0.5f}, {0, -620}, {900, 100});
  caption.outlineColor = p.ink;
  caption.outlineWidth = 4;
  glowMarks.SetActive(false);
  gm.dirBtnGlowObj = &glowMarks;

  // At the samurai: the shockwave ring on the ground and the burst of a shield.
  SceneObject& wave = scene.CreateObject("Power Shockwave");
  wave.SetEulerAngles({90, 0, 0});
  wave.SetLocalScale({3, 3, 1});
  wave.AddComponent<SpriteRenderer>(Glow(), p.paper.WithAlpha(0)).sortingOrder = 5;
  gm.powerShockwave = &wave.AddComponent<OneTimeFX>();
  SceneObject& burst = scene.CreateObject("Shield Burst");
  burst.SetPosition({0, 1.3f, 0});
  burst.SetEulerAngles(facing);
  Piece(scene, burst, "Ring", Mesh::Prism(16, 1.0f, 0.02f), p.indigo.WithAlpha(0.45f), {}, {90, 0, 0});
  for (int i = 0; i < 8; ++i)
    Piece(scene, burst, ("S" + std::to_string(i)).c_str(), Mesh::Octahedron({0.35f, 0.35f, 0.06f}), i % 2 ? p.paper : p.indigo);
  auto& burstAnim = burst.AddComponent<Animator>(c.animation.FindController("ShieldBurst"));
  burstAnim.SetUpdateMode(AnimatorUpdateMode::Unscaled);  // it plays while the break holds time still
  burst.SetActive(false);
  gm.shieldBreakFXStart = &burst;

  // The bubble: what the samurai says as its shield breaks, over its head.
  const std::string bubbleText = w.shieldBubble;
  gm.shieldbreak_bubble = Template{"ShieldBubble", [content, bubbleText](SceneObject& root) {
    Scene& s = root.OwnerScene();
    const content::Palette& pal = content->battle.palette;
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Canvas>().sortOrder = 25;
    SceneObject& bubble = s.CreateObject("Bubble", &root);
    bubble.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {0, 330}, {460, 130});
    bubble.AddComponent<ui::Image>().color = pal.paper;
    UiImage(s, "Tail", bubble, pal.paper, {0.5f, 0}, {-40, -10}, {40, 40}, 45);
    UiText(s, "Words", bubble, bubbleText, pal.ink, 64, {0.5f, 0.5f}, {0, 0}, {440, 120});
    root.AddComponent<OneTimeFX>();
    auto& anim = root.AddComponent<Animator>(content->animation.FindController("ShieldBubble"));
    anim.SetUpdateMode(AnimatorUpdateMode::Unscaled);
  }};
}

}  // namespace iaido::scenes
