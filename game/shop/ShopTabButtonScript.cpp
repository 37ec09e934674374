/*
 * Switches a shop tab between its active and inactive look. Activate and Deactivate both go
 * through Show, so the two states set the same things and cannot drift apart.
 */
#include "game/shop/ShopTabButtonScript.h"

#include "engine/scene/References.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/GroupAlpha.h"
#include "engine/ui/Image.h"

namespace iaido {

// Parts that are not wired are skipped. The colour goes to the background image alone, while the
// alpha goes to the group on the tab's own object, so the two transparencies are set separately.
void ShopTabButtonScript::Show(bool shown, Color color, float alpha) {
  active = shown;
  if (bg)
    if (auto* image = bg->GetComponent<ui::Image>()) image->color = color;
  for (SceneObject* o : {dash, contentTop, contentBot, labelTop, labelBot})
    if (o) o->SetActive(shown);
  if (auto* group = Object().GetComponent<ui::GroupAlpha>()) group->alpha = alpha;
}

void ShopTabButtonScript::Activate() { Show(true, activeColor, kActiveAlpha); }

void ShopTabButtonScript::Deactivate() { Show(false, inactiveColor, kInactiveAlpha); }

void ShopTabButtonScript::DeclareReferences(References& r) const {
  r.Required("bg", bg);
  r.Required("dash", dash);
  r.Required("contentBot", contentBot);
  // A tab may show a second content and two captions of its own; the shop's tabs show one list.
  r.Optional("contentTop", contentTop, "a tab with one content");
  r.Optional("labelTop", labelTop, "a tab without captions of its own");
  r.Optional("labelBot", labelBot, "a tab without captions of its own");
}

}  // namespace iaido
