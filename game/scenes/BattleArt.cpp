/*
 * Builds the battle's visible objects out of simple unlit shapes, figure parts and soft shadows,
 * with colours, sizes and animation controllers taken from the battle content. The Build functions
 * create objects in a scene at once and hand back pointers or references into it, while the
 * functions returning a Template only capture what they need and build when the template is run on
 * a root object. EnemyTemplateFor joins nearly all the pieces: it builds one enemy and stores its
 * figure parts, markers, indicators, shadow and effects in the EnemyRoughScript that drives them.
 * Parts that are shown only at certain moments are built up front and left inactive.
 */
#include "game/scenes/BattleArt.h"

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/AttackIndicatorScript.h"
#include "game/battle/EnemyRoughScript.h"
#include "game/battle/FX_Script.h"
#include "game/scenes/FigureBuilder.h"

namespace iaido::scenes {

namespace {

// The shape's mesh is shared by every copy of the template that draws it.
MeshRenderer& Shape(Scene& scene, SceneObject& parent, const char* name, const MeshPartDef& shape, Color color,
                    Vec3 pos = {}, Vec3 euler = {}, bool lit = true) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.SetLocalPosition(pos);
  o.SetLocalEulerAngles(euler);
  // The colour belongs to this renderer and not to the shared mesh, so two shapes of the same size
  // can differ in colour without a second mesh.
  auto& r = o.AddComponent<MeshRenderer>(SharedMesh(shape), std::vector<Color>{color});
  r.lit = lit;
  return r;
}

// Made on the first call and kept for the whole process. A 64-pixel disc at 64 pixels to the unit
// is one unit wide, which lets BuildShadow use a diameter directly as its scale.
const SpritePtr& SoftDisc() {
  static const SpritePtr disc = MakeSprite(MakeSoftDiscTexture(64, 0.6f), 64.0f, "SoftDisc");
  return disc;
}

// The four looks of the state marker: each state has its own shape and its own colour, so it
// reads without colour too: a diamond while approaching, a falling triangle in the swing
// window, a four-point star in the perfect window, a cross for the aggro taunt.
void BuildMarker(Scene& scene, SceneObject& marker, const content::Palette& p) {
  SceneObject& approach = scene.CreateObject("Approach", &marker);
  Shape(scene, approach, "Diamond", MeshPartDef::Octahedron({0.26f, 0.36f, 0.26f}), p.indigo, {}, {}, false);
  SceneObject& swing = scene.CreateObject("Swing", &marker);
  // The half turn about x points the cone downward; three sides make it read as a triangle.
  Shape(scene, swing, "Triangle", MeshPartDef::Cone(3, 0.5f, 0.42f), p.gold, {}, {180, 0, 0}, false);
  SceneObject& perfect = scene.CreateObject("Perfect", &marker);
  Shape(scene, perfect, "StarA", MeshPartDef::Box({0.7f, 0.14f, 0.14f}), p.vermilion, {}, {}, false);
  Shape(scene, perfect, "StarB", MeshPartDef::Box({0.14f, 0.7f, 0.14f}), p.vermilion, {}, {}, false);
  Shape(scene, perfect, "Core", MeshPartDef::Octahedron({0.32f, 0.32f, 0.32f}), p.gold, {}, {}, false);
  SceneObject& aggro = scene.CreateObject("Aggro", &marker);
  Shape(scene, aggro, "CrossA", MeshPartDef::Box({0.6f, 0.13f, 0.13f}), p.ink, {}, {0, 0, 45}, false);
  Shape(scene, aggro, "CrossB", MeshPartDef::Box({0.6f, 0.13f, 0.13f}), p.ink, {}, {0, 0, -45}, false);
  // Leaves child 0, Approach, as the look shown first and hides children 1 to 3. This counts on
  // the creation order above and on the marker having no children beforehand; a fifth look would
  // need the bound raised.
  for (int i = 1; i < 4; ++i) marker.Child(i)->SetActive(false);
}

void BuildConfirmations(Scene& scene, SceneObject& confirm, const content::BattleContent& c) {
  const content::Palette& p = c.battle.palette;
  auto controller = c.animation.FindController("HitConfirm");
  // A swing kill's ink cross reads apart from a perfect kill's gold one, both against the ground.
  const Color colors[3] = {p.ink, p.gold, p.vermilion};
  const char* names[3] = {"SwingHit", "PerfectHit", "EnemyHit"};
  // The index ties a name to its colour, so both arrays must keep the same order: 0 is SwingHit in
  // ink, 1 PerfectHit in gold, 2 EnemyHit in vermilion.
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = scene.CreateObject(names[i], &confirm);
    o.AddComponent<Animator>(controller);
    // Despite the names, the two shapes are straight bars tilted 20 degrees either way, which
    // together make a flat cross.
    Shape(scene, o, "RingA", MeshPartDef::Box({1.2f, 0.09f, 0.06f}), colors[i], {}, {0, 0, 20}, false);
    Shape(scene, o, "RingB", MeshPartDef::Box({1.2f, 0.09f, 0.06f}), colors[i], {}, {0, 0, -20}, false);
    o.SetActive(false);
  }
}

