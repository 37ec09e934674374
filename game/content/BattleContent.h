#pragma once
// Everything the battle is made of, loaded once from content/: the enemy templates
// (enemies.json), the figures (battle-figures.json), the samurai (samurai.json), the looks the
// shop sells (looks.json), the battle scene's values (battle.json), the palette (palette.json),
// the scenes' UI layout (layout.json), the shop's card pictures (item-pictures.json)
// and the animation library (enemies-animation.json, samurai-animation.json,
// battle-fx-animation.json). Immutable once loaded; every loader error
// names the file, the JSON path and what was expected.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "game/content/Captions.h"
#include "game/content/EnemyDef.h"
#include "game/content/FigureDef.h"
#include "game/content/ItemPictureDef.h"
#include "game/content/Layout.h"
#include "game/content/LooksDef.h"
#include "game/content/Palette.h"
#include "game/content/ShrineDef.h"

namespace iaido::content {

struct DeathMessageDef {
  std::string text;
  Color color;
};

// The powers' look: the active powers' icons (pixel grids, one per code), the pickups' tints, the
// number of shield icons and what the samurai says when a shield breaks.
struct PowersDef {
  std::vector<std::vector<std::string>> icons;  // entry code - 1; rows of palette letters, '.' clear
  std::vector<Color> pickupColors;              // entry type - 1
  int shieldIcons = 3;
  std::string shieldBubble;
  std::string aimCaption;  // shown while a thrown power waits for its swipe
  Color meterColor;        // the power meter's fill at rest (white while it fills)
};

// Behind the setting, the background deepens toward `color`: a camera-facing backdrop whose
// alpha rises from 0 at `fadeFrom` to 1 at `fadeTo` (world units up the screen from the samurai's
// feet), standing `depth` units beyond the feet along the view.
struct SkyDef {
  Color color;
  float fadeFrom = 6, fadeTo = 20, depth = 14;
};

// Petals drifting down the screen where no lane is: the sky above `skyFrom` (behind the wall, at
// `skyDepth`) and the foreground below the near lanes (at `frontDepth`, toward the camera). A lane
// on screen runs from the samurai `laneReach` units to each side, its figures standing up to
// `laneTop` above its strip and its strip reaching `laneBelow` below. Sizes and speeds in world
// units (per second); their draws come from their own `seed`, never the battle's.
struct AmbienceDef {
  int petals = 0;
  Color color;
  Vec2 size{0.16f, 0.1f};
  float fallSpeed = 0.45f, sway = 0.35f;
  uint32_t seed = 1;
  float laneReach = 5.6f, laneTop = 3.8f, laneBelow = 0.8f;
  float skyFrom = 6, skyDepth = 13, frontDepth = -12;
};

struct BattleValues {
  Palette palette;  // from palette.json
  Vec3 cameraEuler{30, 45, 0};
  float cameraDistance = 30;
  // The battle is framed by width: the view is 2 x cameraHalfWidth world units across on any
  // screen (the lanes' entries are placed to fit it), never less than 2 x cameraMinHalfHeight
  // tall (landscape windows), with the samurai's feet cameraSamuraiHeight of the way up the
  // screen (0 bottom, 1 top) so that the HUD and the messages stay off him.
  float cameraHalfWidth = 6;
  float cameraMinHalfHeight = 5.5f;
  float cameraSamuraiHeight = 0.4f;
  // The flight into the battle when play is pressed: from the menu's half-width to the battle's.
  float cameraFlightSeconds = 0.9f;
  float cameraFlightFromHalfWidth = 5;
  // The setting's highest point on screen, in world units up from the samurai's feet, and the top
  // band of the screen the HUD keeps: on a screen too short for both, the samurai stands lower.
  float cameraSkyline = 7.7f;
  float cameraHudClearance = 0.19f;
  Color background;
  SkyDef sky;
  AmbienceDef ambience;
  // Captions over the battle: the perfect streak's beside its counter, the boss fight's and the
  // giant wave's over their titles, and the boss kill's on the close-up's band.
  std::string perfectCaption, bossFightCaption, giantWaveCaption, bossKillCaption;
  float groundRadius = 9;
  Color groundColor;
  float laneLength = 8;
  float laneWidth = 1;
  Color laneColor;
  float spawnPosWidth = 0;
  float spawnPosHeight = 0;
  int levelKillCount = 10;
  float powerTimerThreshold = 20;
  float recoverytime = 0.4f;
  // The swipe recogniser: shortest stroke in screen pixels, and the cosine a stroke must beat
  // with a diagonal. A still finger (a few pixels of jitter) strikes nothing.
  float swipeMinimumDistance = 10;
  float swipeDirectionThreshold = 0.8f;
  std::vector<Color> colorArray;  // perfect counter colour per ten perfects
  DeathMessageDef wrongway, late, early;
  // How long the wrong-way warning stays up when the samurai lives on (real seconds).
  float warningSeconds = 0.9f;
  int speedlineCount = 28;
  std::string pauseTitle, resumeCaption;
  PowersDef powers;
  // The place around the field: blocky props in six muted colours (the figure material slots
  // robe, trim, skin, weapon, sash and ink name them), kept out of the lanes.
  std::vector<Color> settingColors;
  std::vector<MeshPartDef> settingShapes;
};

struct SamuraiDef {
  FigureLook look;  // dresses the figure until the profile's skin and weapon (looks.json) go on
  std::string controller;
};

struct BattleContent {
  EnemyContent enemies;
  FigureDef figure;
  SamuraiDef samurai;
  BattleValues battle;
  AnimationLibrary animation;
  Layout layout;            // every scene's UI rectangles (layout.json)
  Captions captions;        // the words the screens show (captions.json)
  ShrineDef shrine;         // shrine.json: the statue every shrine of the game scene is built as
  LooksDef looks;           // looks.json: the skins, weapons, shrine bases and styles by index
  ItemPictureDef pictures;  // item-pictures.json: how the shop's card pictures are drawn
};

BattleValues ParseBattleValues(const nlohmann::json& j, std::string_view file);
SamuraiDef ParseSamuraiDef(const nlohmann::json& j, std::string_view file);

// Reads every battle file from a content folder; throws ContentError (or the animation loader's
// error) naming the file and the place. Also checks that every controller the templates and the
// samurai name exists.
std::shared_ptr<const BattleContent> LoadBattleContent(const std::string& contentDir);

// The game's content folder, as the build configured it (IAIDO_CONTENT_DIR).
std::string DefaultContentDir();

}  // namespace iaido::content
