#include "game/shrines/ZenGardenShrineManagerScript.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "game/progress/DataManagerScript.h"
#include "game/shrines/ShrineSetupScript.h"

namespace iaido {

int32_t ZenGardenShrineManagerScript::RegionsFor(size_t shrineCount, int32_t bestLP, int32_t current) {
  if (shrineCount >= 2) {
    if (bestLP >= kThirdRegionLP) return 3;
    if (bestLP < kSecondRegionLP) return 1;
    return 2;
  }
  // A garden left at zero regions would read its camera's top limit before the first entry and
  // show no stand at all: it always has at least its first region open.
  return std::max<int32_t>(current, 1);
}

float ZenGardenShrineManagerScript::TopLimit() const {
  if (topLimit.empty()) return bottomLimit;
  const size_t k = static_cast<size_t>(std::max(regionNumber, 1) - 1);
  return topLimit[std::min(k, topLimit.size() - 1)];
}

void ZenGardenShrineManagerScript::LoadShrineCollection() {
  const auto& list = DataManagerScript::shrineList;
  const int32_t bestLP = list.empty() ? 0 : list[0].shrineLP;
  regionNumber = RegionsFor(list.size(), bestLP, regionNumber);
  // A scene with fewer regions than the LP earns opens all it has.
  if (maxRegionCount > 0) regionNumber = std::min(regionNumber, maxRegionCount);
  const int open = regionNumber;

  for (size_t k = 0; k < clouds.size(); ++k)
    if (clouds[k]) clouds[k]->SetActive(static_cast<int>(k) >= open);

  const int openStands = kStandsPerRegion * open;
  const int stands = static_cast<int>(shrineBases.size());
  auto standAt = [&](int index) {
    return index >= 0 && index < stands ? shrineBases[static_cast<size_t>(index)] : nullptr;
  };
  // Closed regions: every stand above the open ones.
  for (int s = stands - 1; s >= openStands; --s)
    if (ShrineSetupScript* stand = standAt(s)) stand->Object().SetActive(false);
  // Best first from the top open stand down; stands left over are hidden.
  for (int s = openStands - 1; s >= 0; --s) {
    ShrineSetupScript* stand = standAt(s);
    if (!stand) continue;
    const size_t i = static_cast<size_t>(openStands - 1 - s);
    stand->Object().SetActive(i < list.size());
    if (i < list.size()) stand->BasicShrineSetup(list[i]);
  }
}

void ZenGardenShrineManagerScript::OnFrame() {
  // Only while the garden is the current screen (the menu's switch).
  if (!gardenOpen || !mainCam) return;
  const auto& touches = Engine().input->Touches();
  if (touches.empty()) return;
  const Touch& t = touches.front();
  if (t.phase != TouchPhase::Moved) return;
  Vec3 p = mainCam->LocalPosition();
  const float y = p.y - t.deltaPosition.y * speedModifier;
  // A move that would leave the garden is dropped whole: the camera is not clamped to the edge.
  if (y < bottomLimit || y > TopLimit()) return;
  p.y = y;
  mainCam->SetLocalPosition(p);
}

void ZenGardenShrineManagerScript::DeclareReferences(References& r) const {
  r.Required("clouds", clouds);
  r.Required("mainCam", mainCam);
}

}  // namespace iaido
