#pragma once
// The shrine gallery: ten stands that show the ten best shrines of the profile's shrine list,
// best first. Stands without a shrine are hidden.

#include <vector>

#include "engine/scene/Component.h"

namespace iaido {

class References;

class ShrineSetupScript;

class ShrineCollectionManagerScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static constexpr int kStands = 10;

  // The gallery's stands in display order (ten in the scene; extra entries stay hidden).
  std::vector<ShrineSetupScript*> shrineBases;

  // Builds stand i from DataManagerScript::shrineList[i] for the first ten shrines and hides the
  // rest. Called each time the gallery is shown.
  void LoadShrineCollection();
};

}  // namespace iaido
