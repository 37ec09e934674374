#pragma once
// The shrine gallery and the zen garden as content defines them (content/garden.json): where
// each view stands in the world, its camera, its stands, and the garden's landscape (paths,
// rocks, raked sand, lanterns, trees) and clouds, all from named blocky models. Parsed once per
// scene build and immutable.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "game/content/ShrineDef.h"

namespace iaido::content {

struct ViewCameraDef {
  Vec3 euler{};         // the view's angle (pitch, yaw, roll in degrees)
  float distance = 40;  // how far back from the point it looks at
  float orthographicSize = 8;
  Color background;
};

// One piece of landscape: a named model placed, turned about y and scaled.
struct PlacementDef {
  std::string model;
  Vec3 position{};
  float yaw = 0;
  float scale = 1;
};

// The plate in front of each stand that shows its shrine's run number and LP in letters big
// enough to read on a small phone (the statue's own labels are sized for a close look). Offsets
// are in the stand's frame, before its scale.
struct StandCaptionDef {
  Vec3 position{};        // the plate's centre
  float tiltDegrees = 0;  // about x: leaned back to face the view's camera
  Vec3 plateSize{3, 0.8f, 0.1f};
  float textSize = 0.6f;  // em height of the caption
  Color plate;
  Color text;
};

struct GalleryDef {
  Vec3 origin{};  // the gallery's centre in the world
  ViewCameraDef camera;
  std::vector<Vec3> stands;  // ten
  float standScale = 1;      // the statues' size on their stands
  StandCaptionDef caption;
  std::vector<PlacementDef> scenery;
};

struct GardenDef {
  Vec3 origin{};
  ViewCameraDef camera;
  float speedModifier = 0.01f;
  int regionNumber = 1;
  int maxRegionCount = 3;
  float bottomLimit = 0;
  std::vector<float> topLimit;  // three
  float cameraStart = 0;        // the camera's y when the garden opens
  std::vector<Vec3> stands;     // 5 x maxRegionCount, region 1 first, each region's lowest first
  float standScale = 1;
  StandCaptionDef caption;
  std::vector<PlacementDef> clouds;  // maxRegionCount; cloud k covers region k + 1
  std::vector<PlacementDef> scenery;
};

struct ShrineViewsDef {
  std::vector<std::pair<std::string, std::vector<ColoredShapes>>> models;
  GalleryDef gallery;
  GardenDef garden;

  const std::vector<ColoredShapes>* Model(std::string_view name) const;
};

ShrineViewsDef ParseShrineViewsDef(const nlohmann::json& j, std::string_view file);
ShrineViewsDef LoadShrineViewsDef(const std::string& path);

}  // namespace iaido::content
