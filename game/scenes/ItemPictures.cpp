#include "game/scenes/ItemPictures.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/render/Texture.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/ItemModels.h"

namespace iaido::scenes {

namespace {

// Makes each card's sprite the first time a card asks for it and keeps it for the process, so a
// card shown again gets the same sprite; the picture itself is drawn the first time a frame shows
// it (an on-demand texture), so building the shop's lists draws nothing. The content is taken
// from the battle's cache on the first request.
class DrawnPictures final : public ItemPictures {
 public:
  explicit DrawnPictures(std::string contentDir) : contentDir_(std::move(contentDir)) {}

  SpritePtr Item(int cardType, int targetArrayIndex) override {
    const content::BattleContent& c = Content();
    if (!HasItemPicture(c, cardType, targetArrayIndex)) return nullptr;
    return Cached({cardType, targetArrayIndex}, "ItemPicture", [content = content_, cardType, targetArrayIndex] {
      return PaintItemPicture(*content, cardType, targetArrayIndex);
    });
  }

  SpritePtr Power(PowerGroup group, int type) override {
    if (!HasPowerPicture(group, type)) return nullptr;
    Content();
    // Power pictures share the cache with negative kinds: -1 active, -2 passive.
    const int kind = group == PowerGroup::Active ? -1 : -2;
    return Cached({kind, type}, group == PowerGroup::Active ? "ActivePower" : "PassivePower",
                  [content = content_, group, type] { return PaintPowerPicture(*content, group, type); });
  }

 private:
  const content::BattleContent& Content() {
    if (!content_) content_ = BattleContentFrom(contentDir_);
    return *content_;
  }

  template <class Paint>
  SpritePtr Cached(std::pair<int, int> key, const char* name, Paint paint) {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    const int size = content_->pictures.sizePixels;
    TexturePtr texture = MakeTextureOnDemand(size, size, [paint] { return paint().rgba; });
    SpritePtr sprite =
        MakeSprite(std::move(texture), static_cast<float>(size),
                   std::string(name) + " " + std::to_string(key.first) + ":" + std::to_string(key.second));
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
