/*
 * Builds two places in the scene, a shrine gallery and a garden, along with the screen layers that
 * carry their buttons. BuildShrineViews reads their definition through ShrineViewsFrom, places
 * scenery and cameras under two roots that start inactive, and returns the pieces a caller needs
 * in ShrineViewParts. The shrine stands are not made there: buildStands holds that work until the
 * caller runs it, and fills the shrineBases lists of the gallery and garden managers. Two small
 * components then work frame by frame, one fitting the garden camera to the screen and one copying
 * each shrine's labels to its caption plate.
 */
#include "game/scenes/ShrineViews.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/scenes/ContentCache.h"
#include "game/scenes/ReplayScreens.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/ShrineArt.h"
#include "game/shrines/ShrineCollectionManagerScript.h"
#include "game/shrines/ShrineSetupScript.h"
#include "game/shrines/ZenGardenShrineManagerScript.h"

namespace iaido::scenes {

using Garden = ZenGardenShrineManagerScript;

namespace {

constexpr float kViewCameraDepth = 5;

// Adds exactly one direct child to parent, however many pieces the model has; the cloud loop
// relies on this to find what was placed. p.model must name a model in d, since the lookup is
// dereferenced at once.
void PlaceModel(Scene& scene, SceneObject& parent, const content::ShrineViewsDef& d, const content::PlacementDef& p,
                const std::string& name) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.SetLocalPosition(p.position);
  o.SetLocalEulerAngles({0, p.yaw, 0});
  o.SetLocalScale({p.scale, p.scale, p.scale});
  const auto& pieces = *d.Model(p.model);
  for (size_t k = 0; k < pieces.size(); ++k) {
    // A model of one piece puts its mesh on the placed object itself. One of three pieces gets
    // children Piece0 to Piece2, which follow the parent's position, yaw and scale.
    SceneObject& piece = pieces.size() == 1 ? o : scene.CreateObject("Piece" + std::to_string(k), &o);
    // A renderer is made per piece because colour and lighting differ between them: a glowing
    // piece is drawn unlit, so shading does not darken it.
    piece
        .AddComponent<MeshRenderer>(MakeMesh(Mesh::FromParts(pieces[k].shapes, p.model)),
                                    std::vector<Color>{pieces[k].color})
        .lit = !pieces[k].glow;
  }
}

// A camera on a rig at the view's origin, turned to the view's angle and pulled back along its
// forward axis; its local y moves the view up and down the screen.
SceneObject& ViewCamera(Scene& scene, SceneObject& root, const char* name, const content::ViewCameraDef& def, float y) {
  SceneObject& rig = scene.CreateObject(std::string(name) + "Rig", &root);
  rig.SetLocalEulerAngles(def.euler);
  SceneObject& camObject = scene.CreateObject(name, &rig);
  // The offset is in the rig's turned axes. With y at 0 the camera looks straight at the root's
  // origin whatever def.euler is; a distance of 20 and a y of 3 put it at (0, 3, -20) in rig
  // space.
  camObject.SetLocalPosition({0, y, -def.distance});
  auto& cam = camObject.AddComponent<Camera>();
  cam.orthographicSize = def.orthographicSize;
  cam.backgroundColor = def.background;
  cam.depth = kViewCameraDepth;
  return camObject;
}

// Both screens take the same rectangles from the layout, so the back button stays in place when
// one gives way to the other.
ui::Button& BackButton(const ui::UiBuilder& ui, const std::string& name, const content::Layout& layout,
                       const content::Palette& p, const std::string& caption) {
  SceneObject& b = ui.Box(name).Place(layout["shrineView/back"]).Color(p.indigo);
  ui.In(b).Text("Caption").Place(layout["shrineView/backCaption"]).Says(caption).Color(p.paper);
  return Pressable(b);
}

// Returns the rectangle of the text, not of the band behind it, so a caller that moves the result
// leaves the band where it is.
ui::RectTransform* Heading(const ui::UiBuilder& ui, const content::Layout& layout, const content::Palette& p,
                           const std::string& text) {
  ui.Box("Band").Place(layout["shrineView/band"]).Color(p.ink.WithAlpha(0.72f));
  return ui.Text("Heading")
      .Place(layout["shrineView/heading"])
      .Says(text)
      .Color(p.paper)
      .Object()
      .GetComponent<ui::RectTransform>();
}

// The garden's camera keeps the width it was framed with on a 9:16 screen, so a taller phone sees
// more of the garden rather than less of each row; it never shows less height than authored.
class FitGardenCamera : public Component {
 public:
  Camera* camera = nullptr;
  float authoredHalfHeight = 8;