// Makes one indicator and stores its script in `out`. The scene object owns the script, so the
// pointer is good only while that object lives.
void BuildIndicator(Scene& scene, SceneObject& parent, const char* name, const content::BattleContent& c,
                    const content::EnemyDef& def, AttackIndicatorScript*& out) {
  SceneObject& o = scene.CreateObject(name, &parent);
  // The lift is in the parent's units, so under an enemy's figure it grows with the figure's
  // scale.
  o.SetLocalPosition({0, 0.03f, 0});
  o.AddComponent<Animator>(c.animation.FindController("AttackIndicator"));
  auto& ind = o.AddComponent<AttackIndicatorScript>();
  ind.ts = def.indicatorTs;
  ind.tp = def.indicatorTp;
  SceneObject& ring = scene.CreateObject("Ring", &o);
  Shape(scene, ring, "Edge", MeshPartDef::Prism(12, 1.0f, 0.02f), c.battle.palette.gold.WithAlpha(0.55f), {}, {},
        false);
  // Only the ring is hidden. The object above it stays active, so its animator and script are
  // there to bring the ring up.
  ring.SetActive(false);
  out = &ind;
}

}  // namespace

// The returned script sits on the child "Play", not on the root that is placed under `parent`. The
// effect comes back at rest, with its root inactive and its animator disabled.
FX_Script& BuildEffect(Scene& scene, SceneObject* parent, const content::BattleContent& content, const char* name,
                       EffectKind kind, Color color, float size) {
  SceneObject& root = scene.CreateObject(name, parent);
  SceneObject& play = scene.CreateObject("Play", &root);
  auto& anim = play.AddComponent<Animator>(
      content.animation.FindController(kind == EffectKind::Burst ? "FX_Burst" : "FX_Slash"));
  // Disabled separately from the root, so that activating the root does not by itself run the
  // clip.
  anim.SetEnabled(false);
  auto& fx = play.AddComponent<FX_Script>();
  if (kind == EffectKind::Burst) {
    // Four cubes start at the same point, turned 0, 45, 90 and 135 degrees. Their edge is 0.16
    // times the size: 0.288 units for the blood effect's 1.8.
    for (int i = 0; i < 4; ++i)
      Shape(scene, play, ("P" + std::to_string(i)).c_str(),
            MeshPartDef::Box({0.16f * size, 0.16f * size, 0.16f * size}), color, {},
            {0, 0, 45.0f * static_cast<float>(i)}, false);
  } else {
    // A slash is a single thin bar set forward of the origin. At size 1.2 it is 1.32 long and lies
    // 0.48 ahead.
    Shape(scene, play, "P0", MeshPartDef::Box({1.1f * size, 0.05f * size, 0.05f * size}), color, {0, 0, 0.4f * size},
          {}, false);
  }
  // Done last, once the whole effect is assembled, so nothing shows until it is played.
  root.SetActive(false);
  return fx;
}

