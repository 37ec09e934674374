#pragma once
// What the battle needs of the sound player: a sound or voice by its range code (integer part:
// the first sound; first decimal digit: how many further sounds to choose from). The game's
// AudioManager implements it; until then, and in tests, NullBattleSound plays nothing.

namespace iaido {

class BattleSound {
 public:
  virtual ~BattleSound() = default;
  virtual void PlaySound(float num) = 0;
  virtual void PlayVoice(float num) = 0;
};

class NullBattleSound final : public BattleSound {
 public:
  void PlaySound(float) override {}
  void PlayVoice(float) override {}
};

}  // namespace iaido
