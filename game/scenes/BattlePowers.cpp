/*
 * Builds what the samurai's powers need on screen and in the world: the meter and shield icons,
 * the power button, the pickup slots, the projectile templates, the aiming frame and the shield
 * effects. BuildBattlePowers creates the standing objects once and stores them in the game
 * manager, while shots and the shield's bubble are stored as templates that build a fresh copy
 * when used. ProjectileTemplate and BuildPowerHead share one numbering of the kinds, 1 to 6, which
 * has to stay the same in both. The templates hold the battle content by shared pointer, so they
 * can still build after this setup has returned.
 */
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
#include "engine/ui/UiBuilder.h"
#include "game/battle/GameManager.h"
#include "game/player/OneTimeFX.h"
#include "game/player/PlayerObjectControl.h"
#include "game/player/PowerButton.h"
#include "game/player/PowerObject.h"
#include "game/player/RangedProjectileScript.h"
#include "game/scenes/BattleArt.h"

namespace iaido::scenes {

namespace {

// Adds one single-coloured mesh under `parent`, placed and turned in the parent's space. It is
// unlit so the palette colour shows unchanged, and both sides are drawn so a flat piece doesn't
// vanish when it turns its back to the camera.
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

// A pixel-grid icon: each letter a palette colour, '.' clear; drawn with hard pixel edges.
SpritePtr IconSprite(const std::vector<std::string>& rows, const content::Palette& p) {
  // The first row sets the width. Every other row must be at least that long, because each is read
  // up to that column; anything beyond it is ignored. An empty grid gives a width and height of 0.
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
        // Any letter not listed above stays clear, just like '.'.
        default: break;
      }
      // Texture rows run bottom to top; the grid is written top to bottom.
      const size_t at = static_cast<size_t>(((h - 1 - y) * w + x) * 4);
      // Adding 0.5 rounds to the nearest byte where a plain cast would cut down: 0.5 becomes 128
      // and 1.0 stays 255. Colour parts must lie within 0 to 1. As an example of the flipped rows,
      // the top left cell of a 16 by 16 grid is written at byte (15 * 16 + 0) * 4 = 960.
      rgba[at + 0] = static_cast<uint8_t>(c.r * 255.0f + 0.5f);
      rgba[at + 1] = static_cast<uint8_t>(c.g * 255.0f + 0.5f);
      rgba[at + 2] = static_cast<uint8_t>(c.b * 255.0f + 0.5f);
      rgba[at + 3] = static_cast<uint8_t>(c.a * 255.0f + 0.5f);
    }
  }
  return MakeSprite(MakeTexture(w, h, std::move(rgba), false), static_cast<float>(w));
}

// Made on the first call and then shared by the pickup slots and the shockwave, so the disc
// texture is painted once.
const SpritePtr& Glow() {
  static const SpritePtr glow = MakeSprite(MakeSoftDiscTexture(64, 0.8f), 64.0f, "PowerGlow");
  return glow;
}

// World direction of a lane from the samurai (as the battle part lays the lanes out).
Vec3 LaneDirection(int lane) {
  // Yaw in degrees for each lane, so `lane` must be 0 to 3. Lane 3 is straight forward and lane 1
  // straight back. The order has to match the battle's own lanes, or a pickup would float in the
  // wrong one.
  const float yaw[4] = {90, 180, -90, 0};
  return Quat::Euler(0, yaw[lane], 0) * Vec3::Forward();
}

}  // namespace