// The rig has no parent and stays active; only the streak and the blink below it are hidden. The
// result holds plain pointers into the scene, valid while the rig exists.
ThrowEffect BuildThrowEffect(Scene& scene, const content::BattleContent& content) {
  const content::Palette& p = content.battle.palette;
  SceneObject& rig = scene.CreateObject("Throw FX");
  ThrowEffect fx;
  // One animator on the rig sits above both the streak and the blink, so a single controller can
  // reach the two of them.
  fx.animator = &rig.AddComponent<Animator>(content.animation.FindController("ThrowFX"));
  // The streak points along its own +z, which the throw turns toward the target.
  fx.streak = &scene.CreateObject("Swoosh", &rig);
  // A node of its own between the streak and its shapes, so the shapes can be moved together
  // without touching the streak's direction.
  SceneObject& arc = scene.CreateObject("Arc", fx.streak);
  // Lifted off its point: the throw sinks it toward the ground as it plays.
  Shape(scene, arc, "Core", MeshPartDef::Box({0.16f, 0.16f, 2.2f}), p.vermilion, {0, 0.45f, 1.1f}, {}, false);
  // Each bar is centred at half its length, so both begin at the streak's origin: the core reaches
  // 2.2 along +z and the edge 1.5. The edge lies 0.13 above the core.
  Shape(scene, arc, "Edge", MeshPartDef::Box({0.34f, 0.05f, 1.5f}), p.gold, {0, 0.58f, 0.75f}, {}, false);
  fx.streak->SetActive(false);
  // The flash at the body as the weapon leaves the hand.
  fx.blink = &scene.CreateObject("Blink", &rig);
  // Four bars through one centre, 45 degrees apart, look like eight rays, each 0.55 long.
  SceneObject& ring = scene.CreateObject("Ring", fx.blink);
  for (int i = 0; i < 4; ++i)
    Shape(scene, ring, ("Ray" + std::to_string(i)).c_str(), MeshPartDef::Box({1.1f, 0.08f, 0.08f}), p.gold, {},
          {0, 0, 45.0f * static_cast<float>(i)}, false);
  fx.blink->SetActive(false);
  return fx;
}

// Wraps BuildEffect for effects that are spawned as separate copies. The captured shared pointer
// keeps the content alive for as long as the template exists, and a copy removes itself after
// playing.
Template EffectTemplate(std::shared_ptr<const content::BattleContent> content, const char* name, EffectKind kind,
                        Color color, float size) {
  return Template{name, [content, kind, color, size](SceneObject& root) {
                    FX_Script& fx = BuildEffect(root.OwnerScene(), &root, *content, "Effect", kind, color, size);
                    fx.destroyAfterPlay = true;
                  }};
}

