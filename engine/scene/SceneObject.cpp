/*
 * Keeps a tree of objects consistent while it is rearranged, switched on and off, and moved. Each
 * object is owned by its parent's list or the scene's root list, and reparenting moves the owning
 * pointer between them. Activity flows down from the scene through RefreshActiveInHierarchy, which
 * runs component callbacks when the combined state flips. Setters mark a subtree's transforms
 * dirty and LocalToWorld rebuilds them on demand. Structural edits raise a version number up the
 * ancestors.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace iaido {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), id_(scene.nextObjectId_++) {
  ++scene.objectCount_;
}

// The scene must still be alive here. Children die with children_, and each lowers the count for
// itself.
SceneObject::~SceneObject() { --scene_->objectCount_; }

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : scene_->live_);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = activeSelf_ && parentActive && !destroyPending_ && !held_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    // Indexed because a callback may attach components and grow the vector. Attach starts such a
    // newcomer itself, and the created_ and live_ checks keep this loop from starting it twice.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.destroyPending_) continue;
      if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
      }
      if (c.enabled_ && !c.live_ && activeInHierarchy_) {
        c.live_ = true;
        scene_->WentLive(c);
        c.OnEnable();
      }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(activeInHierarchy_);
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.live_) {
        c.live_ = false;
        scene_->WentDark(c);
        c.OnDisable();
      }
      scene_->Notify(c);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(false);
  }
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_->Register(ref);
  // On an inactive object OnCreate waits for the first activation. The state is checked again
  // after OnCreate, as the callback may have deactivated the object or already brought this
  // component live.
  if (activeInHierarchy_) {
    ref.created_ = true;
    ref.OnCreate();
    if (ref.enabled_ && activeInHierarchy_ && !ref.live_) {
      ref.live_ = true;
      scene_->WentLive(ref);
      ref.OnEnable();
    }
  }
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int current = SiblingIndex();
  if (current < 0) return;
  // The index is the final position: in A B C D, moving A to 2 first leaves B C D, then gives B C
  // A D. The clamp keeps the insert position valid in the shortened list.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  auto self = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(self));
  if (parent_) parent_->HierarchyChanged();
}

void SceneObject::SetName(std::string name) {
  name_ = std::move(name);
  HierarchyChanged();
}

void SceneObject::HierarchyChanged() {
  for (SceneObject* o = this; o; o = o->parent_) ++o->hierarchyVersion_;
}

void SceneObject::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Hands ownership to the caller; dropping the result destroys the object. parent_ still names the
// old parent afterwards, so the caller has to set it.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
  if (parent_) parent_->HierarchyChanged();
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) {
      auto self = std::move(list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return self;
    }
  }
  return nullptr;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before detaching, since these values are composed through the old parent.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  auto self = DetachFromOwner();
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
    newParent->HierarchyChanged();
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
    // Local scale is world scale divided by the parent's, per axis: 6 under a parent of 2 gives 3.
    // A parent axis near zero keeps the world number undivided.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  // Done last, so that OnEnable and OnDisable run with the new parent and transform in place.
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : scene_->live_);
}

// Each step takes the first child with a matching name and does not back up to try a later
// namesake. An empty path gives null; "Body/" finds the same object as "Body".
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& ch : cur->children_)
      if (ch->name_ == part) {
        next = ch.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

SceneObject* SceneObject::FindDeep(std::string_view name) const {
  for (const auto& ch : children_) {
    if (ch->name_ == name) return ch.get();
    if (SceneObject* found = ch->FindDeep(name)) return found;
  }
  return nullptr;
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void SceneObject::MarkDirty() {
  // A dirty object has only dirty descendants, because LocalToWorld cleans the parent before the
  // child, so the walk can stop here.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto& ch : children_) ch->MarkDirty();
}

void SceneObject::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void SceneObject::SetLocalRotation(Quat q) {
  localRotation_ = q;
  eulerHintValid_ = false;
  MarkDirty();
}

// While the hint holds, the angles come back as they were set: 370 degrees stays 370, which the
// quaternion alone could not tell from 10.
Vec3 SceneObject::LocalEulerAngles() const { return eulerHintValid_ ? localEulerHint_ : localRotation_.EulerAngles(); }

void SceneObject::SetLocalEulerAngles(Vec3 degrees) {
  // The same angles again: the rotation made from them is already there.
  if (eulerHintValid_ && degrees == localEulerHint_) return;
  localRotation_ = Quat::Euler(degrees);
  localEulerHint_ = degrees;
  eulerHintValid_ = true;
  MarkDirty();
}

void SceneObject::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& SceneObject::LocalToWorld() const {
  if (worldDirty_) {
    Mat4 local = Mat4::Trs(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldDirty_ = false;
  }
  return localToWorld_;
}

Vec3 SceneObject::Position() const {
  const Mat4& m = LocalToWorld();
  return {m.m[12], m.m[13], m.m[14]};
}

void SceneObject::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->WorldToLocal().TransformPoint(p) : p); }

Quat SceneObject::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

// Solves parent * local = q for local. With both turns about y, a parent at 90 degrees and q at
// 120 leave 30.
void SceneObject::SetRotation(Quat q) { SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q); }

Vec3 SceneObject::LossyScale() const {
  Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3::One();
  return localScale_.Scaled(parentScale);
}

void SceneObject::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - Position();
  if (dir.Length() < 1e-6f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

}  // namespace iaido
