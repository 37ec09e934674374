/*
 * Starts one background load of the scene sceneIndex and copies its progress into the fill once a
 * frame.
 */
#include "game/menu/SceneLoaderScript.h"

#include "engine/app/SceneManager.h"
#include "engine/scene/References.h"
#include "engine/ui/Image.h"

namespace iaido {

void SceneLoaderScript::OnEnable() {
  if (started_) return;  // only the first enable begins the load
  started_ = true;
  loadRoutine_.Start(*this, LoadScreenRoutine());
}

Routine SceneLoaderScript::LoadScreenRoutine() {
  AsyncOperation load = Engine().scenes->LoadSceneAsync(sceneIndex);
  while (!load.IsDone()) {
    if (fill) fill->fillAmount = load.Progress();
    co_await NextFrame{};
  }
}

void SceneLoaderScript::DeclareReferences(References& r) const { r.Required("fill", fill); }

}  // namespace iaido