// A paper bubble with an ink rim and a tail toward the samurai, turned to the camera, with a
// glyph of five brush strokes in vermilion: the same flat, unlit shapes as the state markers.
Template TauntBubbleTemplate(std::shared_ptr<const content::BattleContent> content) {
  return Template{
      "Taunt Bubble", [content](SceneObject& root) {
        Scene& scene = root.OwnerScene();
        const content::Palette& p = content->battle.palette;
        SceneObject& bubble = scene.CreateObject("Bubble", &root);
        // The bubble takes the camera's own angles, so its local z runs away from the viewer: a
        // larger z lies behind, a smaller one in front.
        bubble.SetLocalEulerAngles(content->battle.cameraEuler);
        bubble.SetLocalScale({0.2f, 0.2f, 0.2f});  // the clip pops it from here
        const Vec3 face{90, 0, 0};                 // a prism's axis turned to the camera
        // The rim is a slightly larger disc 0.03 behind the fill. Only its outer 0.12 shows, as an
        // outline; at the same depth the two faces would fight.
        Shape(scene, bubble, "Rim", MeshPartDef::Prism(16, 1.12f, 0.04f), p.ink, {0, 0, 0.03f}, face, false);
        Shape(scene, bubble, "Fill", MeshPartDef::Prism(16, 1.0f, 0.04f), p.paper, {}, face, false);
        Shape(scene, bubble, "Tail", MeshPartDef::Cone(3, 0.34f, 0.36f), p.paper, {-0.3f, -0.52f, 0}, {180, 0, -30},
              false);
        SceneObject& glyph = scene.CreateObject("Glyph", &bubble);
        // Brought 0.05 toward the camera, so the strokes stand clear of the fill's front face.
        glyph.SetLocalPosition({0, 0, -0.05f});
        const Vec3 thin{0.06f, 0.3f, 0.02f};
        Shape(scene, glyph, "Top", MeshPartDef::Box({0.5f, 0.06f, 0.02f}), p.vermilion, {0, 0.22f, 0}, {}, false);
        Shape(scene, glyph, "Stem", MeshPartDef::Box({0.06f, 0.56f, 0.02f}), p.vermilion, {}, {}, false);
        Shape(scene, glyph, "Bar", MeshPartDef::Box({0.34f, 0.06f, 0.02f}), p.vermilion, {0, 0.02f, 0}, {}, false);
        Shape(scene, glyph, "Left", MeshPartDef::Box(thin), p.vermilion, {-0.14f, -0.2f, 0}, {0, 0, -35}, false);
        Shape(scene, glyph, "Right", MeshPartDef::Box(thin), p.vermilion, {0.14f, -0.2f, 0}, {0, 0, 35}, false);
        // Unlike in BuildEffect, the animator is not disabled and the root is not hidden, so the
        // bubble needs no separate step to show it.
        root.AddComponent<Animator>(content->animation.FindController("TauntBubble"));
        root.AddComponent<FX_Script>().destroyAfterPlay = true;
      }};
}

// The quarter turn about x lays the upright sprite flat on the ground. Sorting order -10 draws it
// after the sky at -20 and before the petals at -5.
SceneObject& BuildShadow(Scene& scene, SceneObject& parent, float diameter, Color ink) {
  SceneObject& o = scene.CreateObject("Shadow", &parent);
  o.SetLocalEulerAngles({90, 0, 0});
  o.SetLocalScale({diameter, diameter, 1});
  auto& s = o.AddComponent<SpriteRenderer>(SoftDisc(), ink.WithAlpha(0.35f));
  s.sortingOrder = -10;
  return o;
}

