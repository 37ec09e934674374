#pragma once
// The battle's six tutorial cards. Each is shown at most once per profile: its completion flag in
// DataManagerScript::tutorialCompletion (card n uses entry n - 1) is set when the player dismisses
// it and saved with the profile. Cards 1-4 and 6 hold the battle still (time scale 0) from the
// moment they show until they are dismissed; card 5, the power button's card, lets time run.
//
// The Start operations show a card; the End operations record it as done (the card's dismiss
// control calls them and hides the card itself). tutorialOn is true while a card, or the reward
// screen, holds time frozen: effects that restore the time scale leave it alone meanwhile.

#include <cstddef>

#include "engine/scene/Component.h"

namespace iaido {

class References;

class GameManager;
class SceneObject;

class TutorialManagerScript : public Component {
 public:
  void DeclareReferences(References& refs) const override;
  static bool tutorialOn;
  static void ResetStatics();

  SceneObject* tutorial1_1 = nullptr;
  SceneObject* tutorial2 = nullptr;
  SceneObject* tutorial3 = nullptr;
  SceneObject* tutorial4 = nullptr;
  SceneObject* tutorial5 = nullptr;
  SceneObject* tutorial6 = nullptr;
  GameManager* gameMgr = nullptr;

  void Tutorial_1_Start();
  void Tutorial_2_Start();
  void Tutorial_3_Start();
  void Tutorial_4_Start();
  void Tutorial_5_Start();
  void Tutorial_6_Start();
  void Turorial_1_End();
  void Turorial_2_End();
  void Turorial_3_End();
  void Turorial_4_End();
  void Turorial_5_End();
  void Turorial_6_End();

  // Card 1..6's object (null for other numbers).
  SceneObject* Card(int card) const;

  // The profile's completion flag of card 1..6 (a flag the profile does not hold reads as clear).
  static bool CardDone(int card);
  // Sets it, growing the profile's list when it is shorter.
  static void MarkCardDone(int card);

 private:
  void ShowFreezing(int card);
  void EndFreezing(int card);
};

}  // namespace iaido