 protected:
  // Fits at once on enabling, without waiting for the next frame update.
  void OnEnable() override { OnFrame(); }
  void OnFrame() override {
    // The field is filled in only after AddComponent has returned, so a call before that must do
    // nothing.
    if (!camera) return;
    const float aspect = camera->Aspect();
    // A zero or tiny aspect would blow up the division below; the camera keeps its last size
    // instead.
    if (aspect < 0.01f) return;
    // Aspect is width over height. With an authored 8 on a 9:20 screen (0.45) this gives 8 *
    // 0.5625 / 0.45 = 10, and the half width stays 4.5. At 3:4 (0.75) the quotient is 6, so the
    // authored 8 wins.
    camera->orthographicSize = std::max(authoredHalfHeight, authoredHalfHeight * (9.0f / 16.0f) / aspect);
  }
};

// Shows the stand's run number and LP on its plate, as the statue's own labels say them.
class StandCaption : public Component {
 public:
  const TextRenderer* id = nullptr;
  const TextRenderer* lp = nullptr;
  TextRenderer* caption = nullptr;

 protected:
  void OnEnable() override { OnFrame(); }
  void OnFrame() override {
    if (!caption || !id || !lp) return;
    std::string text = id->text + "   " + lp->text;
    // Assigned only on a change, so an unchanged caption is not written every frame. Labels "#12"
    // and "340 LP" give "#12   340 LP".
    if (caption->text != text) caption->text = std::move(text);
  }
};

void AddCaption(Scene& scene, SceneObject& stand, ShrineSetupScript& shrine, const content::StandCaptionDef& def) {
  // Created as the last child, then moved one place forward. On a shrine with children 0 to 6 the
  // plate takes index 6 and the decoration moves to 7, while 0 to 5 keep the indices the builder
  // uses. BuildShrine must therefore have run on the stand first.
  SceneObject& plate = scene.CreateObject("Caption", &stand);
  // The shrine's decoration stays its last child (a build replaces the last child with its style).
  plate.SetSiblingIndex(stand.ChildCount() - 2);
  plate.SetLocalPosition(def.position);
  plate.SetLocalEulerAngles({def.tiltDegrees, 0, 0});
  MeshPartDef board;
  board.size = def.plateSize;
  plate.AddComponent<MeshRenderer>(MakeMesh(Mesh::FromParts({board}, "CaptionPlate")), std::vector<Color>{def.plate});
  SceneObject& words = scene.CreateObject("Text", &plate);
  // Just in front of the plate's -z face, so that text and board do not share a plane and flicker.
  // A plate 0.1 thick puts the words at -0.06.
  words.SetLocalPosition({0, 0, -def.plateSize.z * 0.5f - 0.01f});
  auto& text = words.AddComponent<TextRenderer>();
  text.sizeUnits = def.textSize;
  text.color = def.text;
  auto& echo = plate.AddComponent<StandCaption>();
  echo.id = shrine.shrineIDText;
  echo.lp = shrine.lpText;
  echo.caption = &text;
  // The plate says it where a small screen can read it.
  if (shrine.shrineIDText) shrine.shrineIDText->SetEnabled(false);
  // Only the component is switched off: its text field stays readable, and StandCaption goes on
  // copying from it.
  if (shrine.lpText) shrine.lpText->SetEnabled(false);
}

}  // namespace

std::shared_ptr<const content::ShrineViewsDef> ShrineViewsFrom(const std::string& contentDir) {
  return CachedContent<content::ShrineViewsDef>(contentDir, [](const std::string& dir) {
    return std::make_shared<const content::ShrineViewsDef>(content::LoadShrineViewsDef(dir + "/garden.json"));
  });
}