Template EnemyTemplateFor(std::shared_ptr<const content::BattleContent> content, size_t templateIndex,
                          BattleSound* sound) {
  // An index out of range throws here, when the template is made, and not later when an enemy is
  // spawned.
  const content::EnemyDef& def = content->enemies.templates.at(templateIndex);
  // `def` is captured by reference and points into the content, so the captured shared pointer is
  // what keeps it valid; dropping that capture would leave it dangling. `sound` is a plain pointer
  // and must outlive the enemies built from this template.
  return Template{def.name, [content, &def, sound](SceneObject& root) {
                    Scene& scene = root.OwnerScene();
                    const content::BattleContent& c = *content;
                    const content::Palette& p = c.battle.palette;
                    SceneObject& self = scene.CreateObject("Enemy", &root);
                    self.AddComponent<Animator>(c.animation.FindController(def.controller));
                    auto& e = self.AddComponent<EnemyRoughScript>();
                    e.TakeKindAndTimings(def);
                    e.enemyVelocity = def.enemyVelocity;
                    e.shadowPosY = def.shadowPosY;
                    e.resetAnimName = def.resetAnimName;
                    e.resetAnimPercent = def.resetAnimPercent;
                    e.audioManager = sound;

                    // The body stands on its lane: Pivot turns to the lane, Figure (facing the centre) walks in.
                    SceneObject& pivot = scene.CreateObject("Pivot", &self);
                    // The two nodes keep the movements apart: the pivot carries the lane's
                    // direction, while the figure below it has its own half turn, its scale and
                    // the walk along the lane.
                    SceneObject& figure = scene.CreateObject("Figure", &pivot);
                    figure.SetLocalEulerAngles({0, 180, 0});
                    figure.SetLocalScale({def.look.scale, def.look.scale, def.look.scale});
                    std::vector<MeshPartDef> headgear;
                    // A headgear name the content does not have leaves the list empty, so the
                    // enemy is built bareheaded and no error is raised.
                    if (auto it = c.figure.headgear.find(def.look.headgear); it != c.figure.headgear.end())
                      headgear = it->second;
                    FigureParts parts = BuildFigure(scene, figure, c.figure, def.look, headgear, p.ink);
                    // Both indicators get the same timings from the definition. They hang under
                    // the figure, so they move and scale with it.
                    BuildIndicator(scene, figure, "IndicatorTop", c, def, e.attackIndTop);
                    BuildIndicator(scene, figure, "IndicatorBot", c, def, e.attackIndBot);
                    e.enemyObject = &pivot;
                    e.baseBone = parts.Part(c.figure.bodyPart);
                    // There is no separate head or wound point: both use the body part, so
                    // whatever is placed by them appears at the body.
                    e.headBone = e.baseBone;
                    e.bloodOrigin = e.baseBone;

                    // The marker, the hit confirmations and the shadow hang under the enemy itself
                    // and not under the pivot, so they do not turn or scale with the figure.
                    SceneObject& marker = scene.CreateObject("Marker", &self);
                    marker.SetPosition({0, 30, 0});  // out of sight until the first fixed step places it
                    BuildMarker(scene, marker, p);
                    e.stateIndicator = &marker;
                    SceneObject& confirm = scene.CreateObject("HitConfirm", &self);
                    BuildConfirmations(scene, confirm, c);
                    e.hitConfirmationAnimation = &confirm;
                    // Being outside the figure, the shadow does not inherit its scale, so the
                    // scale is multiplied in here: a figure at 1.2 gets a shadow 1.56 wide.
                    e.shadow = &BuildShadow(scene, self, 1.3f * def.look.scale, p.ink);

                    // Also kept on the enemy itself, so the blood is not carried along by the
                    // body's movement as the effects below are.
                    e.bloodsplatter = &BuildEffect(scene, &self, c, "FX_Blood", EffectKind::Burst, p.vermilion, 1.8f);
                    // Sparks, trails and the zap play where the body stands.
                    SceneObject* body = e.baseBone;
                    e.sparkFX = &BuildEffect(scene, body, c, "FX_Spark", EffectKind::Burst, p.gold, 0.7f);
                    // The offset is local to the body part, so it follows the body's turn and
                    // scale.
                    e.sparkFX->EffectObject().SetLocalPosition({0, 1.0f, 0.3f});
                    e.swingFX1 = &BuildEffect(scene, body, c, "FX_Swing1", EffectKind::Slash, p.ink, 1.0f);
                    e.swingFX1->EffectObject().SetLocalPosition({0, 0.4f, 0.5f});
                    e.swingFX2 = &BuildEffect(scene, body, c, "FX_Swing2", EffectKind::Slash, p.vermilion, 1.2f);
                    e.swingFX2->EffectObject().SetLocalPosition({0, 0.4f, 0.5f});
                    e.zapFX = &BuildEffect(scene, body, c, "FX_Zap", EffectKind::Burst, p.indigo, 1.2f);
                    // Nothing is built for these two yet. They are templates whose copies remove
                    // themselves after playing, whereas the effects above belong to the enemy and
                    // are not marked for removal.
                    e.blinkSmokeFX =
                        EffectTemplate(content, "BlinkSmoke", EffectKind::Burst, p.ink.WithAlpha(0.8f), 2.0f);
                    e.onetimeSparkFX = EffectTemplate(content, "PerfectSpark", EffectKind::Burst, p.gold, 1.6f);
                    // The body entry is the object baseBone points at, and the spark, swing and
                    // zap effects are its children, so deactivating it would take them out of
                    // sight too.
                    e.hideObj = {parts.Part(c.figure.weaponPart), parts.Part(c.figure.bodyPart)};
                  }};
}

}  // namespace iaido::scenes
