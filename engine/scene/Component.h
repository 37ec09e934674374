#pragma once
// A behaviour attached to a SceneObject. The scene calls the hooks in this order:
//   OnCreate     once, when the object is first active in the hierarchy (even if the component
//                is disabled), or at once when added to an active object;
//   OnEnable     each time the component becomes enabled while its object is active;
//   OnStart      once, before the component's first OnFrame ("before the first frame");
//   OnFixedStep  every fixed step, OnFrame every frame: only while active and enabled;
//   OnDisable    each time it stops being enabled-and-active;
//   OnDestroy    once, when the component or its object is destroyed (end of the pass).

#include <cstdint>

#include "engine/core/EngineContext.h"

namespace iaido {

class SceneObject;
class Scene;
class ActiveList;
class References;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& Object() const { return *object_; }
  Scene& OwnerScene() const;
  EngineContext& Engine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool Created() const { return created_; }
  bool Started() const { return started_; }
  bool IsDestroyed() const { return destroyPending_; }
  // The dense index of this component's class (see ComponentCast.h), set when it is added to an
  // object; UINT32_MAX before that.
  uint32_t TypeIndex() const { return typeIndex_; }
  // The references this component needs, required and optional (engine/scene/References.h);
  // building a scene checks that every required one is set.
  virtual void DeclareReferences(References& refs) const { (void)refs; }

 protected:
  // Renderers and cameras say so when they are made: the renderer visits only these.
  void MarkDrawn() { drawn_ = true; }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class ActiveList;
  // The scene's lists this component can be in (see Scene: live, drawn, waiting to start).
  static constexpr int kListCount = 3;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyPending_ = false;
  bool destroyed_ = false;
  bool drawn_ = false;
  uint64_t order_ = 0;                  // creation order: the update passes run in it
  uint32_t registrySlot_ = UINT32_MAX;  // its place in the scene's registry
  int32_t listSlots_[kListCount] = {INT32_MIN, INT32_MIN, INT32_MIN};
  uint32_t typeIndex_ = UINT32_MAX;
};

}  // namespace iaido
