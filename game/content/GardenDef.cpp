/*
 * Reads the models, the gallery and the garden of the shrine views into one ShrineViewsDef. The
 * models come first, because the scenery and clouds refer to them by name and ParsePlacements
 * refuses a name it cannot find. Small helpers read the cameras, captions, positions and
 * placements that both views share. Within the garden, later values are checked against earlier
 * ones, so the order of reads matters.
 */
#include "game/content/GardenDef.h"

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/FigureDef.h"

namespace iaido::content {

namespace {

// Limits both the number of models and the number of pieces in one model.
constexpr size_t kMaxModels = 64;
constexpr size_t kMaxPlacements = 1024;
constexpr size_t kGalleryStands = 10;
constexpr int kGardenStandsPerRegion = 5;
// Also the fixed length of topLimit, even when maxRegionCount is smaller.
constexpr int kGardenMaxRegions = 3;

// Refuses an empty array, and each piece needs a shape, so a model that parses has at least one
// shape in it.
std::vector<ColoredShapes> ParsePieces(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  if (!j.is_array() || j.empty()) throw ContentError(std::string(file), pointer, "an array of coloured pieces");
  if (j.size() > kMaxModels) throw ContentError(std::string(file), pointer, "at most 64 pieces");
  std::vector<ColoredShapes> out;
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string ptr = pointer + "/" + std::to_string(i);
    JsonObjectReader r(j[i], file, ptr);
    ColoredShapes c;
    c.color = r.ColorValue("color");
    c.shapes = ParseShapes(r.Array("shapes"), file, ptr + "/shapes");
    // ParseShapes accepts an empty list, so the minimum of one is enforced here.
    if (c.shapes.empty()) r.Fail("shapes", "at least one shape");
    c.glow = r.Bool("glow", false);
    r.Finish();
    out.push_back(std::move(c));
  }
  return out;
}

// The pointer is passed in so that an error tells the gallery's camera from the garden's.
ViewCameraDef ParseCamera(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  JsonObjectReader r(j, file, pointer);
  ViewCameraDef c;
  c.euler = r.Vector3("euler", 360);
  c.distance = r.Float("distance", 1, 500);
  c.orthographicSize = r.Float("orthographicSize", 0.5f, 100);
  c.background = r.ColorValue("background");
  r.Finish();
  return c;
}

StandCaptionDef ParseCaption(const nlohmann::json& j, std::string_view file, const std::string& pointer) {
  JsonObjectReader r(j, file, pointer);
  StandCaptionDef c;
  c.position = r.Vector3("position", 20);
  c.tiltDegrees = r.Float("tilt", 0, -90, 90);
  c.plateSize = r.Vector3("plateSize", 20);
  // One flat side is enough to fail: {3, 0, 0.1} is refused for its y.
  if (c.plateSize.x <= 0 || c.plateSize.y <= 0 || c.plateSize.z <= 0) r.Fail("plateSize", "three sizes above 0");
  c.textSize = r.Float("textSize", 0.05f, 10);
  c.plate = r.ColorValue("plate");
  c.text = r.ColorValue("text");
  r.Finish();
  return c;
}

// Demands exactly count entries. The index is added to the pointer, so an error names the single
// position at fault and not the whole list.
std::vector<Vec3> ParsePositions(JsonObjectReader& r, const char* key, size_t count) {
  const auto& a = r.Array(key, count);
  if (a.size() != count) r.Fail(key, std::to_string(count) + " positions");
  std::vector<Vec3> out;
  for (size_t i = 0; i < a.size(); ++i)
    out.push_back(ParseVec3(a[i], r.File(), r.PointerOf(key) + "/" + std::to_string(i), kWorldLimit));
  return out;
}

// Needs d.models to be filled already. The result keeps the model's name, not a pointer to its
// shapes, so it does not depend on where the models are stored.
std::vector<PlacementDef> ParsePlacements(const ShrineViewsDef& d, JsonObjectReader& r, const char* key) {
  const auto& a = r.Array(key, kMaxPlacements);
  std::vector<PlacementDef> out;
  for (size_t i = 0; i < a.size(); ++i) {
    JsonObjectReader p(a[i], r.File(), r.PointerOf(key) + "/" + std::to_string(i));
    PlacementDef def;
    def.model = p.String("model");
    if (!d.Model(def.model)) p.Fail("model", "the name of a model under /models");
    def.position = p.Vector3("at", kWorldLimit);
    def.yaw = p.Float("yaw", 0, -360, 360);
    def.scale = p.Float("scale", 1, 0.01f, 100);
    p.Finish();
    out.push_back(std::move(def));
  }
  return out;
}

}  // namespace

// Searches in list order and returns a pointer into models, which holds until that vector changes
// or is destroyed. An unknown name gives nullptr, which ParsePlacements uses as its test.
const std::vector<ColoredShapes>* ShrineViewsDef::Model(std::string_view name) const {
  for (const auto& m : models)
    if (m.first == name) return &m.second;
  return nullptr;
}

