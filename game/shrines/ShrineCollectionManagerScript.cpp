/*
 * Fills the gallery's stands from the profile's shrine list, pairing stand and shrine by index,
 * and hides the stands left over.
 */
#include "game/shrines/ShrineCollectionManagerScript.h"

#include <algorithm>

#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "game/progress/DataManagerScript.h"
#include "game/shrines/ShrineSetupScript.h"

namespace iaido {

void ShrineCollectionManagerScript::LoadShrineCollection() {
  const auto& list = DataManagerScript::shrineList;
  // The smallest of the three limits keeps both indexes in range: four shrines on ten stands give
  // 4, so stands 0 to 3 are built and 4 to 9 hidden.
  const size_t shown = std::min({list.size(), shrineBases.size(), static_cast<size_t>(kStands)});
  for (size_t i = 0; i < shrineBases.size(); ++i) {
    ShrineSetupScript* stand = shrineBases[i];
    if (!stand) continue;
    stand->Object().SetActive(i < shown);
    if (i < shown) stand->BasicShrineSetup(list[i]);
  }
}

void ShrineCollectionManagerScript::DeclareReferences(References& r) const {
  r.RequiredEach("shrineBases", shrineBases, "the stands are built the first time the view opens");
}

}  // namespace iaido
