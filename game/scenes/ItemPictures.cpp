#include "game/scenes/ItemPictures.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/render/Texture.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/ItemModels.h"

namespace iaido::scenes {

namespace {

// Draws each picture the first time a card asks for it and keeps it for the process: the menu
// starts without drawing any, and a card shown again gets the same sprite. The content is read
// (or taken from the battle's cache) on the first request.
class DrawnPictures final : public ItemPictures {
 public:
  explicit DrawnPictures(std::string contentDir) : contentDir_(std::move(contentDir)) {}

  SpritePtr Item(int cardType, int targetArrayIndex) override {
    return Cached({cardType, targetArrayIndex}, "ItemPicture",
                  [&](const content::BattleContent& c) { return PaintItemPicture(c, cardType, targetArrayIndex); });
  }

  SpritePtr Power(PowerGroup group, int type) override {
    // Power pictures share the cache with negative kinds: -1 active, -2 passive.
    const int kind = group == PowerGroup::Active ? -1 : -2;
    return Cached({kind, type}, group == PowerGroup::Active ? "ActivePower" : "PassivePower",
                  [&](const content::BattleContent& c) { return PaintPowerPicture(c, group, type); });
  }

 private:
  template <class Paint>
  SpritePtr Cached(std::pair<int, int> key, const char* name, Paint&& paint) {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (!content_) content_ = BattleContentFrom(contentDir_);
    Image image = paint(*content_);
    SpritePtr sprite;
    if (!image.Empty()) {
      const int size = image.width;
      sprite = MakeSprite(MakeTexture(image.width, image.height, std::move(image.rgba)), static_cast<float>(size),
                          std::string(name) + " " + std::to_string(key.first) + ":" + std::to_string(key.second));
    }
    // A look without a picture stays without one: the card shows its colour.
    cache_.emplace(key, sprite);
    return sprite;
  }

  std::string contentDir_;
  std::shared_ptr<const content::BattleContent> content_;
  std::map<std::pair<int, int>, SpritePtr> cache_;
};

}  // namespace

ItemPictures& ItemPicturesFor(const std::string& contentDir) {
  static std::map<std::string, std::unique_ptr<DrawnPictures>> pictures;
  auto& slot = pictures[contentDir];
  if (!slot) slot = std::make_unique<DrawnPictures>(contentDir);
  return *slot;
}

}  // namespace iaido::scenes
