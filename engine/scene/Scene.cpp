/*
 * Drives the component hooks and ends the life of objects and components. Attach registers a
 * component here, RunStartPass starts the ones that are active and enabled, and the fixed-step and
 * frame passes call only started ones. Destroy merely marks and queues; FlushDestroys later runs
 * the closing hooks and frees the memory. Passes walk their lists by index up to a size taken
 * beforehand, so an ended component leaves a null in its slot. FlushDestroys must not be called
 * from inside a pass, because it shrinks the registry.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace iaido {

// object_ is null until Attach sets it, so neither this nor Engine may be called from a
// component's constructor; OnCreate is the first hook that can use them.
Scene& Component::OwnerScene() const { return object_->OwnerScene(); }
EngineContext& Component::Engine() const { return object_->OwnerScene().Context(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While the object is inactive only the flag changes; RefreshActiveInHierarchy reads it when the
  // object becomes active.
  if (!object_ || !object_->ActiveInHierarchy() || destroyPending_) return;
  // A component not created yet is left to the activation loop or Attach, which run OnCreate
  // before OnEnable.
  if (enabled && created_ && !live_) {
    live_ = true;
    object_->OwnerScene().startDue_ = true;
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    OnDisable();
  }
}

Scene::Scene(EngineContext& context, int buildIndex, std::string name)
    : context_(&context), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Disable everything first, then destroy, so no OnDestroy sees a half-freed sibling.
  for (auto& root : roots_) root->RefreshActiveInHierarchy(false);
  for (auto& root : roots_) DestroyTree(*root);
  roots_.clear();
}

void Scene::EndBuild() {
  if (live_) return;
  // Set before the loop, so a root that some OnCreate adds becomes active at once in CreateObject;
  // when the loop reaches it, the refresh finds nothing to change.
  live_ = true;
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->RefreshActiveInHierarchy(true);
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *obj;
  ref.parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(obj));
    parent->HierarchyChanged();
  } else {
    roots_.push_back(std::move(obj));
  }
  ref.RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : live_);
  return ref;
}

SceneObject& Scene::Instantiate(const Template& recipe, Vec3 position, Quat rotation, SceneObject* parent) {
  // Build while held inactive, so OnCreate sees every value the recipe sets.
  SceneObject& root = CreateObject(recipe.name, parent);
  // Keeps the root inactive even if the recipe calls SetActive on it, and children made under it
  // start inactive too.
  root.held_ = true;
  root.RefreshActiveInHierarchy(false);
  if (recipe.build) recipe.build(root);
  root.SetPosition(position);
  root.SetRotation(rotation);
  root.held_ = false;
  root.RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : live_);
  return root;
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  pendingObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  pendingComponents_.push_back(&component);
}

SceneObject* Scene::Find(std::string_view pathOrName) const {
  // For "Hud/Bar/Fill" slash is 3, first is "Hud" and the root looks up "Bar/Fill". Without a
  // slash, first is the whole name. If one root of that name lacks the rest of the path, later
  // roots with the same name are tried.
  size_t slash = pathOrName.find('/');
  std::string_view first = pathOrName.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name_ != first || root->destroyPending_) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* found = root->Find(pathOrName.substr(slash + 1))) return found;
  }
  if (slash != std::string_view::npos) return nullptr;
  for (const auto& root : roots_)
    if (SceneObject* found = root->FindDeep(pathOrName); found && !found->destroyPending_) return found;
  return nullptr;
}

void Scene::Register(Component& c) {
  c.order_ = nextOrder_++;
  registry_.push_back(&c);
  startQueue_.push_back(&c);
  startDue_ = true;
}

void Scene::Unqueue(const Component* c) {
  if (c->started_) return;
  auto it = std::find(startQueue_.begin(), startQueue_.end(), c);
  if (it != startQueue_.end()) *it = nullptr;
}

void Scene::Notify(Component& c) {
  for (SceneObserver* o : context_->observers) o->ComponentDeactivated(c);
}

void Scene::RunStartPass() {
  // Only components that have not started are looked at; most frames there are none, or only
  // inactive ones waiting for their object to be shown.
  if (startQueue_.empty() || !startDue_) return;
  // Cleared before the loop, so a component that registers or goes live inside an OnStart sets it
  // again and gets another pass.
  startDue_ = false;
  size_t n = startQueue_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = startQueue_[i];
    if (c && !c->started_ && c->IsActiveAndEnabled()) {
      c->started_ = true;
      c->OnStart();
    }
  }
  // OnStart may have destroyed or added components: drop what started or went away.
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                   [](const Component* c) { return c == nullptr || c->started_; }),
                    startQueue_.end());
}

void Scene::RunFixedStepPass() {
  size_t n = registry_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry_[i];
    if (c && c->started_ && c->IsActiveAndEnabled()) c->OnFixedStep();
  }
}

void Scene::RunFramePass() {
  RunStartPass();
  size_t n = registry_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry_[i];
    if (c && c->started_ && c->IsActiveAndEnabled()) c->OnFrame();
  }
}

void Scene::DestroyTree(SceneObject& object) {
  object.destroyPending_ = true;
  for (auto& ch : object.children_) DestroyTree(*ch);
  for (auto& c : object.components_) {
    if (c->destroyed_) continue;
    c->destroyPending_ = true;
    EndComponent(*c);
  }
  for (SceneObserver* o : context_->observers) o->ObjectDestroyed(object);
}

void Scene::EndComponent(Component& c) {
  c.destroyed_ = true;
  // Already false when RefreshActiveInHierarchy has disabled the component, which keeps OnDisable
  // from running twice.
  if (c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
  Notify(c);
  if (c.created_) c.OnDestroy();
  auto it = std::find(registry_.begin(), registry_.end(), &c);
  if (it != registry_.end()) *it = nullptr;
  Unqueue(&c);
}

void Scene::FlushDestroys() {
  // OnDestroy may destroy more: loop until nothing is pending.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // The queue is moved out first, so hooks that call Destroy fill the emptied member and the
    // outer loop picks those up next time round.
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (Component* c : components) {
      SceneObject& owner = c->Object();
      if (owner.destroyPending_) continue;  // goes with its object
      if (!c->destroyed_) EndComponent(*c);
      auto& list = owner.components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    // Free only the topmost pending objects: descendants go with them.
    std::vector<SceneObject*> tops;
    for (SceneObject* o : objects) {
      // If both A and its child B are queued, B finds A pending and is skipped; freeing A frees B,
      // and a second free of B would touch dead memory.
      bool ancestorPending = false;
      for (SceneObject* p = o->parent_; p; p = p->parent_)
        if (p->destroyPending_) ancestorPending = true;
      if (!ancestorPending) tops.push_back(o);
    }
    for (SceneObject* o : tops) {
      // Disables the whole subtree before the first OnDestroy in it runs.
      o->RefreshActiveInHierarchy(false);
      DestroyTree(*o);
      auto self = o->DetachFromOwner();
      self.reset();
    }
  }
  registry_.erase(std::remove(registry_.begin(), registry_.end(), nullptr), registry_.end());
}

}  // namespace iaido
