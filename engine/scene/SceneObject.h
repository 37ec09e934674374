#pragma once
// An object of a scene: a name, an active flag, a place in a hierarchy, a transform and a list
// of components. Objects are created and owned by their Scene (roots) or by their parent.
//
// Transform: local position, local rotation (a quaternion; Euler angles in degrees applied z,
// then x, then y, see engine/core/Math.h) and local scale, relative to the parent. World values
// compose parent * local.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"

namespace iaido {

class Scene;

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  Scene& OwnerScene() const { return *scene_; }
  uint64_t Id() const { return id_; }
  // Marked for destruction: it still exists until the end of the current pass.
  bool IsDestroyed() const { return destroyPending_; }

  // Activation.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy. Children are ordered; index 0 is the first.
  SceneObject* Parent() const { return parent_; }
  // Moves this object under newParent (null: a root). With worldPositionStays the world
  // transform is kept, otherwise the local one.
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* Child(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by "/"-separated path of child names ("Body/Arm/Hand"), or null.
  SceneObject* Find(std::string_view path) const;
  // The first descendant (depth first, this object excluded) with that name, or null.
  SceneObject* FindDeep(std::string_view name) const;
  // "Root/Child/Grandchild".
  std::string Path() const;
  // Changes whenever an object is added below this one (at any depth), taken away from below it,
  // renamed or reordered. A part found by path below this object is still the one that path
  // names, and still exists, while the number holds.
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }

  // Transform, local.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  // Transform, world.
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 LossyScale() const;
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  // Turns the object so that its +z points at the target.
  void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
  void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    static_cast<Component&>(ref).typeIndex_ = ComponentTypeIndex<T>();
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  // This object first, then its descendants depth first. Inactive ones are included.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren() const {
    std::vector<T*> out;
    CollectInChildren<T>(out);
    return out;
  }
  // fn(T&) for each T of this object and its descendants, in GetComponentsInChildren's order,
  // without building a list.
  template <class T, class F>
  void ForEachComponentInChildren(F&& fn) const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyPending_) fn(*t);
    for (const auto& ch : children_) ch->ForEachComponentInChildren<T>(fn);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  template <class T>
  void CollectInChildren(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
    for (const auto& ch : children_) ch->CollectInChildren<T>(out);
  }
  void Attach(std::unique_ptr<Component> c);
  void MarkDirty();
  void HierarchyChanged();  // this object and every ancestor
  void RefreshActiveInHierarchy(bool parentActive);
  std::unique_ptr<SceneObject> DetachFromOwner();

  Scene* scene_;
  std::string name_;
  uint64_t id_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool held_ = false;  // being built by Instantiate: not active yet
  SceneObject* parent_ = nullptr;
  uint64_t hierarchyVersion_ = 0;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Vec3 localEulerHint_{};
  bool eulerHintValid_ = true;
  mutable Mat4 localToWorld_;
  mutable bool worldDirty_ = true;
};

}  // namespace iaido
