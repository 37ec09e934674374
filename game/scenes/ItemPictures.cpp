#include "game/scenes/ItemPictures.h"

namespace iaido::scenes {

namespace {
// Until the pictures are drawn, every card shows its colour.
class NoPictures final : public ItemPictures {
 public:
  SpritePtr Item(int, int) override { return nullptr; }
  SpritePtr Power(PowerGroup, int) override { return nullptr; }
};
}  // namespace

ItemPictures& ItemPicturesFor(const std::string&) {
  static NoPictures none;
  return none;
}

}  // namespace iaido::scenes