// Adds the pieces of one power's head directly under `head`, centred on its origin, so the caller
// decides where it sits and what moves it. Kinds without a shape of their own fall through to the
// diamond and don't fail.
void BuildPowerHead(Scene& scene, SceneObject& head, int kind, const content::Palette& p) {
  const Color steel = Color::Hex(0xcfd3da);
  switch (kind) {
    case 1:  // kunai, pointing along +x (the way it flies)
      Piece(scene, head, "Blade", Mesh::Octahedron({0.7f, 0.16f, 0.04f}), steel, {0.15f, 0, 0});
      Piece(scene, head, "Grip", Mesh::Box({0.3f, 0.07f, 0.05f}), p.ink, {-0.32f, 0, 0});
      Piece(scene, head, "Ring", Mesh::Box({0.06f, 0.14f, 0.06f}), p.vermilion, {-0.5f, 0, 0});
      break;
    case 2:  // shuriken: four points around a paper eye
      for (int i = 0; i < 4; ++i)
        Piece(scene, head, "Point", Mesh::Octahedron({0.75f, 0.18f, 0.04f}), p.ink, {},
              {0, 0, 45.0f * static_cast<float>(i)});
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
      // Only kind 5 is gold. The shield's beam, and any number outside the list, gets the paper
      // colour.
      Piece(scene, head, "Diamond", Mesh::Octahedron({0.5f, 0.5f, 0.05f}), kind == 5 ? p.gold : p.paper);
      break;
  }
}

Template ProjectileTemplate(std::shared_ptr<const content::BattleContent> content, int kind) {
  static const char* const kControllers[] = {"FX_Kunai",     "FX_Shuriken", "FX_Bomb",
                                             "FX_Lightning", "FX_Pickup",   "FX_ShieldBeam"};
  // Kinds count from 1 and the table from 0, so kind 4 reads entry 3, "FX_Lightning". A kind
  // outside 1 to 6 is treated as 5: kind 9 reads entry 4, "FX_Pickup".
  const char* controller = kControllers[(kind >= 1 && kind <= 6 ? kind : 5) - 1];
  return Template{
      controller, [content, kind, controller](SceneObject& root) {
        // This runs once for every copy made from the template, perhaps long after
        // ProjectileTemplate has returned. The content is therefore captured by shared pointer,
        // and the controller name points into a static table.
        Scene& scene = root.OwnerScene();
        const content::Palette& p = content->battle.palette;
        auto& fx = root.AddComponent<RangedProjectileScript>();
        SceneObject& start = scene.CreateObject("Start", &root);
        SceneObject& end = scene.CreateObject("End", &root);
        SceneObject& connector = scene.CreateObject("Connector", &root);
        // The script gets the two ends and the connector between them. The trail hangs under the
        // connector and the head under one of the ends, so moving or stretching those three
        // carries the visible pieces along.
        fx.startPoint = &start;
        fx.endPoint = &end;
        fx.connector = &connector;
        // The trail grows from the start end (local +10) toward the end (local -10).
        SceneObject& trail = scene.CreateObject("Trail", &connector);
        // The trail's origin sits on the start end, and its pieces lie on the negative side of it.
        // Scaling the trail along x therefore lengthens it away from the start and leaves that end
        // fixed.
        trail.SetLocalPosition({10, 0, 0});
        // Colours and widths both follow the order of the kinds, so a new kind needs an entry in
        // each, as well as in the controller table.
        const Color trailColors[6] = {p.ink.WithAlpha(0.55f), p.ink.WithAlpha(0.5f),   p.ink.WithAlpha(0.6f), p.gold,
                                      p.gold.WithAlpha(0.8f), p.indigo.WithAlpha(0.7f)};
        const float widths[6] = {0.12f, 0.14f, 0.12f, 0.3f, 0.26f, 0.6f};
        const int k = (kind >= 1 && kind <= 6 ? kind : 5) - 1;
        // The six segments are 3.5 long and set 3.3 apart, so neighbours overlap a little and the
        // bolt shows no gaps. Their centres run from -1.7 to -18.2, which covers nearly the same
        // 20 units as the straight bar.
        if (kind == 4) {
          // A zigzag bolt: segments leaning left and right down its length.
          for (int i = 0; i < 6; ++i)
            Piece(scene, trail, "Bolt", Mesh::Box({3.5f, widths[k], 0.02f}), trailColors[k],
                  {-1.7f - 3.3f * static_cast<float>(i), (i % 2 ? 0.18f : -0.18f), 0}, {0, 0, i % 2 ? 6.0f : -6.0f});
          // The shift of 0.01 in depth keeps the core's faces off the plane of the bolt's, where
          // two surfaces at equal depth would flicker.
          Piece(scene, trail, "Core", Mesh::Box({20, 0.12f, 0.02f}), p.paper, {-10, 0, 0.01f});
        } else {
          // A bar 20 long centred on -10 spans 0 to -20 under the trail, which is +10 to -10 under
          // the connector: its full length.
          Piece(scene, trail, "Bar", Mesh::Box({20, widths[k], 0.02f}), trailColors[k], {-10, 0, 0});
          if (kind == 6) Piece(scene, trail, "Core", Mesh::Box({20, 0.25f, 0.02f}), p.paper, {-10, 0, 0.01f});
        }
        // Lightning has its flash at the start end. The other kinds carry their head at the end
        // point.
        SceneObject& head = scene.CreateObject("Head", kind == 4 ? &start : &end);
        BuildPowerHead(scene, head, kind, p);
        // Only the bomb has a burst. Eight shards stand 45 degrees apart on a circle of radius
        // 0.55, in alternating colours: shard 2 is turned 90 degrees and sits at (0, 0.55).
        if (kind == 3) {
          SceneObject& burst = scene.CreateObject("Burst", &end);
          for (int i = 0; i < 8; ++i) {
            const float a = 45.0f * static_cast<float>(i);
            const Vec3 out = Quat::Euler(0, 0, a) * Vec3{0.55f, 0, 0};
            Piece(scene, burst, "Shard", Mesh::Box({0.22f, 0.22f, 0.05f}), i % 2 ? p.gold : p.vermilion, out,
                  {0, 0, a});
          }
          Piece(scene, burst, "Fire", Mesh::Sphere(10, 6, 0.7f), p.vermilion.WithAlpha(0.8f));
          // Built hidden, so the explosion isn't seen while the bomb is still on its way.
          burst.SetActive(false);
        }
        // Real time: the hit's slow motion that every power kill brings must not hold the shot.
        root.AddComponent<Animator>(content->animation.FindController(controller))
            .SetUpdateMode(AnimatorUpdateMode::Unscaled);
      }};
}

