#pragma once
// The zen garden: a vertical landscape of maxRegionCount regions of five shrine stands each.
// More regions open as the best shrine's LP grows; clouds cover the regions still closed. The
// best shrine stands on the highest stand of the highest open region and the rest go down the
// garden in falling LP. A finger dragged up and down scrolls the garden's camera.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace iaido {

class References;

class SceneObject;
class ShrineSetupScript;

class ZenGardenShrineManagerScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int kStandsPerRegion = 5;
  static constexpr int kMaxRegions = 3;
  // The best shrine's LP that opens the second and the third region.
  static constexpr int32_t kSecondRegionLP = 3800;
  static constexpr int32_t kThirdRegionLP = 9200;
  // The garden is the current screen: only then does a finger scroll it (the menu opens and
  // closes it).
  static inline bool gardenOpen = false;

  // ---- Fields, in order ----
  std::vector<ShrineSetupScript*> shrineBases;  // region r (1-based) owns stands 5(r-1) .. 5r-1
  std::vector<SceneObject*> clouds;             // cloud k covers region k + 1
  SceneObject* mainCam = nullptr;               // its local y is the scroll position
  float speedModifier = 0.01f;                  // camera units per pixel of finger movement
  int32_t regionNumber = 1;  // open regions; the scene's value stands while fewer than two shrines are stored
  int32_t maxRegionCount = 3;
  float bottomLimit = 0;
  std::vector<float> topLimit;  // highest camera y, entry r-1 with r regions open

  // The open regions for a shrine list whose best shrine has bestLP, or `current` (the scene's
  // value) when fewer than two shrines are stored. Never below one.
  static int32_t RegionsFor(size_t shrineCount, int32_t bestLP, int32_t current);

  // Opens the regions, lifts their clouds, fills the open stands from the shrine list and hides
  // the stands that stay empty. Runs once, before the garden's first frame.
  void LoadShrineCollection();

  // The highest camera y with the current regions open.
  float TopLimit() const;

 protected:
  void OnStart() override { LoadShrineCollection(); }
  void OnFrame() override;
};

}  // namespace iaido
