/*
 * Drives components through activation, the start, fixed-step and frame passes, and destruction.
 * Going live or dark moves a component into or out of the lists the passes walk, so no pass
 * searches the whole registry. Destroy only marks and queues; FlushDestroys ends and frees, and
 * belongs outside a pass because it frees components a walk may be visiting.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace iaido {

Scene& Component::OwnerScene() const { return object_->OwnerScene(); }
EngineContext& Component::Engine() const { return object_->OwnerScene().Context(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, but no hook runs while the object is inactive or the component is
  // on its way out.
  if (!object_ || !object_->ActiveInHierarchy() || destroyPending_) return;
  if (enabled && created_ && !live_) {
    // live_ changes before the hook runs, so an OnEnable that disables its own component still
    // gets the matching OnDisable.
    live_ = true;
    object_->OwnerScene().WentLive(*this);
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    object_->OwnerScene().WentDark(*this);
    OnDisable();
  }
}

Scene::Scene(EngineContext& context, int buildIndex, std::string name)
    : context_(&context), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Disable everything first, then destroy, so no OnDestroy sees a half-freed sibling.
  for (auto& root : roots_) root->RefreshActiveInHierarchy(false);
  // Every tree is ended before roots_.clear() frees the first object, so hooks can still reach
  // objects under other roots.
  for (auto& root : roots_) DestroyTree(*root);
  roots_.clear();
}

void Scene::EndBuild() {
  if (live_) return;
  live_ = true;
  // Walked by index because OnCreate may add roots and reallocate the vector; live_ is already
  // true, so those roots activate as they are created.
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
  root.held_ = true;
  root.RefreshActiveInHierarchy(false);
  if (recipe.build) recipe.build(root);
  // Set after the recipe, so the caller's placement replaces any the recipe gave the root, and
  // before the hold ends, so OnCreate sees it.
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
  // The flag keeps a second call from queueing the component twice, and makes IsActiveAndEnabled
  // false at once, so the passes skip it before it is freed.
  component.destroyPending_ = true;
  pendingComponents_.push_back(&component);
}

// "Root/Child/Leaf" matches a root named "Root" and looks up "Child/Leaf" under it; if that fails,
// the next root of the same name is tried. Only a name without a slash goes on to the deep search.
SceneObject* Scene::Find(std::string_view pathOrName) const {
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
  // Orders start at 1 because ActiveList uses 0 for "nothing visited yet"; they are not reused, so
  // sorting by them gives creation order.
  c.order_ = nextOrder_++;
  c.registrySlot_ = static_cast<uint32_t>(registry_.size());
  registry_.push_back(&c);
}

void Scene::WentLive(Component& c) {
  liveList_.Add(c);
  if (c.drawn_) drawnList_.Add(c);
  // A component enabled again after OnStart does not wait a second time; one disabled before it
  // rejoins here.
  if (!c.started_) waitingList_.Add(c);
}

void Scene::WentDark(Component& c) {
  liveList_.Remove(c);
  drawnList_.Remove(c);
  waitingList_.Remove(c);
}

void Scene::Notify(Component& c) {
  for (SceneObserver* o : context_->observers) o->ComponentDeactivated(c);
}

void Scene::RunStartPass() {
  // Only live components that have not started are looked at; most frames there are none. One
  // created during the pass waits for the next.
  if (waitingList_.Empty()) return;
  // ForEach also visits members that join during the walk, so this bound holds them back: with
  // nextOrder_ at 8, only orders 1 to 7 can start.
  const uint64_t createdBefore = nextOrder_;
  waitingList_.ForEach([&](Component& c) {
    if (c.order_ >= createdBefore || c.started_ || !c.IsActiveAndEnabled()) return;
    // Marked and removed before the hook, so an OnStart that toggles its own component cannot
    // queue it again.
    c.started_ = true;
    waitingList_.Remove(c);
    c.OnStart();
  });
}

void Scene::RunFixedStepPass() {
  liveList_.ForEach([](Component& c) {
    if (c.started_ && c.IsActiveAndEnabled()) c.OnFixedStep();
  });
}

void Scene::RunFramePass() {
  // Starting first lets a component that was waiting get OnStart and OnFrame in the same frame;
  // one created during the walk below is not started yet and is skipped.
  RunStartPass();
  liveList_.ForEach([](Component& c) {
    if (c.started_ && c.IsActiveAndEnabled()) c.OnFrame();
  });
}

void Scene::DestroyTree(SceneObject& object) {
  object.destroyPending_ = true;
  // Children end before their parent's components, and observers hear of an object only after
  // everything in it has ended.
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
  if (c.live_) {
    c.live_ = false;
    WentDark(c);
    c.OnDisable();
  }
  // Observers are told even of a component that was never created, and before OnDestroy runs.
  Notify(c);
  if (c.created_) c.OnDestroy();
  WentDark(c);  // OnDestroy cannot bring it back, but a list must never keep a freed component
  if (c.registrySlot_ < registry_.size() && registry_[c.registrySlot_] == &c) {
    // The slot is emptied rather than erased, so the other components' slot numbers stay right.
    registry_[c.registrySlot_] = nullptr;
    ++registryHoles_;
  }
}

void Scene::FlushDestroys() {
  // OnDestroy may destroy more: loop until nothing is pending.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // The queue is taken out first, so a Destroy call from a hook appends to a fresh one and does
    // not disturb this walk.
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
      bool ancestorPending = false;
      for (SceneObject* p = o->parent_; p; p = p->parent_)
        if (p->destroyPending_) ancestorPending = true;
      // If A and its child B are both pending, only A is kept; freeing B separately would touch it
      // twice.
      if (!ancestorPending) tops.push_back(o);
    }
    for (SceneObject* o : tops) {
      o->RefreshActiveInHierarchy(false);
      DestroyTree(*o);
      // Detached only after its hooks have run, so they still see the object in its place in the
      // hierarchy.
      auto self = o->DetachFromOwner();
      self.reset();
    }
  }
  // Close the registry's holes once they are many (each component keeps its place number).
  if (registryHoles_ >= 64 && registryHoles_ * 4 >= registry_.size()) {
    // A registry of 256 entries is closed up at 64 holes, one of 1000 at 250. Survivors move
    // forward in order, so creation order is kept.
    size_t kept = 0;
    for (Component* c : registry_) {
      if (!c) continue;
      c->registrySlot_ = static_cast<uint32_t>(kept);
      registry_[kept++] = c;
    }
    registry_.resize(kept);
    registryHoles_ = 0;
  }
}

}  // namespace iaido
