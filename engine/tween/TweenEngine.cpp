/*
 * Animates objects, alpha targets and callback values over time, with pooled TweenData records
 * behind small Tween handles. A factory method takes a record through Create and returns a handle,
 * whose chained setters adjust the record before Step first advances it. Step runs down the delay,
 * lets Begin fix the start value, has Apply write the eased value, and ends the tween after its
 * last pass. Ending only zeroes the record's id; Compact later clears the record and returns it to
 * the free list. Handles compare ids, so one left over from an ended tween does nothing even after
 * its record is reused.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace iaido {

namespace detail {

// The kind decides where Begin reads a missing start value and where Apply writes the result.
enum TweenKind : int { kMove, kMoveLocal, kScale, kRotate, kAlpha, kProperty, kFloat, kVec3, kColor, kTimer };

// One record serves all kinds: from and to hold a float in x, a vector in xyz or a color in all
// four parts. Pointers to objects and targets are not owned, so a tween must be ended before what
// it points at goes away.
struct TweenData {
  int id = 0;  // 0 once ended
  int kind = kTimer;
  SceneObject* owner = nullptr;
  AlphaTarget* alpha = nullptr;
  // Compared against the component passed to ComponentDeactivated; null when the alpha target is
  // not a component.
  const Component* alphaComponent = nullptr;
  Vec4 from{};
  Vec4 to{};
  float seconds = 0;
  float delayLeft = 0;
  float elapsed = 0;
  int passes = 1;  // passes left, the current one included; negative: without end
  iaido::Ease ease = iaido::Ease::Linear;
  // False until a start value is given or Begin has read one from the target.
  bool hasFrom = false;
  // Set once the delay is over; from then on Delay has no effect.
  bool begun = false;
  bool pingPong = false;
  bool backward = false;
  bool ignoreTimeScale = false;
  bool fresh = false;  // created during the tween pass: first steps next frame
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
  std::function<void(float)> setFloat;
  std::function<void(Vec3)> setVec3;
  std::function<void(Color)> setColor;
  std::function<Vec3()> getVec3;
};

}  // namespace detail

using detail::TweenData;

namespace {
// Does not clamp t, so curves that overshoot carry the value past b or back behind a.
Vec4 Lerp4(Vec4 a, Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Vec4 FromColor(Color c) { return {c.r, c.g, c.b, c.a}; }
// Sixty frames of 1/60 s add up to a hair under 1 s in floats: a pass or a delay that is this
// close to its end counts as over, so it ends on the frame the player expects.
constexpr float kEndSlackSeconds = 1e-5f;
}  // namespace

// Tween handle ----------------------------------------------------------------------------------

TweenData* Tween::Live() const { return data_ && id_ != 0 && data_->id == id_ ? data_ : nullptr; }

bool Tween::Running() const { return Live() != nullptr; }

Tween& Tween::Ease(iaido::Ease ease) {
  if (TweenData* d = Live()) d->ease = ease;
  return *this;
}

// Replaces an earlier delay instead of adding to it. Negative and NaN delays become 0.
Tween& Tween::Delay(float seconds) {
  if (TweenData* d = Live(); d && !d->begun) d->delayLeft = seconds > 0 ? seconds : 0;
  return *this;
}

// Only stores the start value and keeps Begin from reading the target. Nothing is written until
// the first Apply, so during a delay the target stays as it was.
Tween& Tween::From(float value) {
  if (TweenData* d = Live()) {
    d->from = {value, 0, 0, 0};
    d->hasFrom = true;
  }
  return *this;
}

Tween& Tween::From(Vec3 value) {
  if (TweenData* d = Live()) {
    d->from = Vec4(value, 0);
    d->hasFrom = true;
  }
  return *this;
}

Tween& Tween::From(Color value) {
  if (TweenData* d = Live()) {
    d->from = FromColor(value);
    d->hasFrom = true;
  }
  return *this;
}

// Step treats 0 and 1 alike as the last pass, so both play once; 3 plays three times, and a
// negative count repeats until cancelled.
Tween& Tween::Repeat(int passes) {
  if (TweenData* d = Live()) d->passes = passes < 0 ? -1 : passes;
  return *this;
}

// Counts one-way passes: 2 goes to the end value and back to the start, 3 ends on the end value
// again.
Tween& Tween::PingPong(int passes) {
  if (TweenData* d = Live()) {
    d->pingPong = true;
    d->passes = passes < 0 ? -1 : passes;
  }
  return *this;
}

Tween& Tween::IgnoreTimeScale(bool ignore) {
  if (TweenData* d = Live()) d->ignoreTimeScale = ignore;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void(float)> onUpdate) {
  if (TweenData* d = Live()) d->onUpdate = std::move(onUpdate);
  return *this;
}

// Runs only when the last pass finishes; a cancelled tween or an endless one does not call it.
Tween& Tween::OnComplete(std::function<void()> onComplete) {
  if (TweenData* d = Live()) d->onComplete = std::move(onComplete);
  return *this;
}

// Leaves the target at the last value written.
void Tween::Cancel() {
  if (TweenData* d = Live()) engine_->Kill(*d);
}

// Engine ----------------------------------------------------------------------------------------

TweenEngine::TweenEngine() = default;
// Defined here because destroying the pooled records needs the complete TweenData type.
TweenEngine::~TweenEngine() = default;

TweenData& TweenEngine::Create(int kind, SceneObject* owner, float seconds) {
  // Step walks active_ by index, so entries must not move up while a pass is under way.
  if (needsCompact_ && !stepping_) Compact();
  TweenData* d;
  if (!free_.empty()) {
    d = free_.back();
    free_.pop_back();
  } else {
    // Each record has its own allocation, so the raw pointers in active_, free_ and the handles
    // stay valid when pool_ grows.
    pool_.push_back(std::make_unique<TweenData>());
    d = pool_.back().get();
    // Every tween can come back to the free list without it growing then.
    if (free_.capacity() < pool_.capacity()) free_.reserve(pool_.capacity());
  }
  *d = TweenData{};
  d->id = nextId_;
  // Wraps from INT_MAX to 1, skipping 0, which marks an ended record.
  nextId_ = nextId_ == INT_MAX ? 1 : nextId_ + 1;
  d->kind = kind;
  d->owner = owner;
  // Negative and NaN lengths become 0, which finishes a single-pass tween on the first step after
  // its delay.
  d->seconds = seconds > 0 ? seconds : 0;
  d->fresh = stepping_;
  active_.push_back(d);
  ++running_;
  return *d;
}

Tween TweenEngine::HandleOf(TweenData& data) { return Tween(this, &data, data.id); }

void TweenEngine::Kill(TweenData& data) {
  // A second kill must not lower running_ again.
  if (data.id == 0) return;
  data.id = 0;
  --running_;
  needsCompact_ = true;
  // The callbacks are released by Compact: this tween's own callback may be running right now.
}

// Must not run during a pass: it shifts entries and destroys callbacks, one of which could be
// executing. Keeping the order means tweens are still applied in the order they were created.
void TweenEngine::Compact() {
  // The live ones move up in order (std::stable_partition would take a buffer from the heap).
  size_t kept = 0;
  for (TweenData* d : active_) {
    if (d->id != 0) {
      // kept never passes the read position, so no unread entry is overwritten: live, ended, live
      // becomes two live entries, and the resize drops the tail.
      active_[kept++] = d;
    } else {
      *d = TweenData{};
      free_.push_back(d);
    }
  }
  active_.resize(kept);
  needsCompact_ = false;
}

// Leaves the start value open, so Begin takes it from the object once the delay is over.
Tween TweenEngine::TransformTo(int kind, SceneObject& object, Vec3 to, float seconds) {
  TweenData& d = Create(kind, &object, seconds);
  d.to = Vec4(to, 0);
  return HandleOf(d);
}

Tween TweenEngine::Move(SceneObject& object, Vec3 worldPosition, float seconds) {
  return TransformTo(detail::kMove, object, worldPosition, seconds);
}

Tween TweenEngine::MoveLocal(SceneObject& object, Vec3 localPosition, float seconds) {
  return TransformTo(detail::kMoveLocal, object, localPosition, seconds);
}

Tween TweenEngine::Scale(SceneObject& object, Vec3 localScale, float seconds) {
  return TransformTo(detail::kScale, object, localScale, seconds);
}

// The three angles are interpolated as plain numbers, so from 350 to 10 turns back through 340
// degrees, not forward through 20.
Tween TweenEngine::Rotate(SceneObject& object, Vec3 localEulerDegrees, float seconds) {
  return TransformTo(detail::kRotate, object, localEulerDegrees, seconds);
}

// Uses the first component, in list order, that is an AlphaTarget and not destroyed. If there is
// none, the empty handle returned makes chained setters do nothing.
Tween TweenEngine::Alpha(SceneObject& object, float alpha, float seconds) {
  for (const auto& c : object.Components()) {
    if (c->IsDestroyed()) continue;
    if (auto* target = dynamic_cast<AlphaTarget*>(c.get())) return Alpha(*target, alpha, seconds);
  }
  Log::Warning("alpha tween on \"" + object.Name() + "\", which has nothing with an alpha");
  return {};
}

Tween TweenEngine::Alpha(AlphaTarget& target, float alpha, float seconds) {
  // A cross-cast from the interface to the component that may implement it. When it fails, the
  // tween has no owner and CancelAll for an object does not reach it, so the caller must keep the
  // target alive or cancel the tween.
  auto* component = dynamic_cast<Component*>(&target);
  TweenData& d = Create(detail::kAlpha, component ? &component->Object() : nullptr, seconds);
  d.alpha = &target;
  d.alphaComponent = component;
  d.to = {alpha, 0, 0, 0};
  return HandleOf(d);
}

// get is called at most once, when the delay ends, and not at all if From supplied a start value.
// set is called on each applied step.
Tween TweenEngine::Property(SceneObject& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                            float seconds) {
  TweenData& d = Create(detail::kProperty, &owner, seconds);
  d.getVec3 = std::move(get);
  d.setVec3 = std::move(set);
  d.to = Vec4(to, 0);
  return HandleOf(d);
}

Tween TweenEngine::Value(SceneObject& owner, float from, float to, float seconds, std::function<void(float)> set) {
  TweenData& d = Create(detail::kFloat, &owner, seconds);
  d.setFloat = std::move(set);
  d.from = {from, 0, 0, 0};
  d.to = {to, 0, 0, 0};
  // Both ends are known, so Begin has nothing to read; set is first called from Step, not here.
  d.hasFrom = true;
  return HandleOf(d);
}

Tween TweenEngine::Value(SceneObject& owner, Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> set) {
  TweenData& d = Create(detail::kVec3, &owner, seconds);
  d.setVec3 = std::move(set);
  d.from = Vec4(from, 0);
  d.to = Vec4(to, 0);
  d.hasFrom = true;
  return HandleOf(d);
}

Tween TweenEngine::Value(SceneObject& owner, Color from, Color to, float seconds, std::function<void(Color)> set) {
  TweenData& d = Create(detail::kColor, &owner, seconds);
  d.setColor = std::move(set);
  d.from = FromColor(from);
  d.to = FromColor(to);
  d.hasFrom = true;
  return HandleOf(d);
}

// The wait is the tween's length, not its delay, and a timer writes no value. Even with 0 seconds
// the call comes from a later Step, never from inside this method.
Tween TweenEngine::DelayedCall(SceneObject& owner, float seconds, std::function<void()> onComplete) {
  TweenData& d = Create(detail::kTimer, &owner, seconds);
  d.onComplete = std::move(onComplete);
  d.hasFrom = true;
  return HandleOf(d);
}

TweenData* TweenEngine::FindRunning(int id) const {
  // Ended records stay in active_ with id 0 until Compact, so a search for 0 could return one of
  // them.
  if (id == 0) return nullptr;
  for (TweenData* d : active_)
    if (d->id == id) return d;
  return nullptr;
}

Tween TweenEngine::Find(int id) {
  TweenData* d = FindRunning(id);
  return d ? HandleOf(*d) : Tween{};
}

bool TweenEngine::IsRunning(int id) const { return FindRunning(id) != nullptr; }

void TweenEngine::Cancel(int id) {
  if (TweenData* d = FindRunning(id)) Kill(*d);
}

void TweenEngine::CancelAll(const SceneObject& object) {
  // Kill only marks records and leaves active_ unchanged, which makes this loop valid even when a
  // callback calls it during Step.
  for (TweenData* d : active_)
    if (d->id != 0 && d->owner == &object) Kill(*d);
}

void TweenEngine::CancelAll() {
  for (TweenData* d : active_) Kill(*d);
}

int TweenEngine::RunningCount() const { return running_; }

// Ends the tweens before Apply could use their owner pointer again.
void TweenEngine::ObjectDestroyed(SceneObject& object) { CancelAll(object); }

void TweenEngine::ComponentDeactivated(Component& component) {
  // Only a component on its way out matters: a deactivated image keeps its tweens.
  if (!component.IsDestroyed() || running_ == 0) return;
  // Ends only the alpha tweens that write to this component; others on the same object go on.
  for (TweenData* d : active_)
    if (d->id != 0 && d->alphaComponent == &component) Kill(*d);
}

// Runs once, after the delay, so changes made to the target during the delay count toward the
// start value. Later passes reuse that value instead of reading the target again.
void TweenEngine::Begin(TweenData& d) {
  d.begun = true;
  if (d.hasFrom) return;
  switch (d.kind) {
    case detail::kMove: d.from = Vec4(d.owner->Position(), 0); break;
    case detail::kMoveLocal: d.from = Vec4(d.owner->LocalPosition(), 0); break;
    case detail::kScale: d.from = Vec4(d.owner->LocalScale(), 0); break;
    case detail::kRotate: d.from = Vec4(d.owner->LocalEulerAngles(), 0); break;
    case detail::kAlpha: d.from = {d.alpha->Alpha(), 0, 0, 0}; break;
    case detail::kProperty:
      if (d.getVec3) d.from = Vec4(d.getVec3(), 0);
      break;
    default: break;
  }
  d.hasFrom = true;
}

void TweenEngine::Apply(TweenData& d, float progress) {
  // The way back replays the same curve in reverse: progress 0.25 becomes 0.75, which InQuad turns
  // into 0.5625.
  const float along = d.backward ? 1 - progress : progress;
  const float eased = Evaluate(d.ease, along);
  const Vec4 v = Lerp4(d.from, d.to, eased);
  // A setter may cancel this tween, which zeroes d.id; the check below then skips onUpdate. The
  // record itself is not recycled until the pass is over.
  const int id = d.id;
  switch (d.kind) {
    case detail::kMove: d.owner->SetPosition(v.Xyz()); break;
    case detail::kMoveLocal: d.owner->SetLocalPosition(v.Xyz()); break;
    case detail::kScale: d.owner->SetLocalScale(v.Xyz()); break;
    case detail::kRotate: d.owner->SetLocalEulerAngles(v.Xyz()); break;
    case detail::kAlpha: d.alpha->SetAlpha(v.x); break;
    case detail::kProperty:
    case detail::kVec3:
      if (d.setVec3) d.setVec3(v.Xyz());
      break;
    case detail::kFloat:
      if (d.setFloat) d.setFloat(v.x);
      break;
    case detail::kColor:
      if (d.setColor) d.setColor(Color(v.x, v.y, v.z, v.w));
      break;
    default: break;
  }
  // A float tween reports its current value, the other kinds report the eased fraction.
  if (d.id == id && d.onUpdate) d.onUpdate(d.kind == detail::kFloat ? v.x : eased);
}

void TweenEngine::Step(float scaledSeconds, float unscaledSeconds) {
  if (needsCompact_) Compact();
  stepping_ = true;
  // Tweens created by callbacks are appended beyond this count, so this pass does not visit them.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    // Refers to the pooled record, not to the vector's element, so it survives active_ growing
    // during a callback.
    TweenData& d = *active_[i];
    if (d.id == 0 || d.fresh) continue;
    const int id = d.id;
    float dt = d.ignoreTimeScale ? unscaledSeconds : scaledSeconds;
    // Negative and NaN times count as no time; a tween that has begun still writes its value.
    if (!(dt > 0)) dt = 0;
    if (!d.begun) {
      d.delayLeft -= dt;
      if (d.delayLeft > kEndSlackSeconds) continue;
      // Time beyond the delay goes into the tween: with 0.010 s left and a 0.016 s frame, it
      // starts 0.006 s in. Without a delay the whole frame time comes through.
      dt = d.delayLeft < 0 ? -d.delayLeft : 0;
      d.delayLeft = 0;
      Begin(d);
    }
    d.elapsed += dt;
    bool finished = false;
    // Loops because one long frame can cover several passes: with 0.1 s passes, 0.25 s elapsed
    // uses up two and leaves 0.05 s of the third.
    while (d.elapsed + kEndSlackSeconds >= d.seconds) {
      if (d.passes >= 0 && d.passes <= 1) {
        finished = true;
        break;
      }
      if (d.seconds <= 0) {  // a zero-length tween without end holds its end value
        d.elapsed = 0;
        break;
      }
      if (d.passes > 0) --d.passes;
      // The slack can end a pass slightly early, which would leave a small negative remainder; the
      // clamp makes it 0.
      d.elapsed = std::max(0.0f, d.elapsed - d.seconds);
      if (d.pingPong) d.backward = !d.backward;
    }
    if (!finished) {
      Apply(d, d.seconds > 0 ? d.elapsed / d.seconds : 1.0f);
      continue;
    }
    // Writes progress 1 exactly, however far the frame ran past the end, so the result does not
    // depend on frame rate.
    if (d.kind != detail::kTimer) Apply(d, 1);
    if (d.id != id) continue;  // cancelled by its own update
    // Moved out and ended before the call, so inside the callback the tween no longer counts as
    // running, and the function stays alive whatever happens to the record.
    std::function<void()> onComplete = std::move(d.onComplete);
    Kill(d);
    if (onComplete) onComplete();
  }
  stepping_ = false;
  // Tweens created during this pass become eligible for the next one.
  for (TweenData* d : active_) d->fresh = false;
  // Now that the loop is done, the ended records can be cleared and their callbacks released.
  if (needsCompact_) Compact();
}

}  // namespace iaido
