#pragma once
// A scene: the root objects, the update passes over their components, and deferred destruction.
// While a scene is being built (between construction and EndBuild) nothing is activated, so every
// reference can be wired before the first OnCreate runs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Math.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

// A recipe that builds a fresh object tree under the given root (children, components, values).
struct Template {
  std::string name;
  std::function<void(SceneObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
 public:
  Scene(EngineContext& context, int buildIndex, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int BuildIndex() const { return buildIndex_; }
  const std::string& Name() const { return name_; }
  EngineContext& Context() const { return *context_; }

  // Ends the build: activates the roots (OnCreate and OnEnable run, parents before children).
  void EndBuild();
  bool Built() const { return live_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Builds a copy of the template at the world position and rotation; its components' OnCreate
  // and OnEnable run before this returns (when the copy ends up active).
  SceneObject& Instantiate(const Template& recipe, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
  // Deferred to the end of the current pass (FlushDestroys).
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  // A root by name, or a path "Root/Child/..." from a root; failing that, the first object with
  // that name anywhere (depth first, roots in order).
  SceneObject* Find(std::string_view pathOrName) const;
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  // Components in creation order, destroyed ones skipped.
  template <class F>
  void ForEachComponent(F&& fn) const {
    for (Component* c : registry_)
      if (c && !c->destroyPending_) fn(*c);
  }
  template <class T>
  T* FindComponent() const {
    for (Component* c : registry_)
      if (auto* t = ComponentCast<T>(c); t && !c->destroyPending_) return t;
    return nullptr;
  }
  // The live components (enabled, on an active object) that draw (renderers and cameras), in
  // creation order: what the renderer looks at, without walking the rest.
  template <class F>
  void ForEachDrawn(F&& fn) const {
    drawnList_.ForEach([&](Component& c) {
      if (!c.destroyPending_) fn(static_cast<const Component&>(c));
    });
  }
  // How many components are live (enabled, on an active object) and registered in all.
  size_t LiveComponentCount() const { return liveList_.Size(); }
  size_t ComponentCount() const { return registry_.size() - registryHoles_; }
  size_t ObjectCount() const { return objectCount_; }
  // Objects created since the scene was made (destroyed ones included).
  uint64_t ObjectsCreated() const { return nextObjectId_ - 1; }

  // The loop's passes.
  void RunStartPass();
  void RunFixedStepPass();
  void RunFramePass();
  void FlushDestroys();

 private:
  friend class SceneObject;
  friend class Component;
  void Register(Component& c);
  void DestroyTree(SceneObject& object);
  // A component's last steps: disabled if it was live, observers told, OnDestroy if it was ever
  // created, and taken out of the registry and the queues.
  void EndComponent(Component& c);
  void Notify(Component& c);
  // Keeps the pass lists up to date: called as a component's live flag turns on or off.
  void WentLive(Component& c);
  void WentDark(Component& c);

  EngineContext* context_;
  int buildIndex_;
  std::string name_;
  bool live_ = false;
  bool tearingDown_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> registry_;  // creation order, with holes where components ended
  size_t registryHoles_ = 0;
  // The frame and fixed-step passes walk the live components only; the renderer the live ones
  // that draw; the start pass the live ones that have not started. Mutable: a walk over a const
  // scene may tidy a list up without changing what it holds.
  mutable ActiveList liveList_{0};
  mutable ActiveList drawnList_{1};
  mutable ActiveList waitingList_{2};
  std::vector<SceneObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  uint64_t nextOrder_ = 1;
  uint64_t nextObjectId_ = 1;
  size_t objectCount_ = 0;
};

}  // namespace iaido