ShrineViewsDef ParseShrineViewsDef(const nlohmann::json& j, std::string_view file) {
  JsonObjectReader r(j, file, "");
  ShrineViewsDef d;
  {
    // This block has to stay ahead of the gallery and the garden, whose placements look names up
    // in d.models.
    const auto& models = r.Object("models");
    if (models.size() > kMaxModels) r.Fail("models", "at most 64 models");
    for (auto it = models.begin(); it != models.end(); ++it) {
      if (IsNoteKey(it.key())) continue;
      // The model keeps the key as written; PointerKey is applied only for the path shown in
      // errors.
      d.models.emplace_back(it.key(), ParsePieces(it.value(), file, "/models/" + PointerKey(it.key())));
    }
  }
  {
    JsonObjectReader g(r.Object("gallery"), file, "/gallery");
    d.gallery.origin = g.Vector3("origin", kWorldLimit);
    d.gallery.camera = ParseCamera(g.Object("camera"), file, "/gallery/camera");
    d.gallery.stands = ParsePositions(g, "stands", kGalleryStands);
    d.gallery.standScale = g.Float("standScale", 1, 0.05f, 20);
    d.gallery.caption = ParseCaption(g.Object("caption"), file, "/gallery/caption");
    d.gallery.scenery = ParsePlacements(d, g, "scenery");
    g.Finish();
  }
  {
    JsonObjectReader g(r.Object("garden"), file, "/garden");
    GardenDef& z = d.garden;
    z.origin = g.Vector3("origin", kWorldLimit);
    z.camera = ParseCamera(g.Object("camera"), file, "/garden/camera");
    z.speedModifier = g.Float("speedModifier", 0.0001f, 1);
    z.maxRegionCount = g.Int("maxRegionCount", 1, kGardenMaxRegions);
    // Bounded by the count just read, so maxRegionCount has to come first.
    z.regionNumber = g.Int("regionNumber", 1, z.maxRegionCount);
    z.bottomLimit = g.Float("bottomLimit", -kWorldLimit, kWorldLimit);
    const auto& top = g.Array("topLimit", kGardenMaxRegions);
    if (top.size() != kGardenMaxRegions) g.Fail("topLimit", "three camera heights, one per number of open regions");
    for (size_t i = 0; i < top.size(); ++i) {
      const std::string ptr = "/garden/topLimit/" + std::to_string(i);
      // Compared as the floats the garden holds, so a limit written equal to the one below it
      // is equal.
      const float t = ContentNumber(top[i], file, ptr, -kWorldLimit, kWorldLimit);
      // Together with the next check this keeps bottomLimit <= topLimit[0] <= topLimit[1] <=
      // topLimit[2]. With a bottom of 0, heights 4, 4, 9 pass, while 4, 3, 9 fails at
      // /garden/topLimit/1.
      if (t < z.bottomLimit) throw ContentError(std::string(file), ptr, "a height no lower than bottomLimit");
      // The empty test lets the first height through, as back() on an empty vector is undefined.
      if (!z.topLimit.empty() && t < z.topLimit.back())
        throw ContentError(std::string(file), ptr, "a height no lower than the one before it");
      z.topLimit.push_back(t);
    }
    z.cameraStart = g.Float("cameraStart", -kWorldLimit, kWorldLimit);
    // topLimit[0] exists here because the loop above has stored three heights.
    if (z.cameraStart < z.bottomLimit || z.cameraStart > z.topLimit[0])
      g.Fail("cameraStart", "a height from bottomLimit to the first top limit");
    // Five stands for each region that can open, whether or not it is open at the start: a
    // maxRegionCount of 2 needs 10 positions.
    z.stands = ParsePositions(g, "stands", static_cast<size_t>(kGardenStandsPerRegion * z.maxRegionCount));
    z.standScale = g.Float("standScale", 1, 0.05f, 20);
    z.caption = ParseCaption(g.Object("caption"), file, "/garden/caption");
    z.clouds = ParsePlacements(d, g, "clouds");
    // ParsePlacements sets no minimum, so the exact number is checked here. Clouds are matched to
    // regions by index, and a missing one would leave a region without its cloud.
    if (z.clouds.size() != static_cast<size_t>(z.maxRegionCount))
      g.Fail("clouds", "one cloud per region (" + std::to_string(z.maxRegionCount) + ")");
    z.scenery = ParsePlacements(d, g, "scenery");
    g.Finish();
  }
  r.Finish();
  return d;
}

// The path serves both to open the file and to name it in errors.
ShrineViewsDef LoadShrineViewsDef(const std::string& path) { return ParseShrineViewsDef(ReadContentFile(path), path); }

}  // namespace iaido::content