ShrineViewParts BuildShrineViews(Scene& scene, std::shared_ptr<const content::BattleContent> content,
                                 const std::string& contentDir, SceneObject& viewLayer) {
  const std::shared_ptr<const content::ShrineViewsDef> def = ShrineViewsFrom(contentDir);
  const content::Palette& p = content->battle.palette;
  const content::Layout& layout = content->layout;
  const content::Captions& words = content->captions;  // the "shrines" group
  ShrineViewParts parts;

  // The gallery.
  SceneObject& galleryRoot = scene.CreateObject("ShrineGallery");
  galleryRoot.SetLocalPosition(def->gallery.origin);
  for (size_t k = 0; k < def->gallery.scenery.size(); ++k)
    PlaceModel(scene, galleryRoot, *def, def->gallery.scenery[k], "Scenery" + std::to_string(k));
  auto& gallery = galleryRoot.AddComponent<ShrineCollectionManagerScript>();
  SceneObject& shrineCamera = ViewCamera(scene, galleryRoot, "ShrineCamera", def->gallery.camera, 0);
  // Switched off on its own as well as through the root, so activating the gallery root alone does
  // not bring this camera on.
  shrineCamera.SetActive(false);
  galleryRoot.SetActive(false);
  parts.galleryRoot = &galleryRoot;
  parts.shrineCamera = shrineCamera.GetComponent<Camera>();
  parts.gallery = &gallery;
  // Half the width the camera shows on a 9:16 screen, not on the actual one: an orthographic size
  // of 8 gives 4.5.
  parts.galleryHalfWidth = def->gallery.camera.orthographicSize * 9.0f / 16.0f;

  // The garden, inactive until the garden is switched on.
  const content::GardenDef& g = def->garden;
  SceneObject& gardenRoot = scene.CreateObject("ZenGarden");
  gardenRoot.SetLocalPosition(g.origin);
  for (size_t k = 0; k < g.scenery.size(); ++k)
    PlaceModel(scene, gardenRoot, *def, g.scenery[k], "Scenery" + std::to_string(k));
  auto& manager = gardenRoot.AddComponent<Garden>();
  for (size_t k = 0; k < g.clouds.size(); ++k) {
    PlaceModel(scene, gardenRoot, *def, g.clouds[k], "Cloud" + std::to_string(k));
    // PlaceModel returns nothing, so the cloud is picked up as the root's newest child. This must
    // come directly after the call, before anything else is added to the root.
    manager.clouds.push_back(gardenRoot.Child(gardenRoot.ChildCount() - 1));
  }
  manager.mainCam = &ViewCamera(scene, gardenRoot, "GardenCamera", g.camera, g.cameraStart);
  auto& fit = manager.mainCam->AddComponent<FitGardenCamera>();
  fit.camera = manager.mainCam->GetComponent<Camera>();
  fit.authoredHalfHeight = g.camera.orthographicSize;
  manager.speedModifier = g.speedModifier;
  manager.regionNumber = g.regionNumber;
  manager.maxRegionCount = g.maxRegionCount;
  manager.bottomLimit = g.bottomLimit;
  manager.topLimit = g.topLimit;
  gardenRoot.SetActive(false);
  parts.garden = &gardenRoot;

  // The screens' buttons: the gallery's (child 0 of the view layer), then the garden's (child 1).
  const ui::UiBuilder layer(scene, viewLayer);
  SceneObject& galleryLayer = layer.Rect("Gallery").Stretch();
  const ui::UiBuilder view(scene, galleryLayer);
  // The list collects the heading and back button of each screen; the bands and the garden button
  // are left out of it.
  parts.leftHandedMirrored.push_back(Heading(view, layout, p, words["shrines/galleryHeading"]));
  parts.shrineBack = &BackButton(view, "TransitionShrineToMain", layout, p, words["shrines/back"]);
  parts.leftHandedMirrored.push_back(parts.shrineBack->Object().GetComponent<ui::RectTransform>());
  SceneObject& gardenButton = ActionButton(view, "ZenGardenModeON", layout["shrineView/gardenButton"],
                                           layout["shrineView/buttonCaption"], words["shrines/garden"], p);
  parts.gardenOn = &Pressable(gardenButton);
  parts.galleryLayer = &galleryLayer;
  BuildGalleryReplayButtons(scene, galleryLayer, layout, p, words);

  SceneObject& gardenLayer = layer.Rect("Garden").Stretch();
  const ui::UiBuilder zen(scene, gardenLayer);
  parts.leftHandedMirrored.push_back(Heading(zen, layout, p, words["shrines/gardenHeading"]));
  parts.gardenOff = &BackButton(zen, "ZenGardenModeOFF", layout, p, words["shrines/back"]);
  parts.leftHandedMirrored.push_back(parts.gardenOff->Object().GetComponent<ui::RectTransform>());
  // The gallery's layer is left active, so the view layer first shows the gallery's buttons.
  gardenLayer.SetActive(false);
  parts.gardenLayer = &gardenLayer;

  Scene* s = &scene;
  SceneObject* galleryObject = &galleryRoot;
  Garden* garden = &manager;
  // Runs after this function has returned, so def and content are captured as shared pointers that
  // keep the data alive. The scene, the roots and the managers are plain pointers: run it only
  // while they exist. Each run appends a full set of stands, so it is meant to run once.
  parts.buildStands = [s, def, content, galleryObject, garden, gallery = &gallery] {
    // Captures by reference, which is fine because it is used only within this call. The shrine is
    // built before its caption, which needs the finished labels and child order.
    auto stand = [&](SceneObject& parent, const char* name, size_t k, Vec3 at, float scale,
                     const content::StandCaptionDef& caption) {
      SceneObject& root = s->CreateObject(name + std::to_string(k), &parent);
      root.SetLocalPosition(at);
      root.SetLocalScale({scale, scale, scale});
      ShrineSetupScript& shrine = BuildShrine(*s, root, *content);
      AddCaption(*s, root, shrine, caption);
      return &shrine;
    };
    // Stands are appended in the order of the definition, so into an empty list entry k is the
    // object named "Stand" plus k.
    for (size_t k = 0; k < def->gallery.stands.size(); ++k)
      gallery->shrineBases.push_back(
          stand(*galleryObject, "Stand", k, def->gallery.stands[k], def->gallery.standScale, def->gallery.caption));
    for (size_t k = 0; k < def->garden.stands.size(); ++k)
      garden->shrineBases.push_back(
          stand(garden->Object(), "Stand", k, def->garden.stands[k], def->garden.standScale, def->garden.caption));
  };
  return parts;
}

}  // namespace iaido::scenes