// Expects the battle's UI panel and, for the power button, an object already stored in the
// manager. The order inside matters where one piece is the parent of another or where a list is
// filled by index.
void BuildBattlePowers(Scene& scene, std::shared_ptr<const content::BattleContent> content, GameManager& gm,
                       SceneObject& panel) {
  const content::BattleContent& c = *content;
  const content::Palette& p = c.battle.palette;
  const content::PowersDef& w = c.battle.powers;
  // The pickup slots and the shield burst take this rotation, so their flat art is seen face on.
  const Vec3 facing = c.battle.cameraEuler;  // world pieces that face the camera

  const content::Layout& layout = c.layout;
  const ui::UiBuilder hud(scene, panel);

  // The meter along the bottom of the screen, the shield icons above its left end.
  SceneObject& meter = hud.Rect("Power Meter").Place(layout["battleUi/powerMeter"]);
  const ui::UiBuilder inMeter(scene, meter);
  inMeter.Box("Frame").Place(layout["battleUi/powerMeterFrame"]).Color(p.ink.WithAlpha(0.75f));
  inMeter.Box("Track").Stretch().Color(p.paper.WithAlpha(0.9f));
  ui::Image& fill = *inMeter.Box("Fill").Stretch().Color(w.meterColor).Picture();
  // A filled image is uncovered by its amount and not resized, so progress is one number from 0 to
  // 1. It starts at 0, an empty meter.
  fill.type = ui::ImageType::Filled;
  fill.fillMethod = ui::FillMethod::Horizontal;
  fill.fillAmount = 0;
  gm.powerupMeter = &fill;
  // The same colour as the fill, kept apart so it can be restored after the meter has shown
  // another one.
  gm.powerupMeterRestColor = w.meterColor;
  SceneObject& shields = inMeter.Rect("Shields").Place(layout["battleUi/shieldIcons"]);
  const ui::Placement& iconPlace = layout["battleUi/shieldIcon"];
  // With an icon 40 wide the step is 56, so the third icon stands 112 to the right of the first.
  const float iconStep = iconPlace.size.x + 16;  // a row of icons, each one step right of the last
  for (int i = 0; i < w.shieldIcons; ++i) {
    ui::UiElement icon = inMeter.In(shields).Rect("Shield " + std::to_string(i)).Place(iconPlace);
    // Every icon is placed from the same layout entry, then moved along the row. Without this they
    // would all lie on top of each other.
    icon.At(iconPlace.position.x + iconStep * static_cast<float>(i), iconPlace.position.y);
    // The three squares are turned one by one and the icon's own object is not, so the icon keeps
    // an upright rectangle for its place in the row.
    const ui::UiBuilder inIcon(scene, icon);
    // A diamond: squares turned a quarter of a right angle.
    for (SceneObject* part :
         {&inIcon.Box("Edge").Place(layout["battleUi/shieldIconEdge"]).Color(p.ink).Object(),
          &inIcon.Box("Face").Place(layout["battleUi/shieldIconFace"]).Color(p.indigo).Object(),
          &inIcon.Box("Shine").Place(layout["battleUi/shieldIconShine"]).Color(p.paper.WithAlpha(0.85f)).Object()})
      part->SetLocalEulerAngles({0, 0, 45});
    // Icons start hidden and are stored from left to right, so an index in shieldObj is also the
    // position in the row.
    icon.Hidden();
    gm.shieldObj.push_back(&icon.Object());
  }
  // Beside the last icon: how many shields there are beyond the icons.
  ui::UiElement beyond = inMeter.In(shields).Text("ShieldCount").Place(layout["battleUi/shieldCount"]).Color(p.ink);
  // The label takes the first free place after the row: with three icons and a step of 56 it moves
  // 168 to the right. Its height comes from the icons, so only the x of its own layout position
  // counts.
  beyond.At(layout["battleUi/shieldCount"].position.x + iconStep * static_cast<float>(w.shieldIcons),
            iconPlace.position.y);
  ui::TextLabel& beyondLabel = *beyond.Label();
  gm.shieldCountText = &beyondLabel;

  // The power button: the press punches it, then fires the power; its first child is the icon.
  if (SceneObject* buttonObject = gm.powerButtonObject) {
    buttonObject->SetName("ExecuteActivePower");
    // The image is optional; a button object without one keeps its look and still gets its
    // handlers.
    if (auto* face = buttonObject->GetComponent<ui::Image>()) face->color = p.paper;
    hud.In(*buttonObject).Box("Icon").Place(layout["battleUi/powerIcon"]).Color(Color::White());
    auto& button = buttonObject->AddComponent<ui::Button>();
    auto& power = buttonObject->AddComponent<PowerButton>();
    // One sprite for each icon grid in the content, in the same order, so an index in this array
    // is the grid's index.
    for (const auto& icon : w.icons) power.buttonVisualsArray.push_back(IconSprite(icon, p));
    gm.powerButton = &power;
    PowerButton* powerPtr = &power;
    GameManager* gmPtr = &gm;
    // Two separate handlers, the button's own reaction added ahead of the manager's. Each captures
    // a plain pointer, so the button component and the manager must outlive the clicks.
    button.AddClickHandler([powerPtr] { powerPtr->ButtonPress(); });
    button.AddClickHandler([gmPtr] { gmPtr->ExecuteActivePower(); });
  }

  // The pickup slots, one in each lane between the samurai and where its enemies stop.
  SceneObject& slots = scene.CreateObject("Pickups");
  gm.powerObj = &slots;
  // Looked up once and shared by the four slots, each of which has an animator of its own.
  auto pickupController = c.animation.FindController("PowerPickup");
  for (int lane = 0; lane < 4; ++lane) {
    SceneObject& slot = scene.CreateObject("Pickup " + std::to_string(lane), &slots);
    // Each slot stands 2.4 units out from the world origin along its lane and 1.4 above the
    // ground.
    slot.SetPosition(LaneDirection(lane) * 2.4f + Vec3{0, 1.4f, 0});
    // All four take the camera's rotation and not their lane's, so each looks the same to the
    // player.
    slot.SetEulerAngles(facing);
    auto& glow = slot.AddComponent<SpriteRenderer>(Glow(), Color::White().WithAlpha(0.7f));
    glow.sizeUnits = {1.3f, 1.3f};
    SceneObject& gem = scene.CreateObject("Gem", &slot);
    gem.SetLocalScale({0.62f, 0.62f, 1});
    gem.SetLocalEulerAngles({0, 0, 45});
    // Explicit orders stack the flat sprites: gem 1, core 2 and eye 3, with the glow left at its
    // default. They share one plane, so depth alone could not decide which is in front.
    gem.AddComponent<SpriteRenderer>().sortingOrder = 1;
    SceneObject& core = scene.CreateObject("Core", &slot);
    core.SetLocalScale({0.3f, 0.3f, 1});
    auto& coreSprite = core.AddComponent<SpriteRenderer>();
    coreSprite.sortingOrder = 2;
    coreSprite.color = Color::White().WithAlpha(0.9f);
    SceneObject& eye = scene.CreateObject("Eye", &core);
    // The eye is a child of the core, so the scales multiply: 0.45 of 0.3 makes it 0.135 of the
    // slot's size.
    eye.SetLocalScale({0.45f, 0.45f, 1});
    eye.SetLocalEulerAngles({0, 0, 45});
    eye.AddComponent<SpriteRenderer>(nullptr, p.paper).sortingOrder = 3;
    auto& anim = slot.AddComponent<Animator>(pickupController);
    // The animator is off and the slot inactive, so activating the slot alone doesn't start its
    // clip; the animator has to be enabled as well.
    anim.SetEnabled(false);
    auto& pickup = slot.AddComponent<PowerObject>();
    pickup.colorArray = w.pickupColors;
    slot.SetActive(false);
  }
  // The numbers are the kinds ProjectileTemplate knows. A swapped number would still build, but
  // with the wrong shape, trail and clip.
  gm.powerCatchProjectile = ProjectileTemplate(content, 5);
  gm.kunaiFXObj = ProjectileTemplate(content, 1);
  gm.shurikenFXObj = ProjectileTemplate(content, 2);
  gm.bombFXObj = ProjectileTemplate(content, 3);
  gm.lightningFXObj = ProjectileTemplate(content, 4);
  gm.shieldBreakFX = ProjectileTemplate(content, 6);
  gm.smokeSpinFXObj = EffectTemplate(content, "SmokeSpin", EffectKind::Burst, p.ink.WithAlpha(0.75f), 1.6f);

  // Aiming: an indigo frame around the screen, and gold marks on the four swipe directions with
  // a word of what to do.
  SceneObject& aim = ui::UiBuilder::Canvas(scene, "Power Aim", 5);
  const ui::UiBuilder inAim(scene, aim);
  for (const char* edge : {"powerUi/edgeTop", "powerUi/edgeBottom", "powerUi/edgeLeft", "powerUi/edgeRight"})
    inAim.Box("Edge").Place(layout[edge]).Color(p.indigo.WithAlpha(0.45f));
  aim.SetActive(false);
  gm.powerFX = &aim;
  SceneObject& marks = ui::UiBuilder::Canvas(scene, "Power Directions", 6);
  const ui::UiBuilder inMarks(scene, marks);
  // Directions go clockwise from the upper right. If the layout places the mark at (100, 80),
  // direction 2 is (100, -80), 3 is (-100, -80) and 4 is (-100, 80).
  for (int dir = 1; dir <= 4; ++dir) {
    // The layout places the up-right mark; the other three mirror it.
    const Vec2 mirror{dir == 1 || dir == 2 ? 1.0f : -1.0f, dir == 1 || dir == 4 ? 1.0f : -1.0f};
    // The halo is made before the mark, so the wide pale square lies behind the bright one.
    for (const char* part : {"powerUi/directionHalo", "powerUi/directionMark"}) {
      const ui::Placement& at = layout[part];
      // Comparing with a std::string compares the text. Two plain character pointers would compare
      // addresses, which need not match for equal literals.
      const bool halo = part == std::string("powerUi/directionHalo");
      ui::UiElement mark = inMarks.Box(halo ? "Halo" : "Mark").Place(at).Color(halo ? p.gold.WithAlpha(0.35f) : p.gold);
      mark.At(at.position.x * mirror.x, at.position.y * mirror.y);
      mark.Object().SetLocalEulerAngles({0, 0, 45});
    }
  }
  inMarks.Text("Caption").Place(layout["powerUi/caption"]).Says(w.aimCaption).Color(p.paper).Outline(p.ink, 4);
  marks.SetActive(false);
  gm.dirBtnGlowObj = &marks;

  // At the samurai: the shockwave ring on the ground and the burst of a shield.
  SceneObject& wave = scene.CreateObject("Power Shockwave");
  // A quarter turn about x lays the upright sprite flat on the ground.
  wave.SetEulerAngles({90, 0, 0});
  wave.SetLocalScale({3, 3, 1});
  // Fully transparent at the start, because this object stays active and would otherwise show as a
  // disc from the first frame.
  wave.AddComponent<SpriteRenderer>(Glow(), p.paper.WithAlpha(0)).sortingOrder = 5;
  gm.powerShockwave = &wave.AddComponent<OneTimeFX>();
  SceneObject& burst = scene.CreateObject("Shield Burst");
  burst.SetPosition({0, 1.3f, 0});
  burst.SetEulerAngles(facing);
  Piece(scene, burst, "Ring", Mesh::Prism(16, 1.0f, 0.02f), p.indigo.WithAlpha(0.45f), {}, {90, 0, 0});
  // The eight shards all start at the centre with no turn, unlike the bomb's, which are built in
  // their circle. Each has its own name, S0 to S7, so they can be told apart.
  for (int i = 0; i < 8; ++i)
    Piece(scene, burst, ("S" + std::to_string(i)).c_str(), Mesh::Octahedron({0.35f, 0.35f, 0.06f}),
          i % 2 ? p.paper : p.indigo);
  auto& burstAnim = burst.AddComponent<Animator>(c.animation.FindController("ShieldBurst"));
  burstAnim.SetUpdateMode(AnimatorUpdateMode::Unscaled);  // it plays while the break holds time still
  // Kept inactive until a shield breaks. It is one standing object that is shown again each time,
  // not a template.
  burst.SetActive(false);
  gm.shieldBreakFXStart = &burst;

  // The bubble: what the samurai says as its shield breaks, over its head.
  const std::string bubbleText = w.shieldBubble;
  gm.shieldbreak_bubble = Template{
      "ShieldBubble", [content, bubbleText](SceneObject& root) {
        // The text is captured as its own copy and the palette and layout are read again through
        // the content, so nothing here refers to the local variables of BuildBattlePowers.
        Scene& s = root.OwnerScene();
        const content::Palette& pal = content->battle.palette;
        const content::Layout& at = content->layout;
        // The template's root already exists, so the canvas parts are added to it by hand;
        // UiBuilder::Canvas would create a second object.
        root.AddComponent<ui::RectTransform>();
        root.AddComponent<ui::Canvas>().sortOrder = 25;
        SceneObject& bubble = ui::UiBuilder(s, root).Box("Bubble").Place(at["powerUi/bubble"]).Color(pal.paper);
        const ui::UiBuilder inBubble(s, bubble);
        // The tail is a square on its corner in the bubble's own colour, so the two read as one
        // shape with a point.
        inBubble.Box("Tail").Place(at["powerUi/bubbleTail"]).Color(pal.paper).Object().SetLocalEulerAngles({0, 0, 45});
        inBubble.Text("Words").Place(at["powerUi/bubbleWords"]).Says(bubbleText).Color(pal.ink);
        root.AddComponent<OneTimeFX>();
        auto& anim = root.AddComponent<Animator>(content->animation.FindController("ShieldBubble"));
        // Unscaled time lets the words play at normal speed while the shield's break holds the
        // battle still.
        anim.SetUpdateMode(AnimatorUpdateMode::Unscaled);
      }};
}

}  // namespace iaido::scenes
