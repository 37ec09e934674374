#pragma once
// The components of a scene that a pass visits, kept in creation order as they change state
// instead of searched for each frame: a component joins when it goes live (enabled on an active
// object) and leaves when it stops, in constant time either way.
//
// Members live in `main_`, sorted by creation order, with holes where members left. A member
// that joins behind the last one (shown again, or enabled later) waits in the small sorted
// `arrivals_` list until the next visit that is not inside another one merges both. A visit
// walks the two lists merged, so a component that joins during a visit, after the one being
// visited, is still visited in its place, as a walk over every component in creation order
// would do.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace iaido {

class ActiveList {
 public:
  // `which` picks the component's slot field for this list (Component::kListCount of them).
  explicit ActiveList(int which) : which_(which) {}
  ActiveList(const ActiveList&) = delete;
  ActiveList& operator=(const ActiveList&) = delete;

  bool Contains(const Component& c) const { return c.listSlots_[which_] != kNone; }
  bool Empty() const { return main_.size() == holes_ && arrivals_.empty(); }
  size_t Size() const { return main_.size() - holes_ + arrivals_.size(); }

  void Add(Component& c) {
    int32_t& slot = c.listSlots_[which_];
    if (slot != kNone) return;
    if (c.order_ > lastOrder_) {
      lastOrder_ = c.order_;
      slot = static_cast<int32_t>(main_.size());
      main_.push_back(&c);
      return;
    }
    // Sorted insert; the arrivals behind it move up one place.
    size_t at = arrivals_.size();
    while (at > 0 && arrivals_[at - 1]->order_ > c.order_) --at;
    arrivals_.insert(arrivals_.begin() + static_cast<std::ptrdiff_t>(at), &c);
    for (size_t k = at; k < arrivals_.size(); ++k) arrivals_[k]->listSlots_[which_] = ArrivalSlot(k);
  }

  void Remove(Component& c) {
    int32_t& slot = c.listSlots_[which_];
    if (slot == kNone) return;
    if (slot >= 0) {
      main_[static_cast<size_t>(slot)] = nullptr;
      ++holes_;
    } else {
      const size_t at = ArrivalIndex(slot);
      arrivals_.erase(arrivals_.begin() + static_cast<std::ptrdiff_t>(at));
      for (size_t k = at; k < arrivals_.size(); ++k) arrivals_[k]->listSlots_[which_] = ArrivalSlot(k);
    }
    slot = kNone;
  }

  // fn(Component&) for every member in creation order, members that join during the walk after
  // the current one included, members that leave before their turn skipped.
  template <class F>
  void ForEach(F&& fn) {
    if (visiting_ == 0) Compact();
    ++visiting_;
    size_t i = 0;
    uint64_t last = 0;
    for (;;) {
      while (i < main_.size() && !main_[i]) ++i;
      Component* next = i < main_.size() ? main_[i] : nullptr;
      if (!arrivals_.empty()) {
        // The first arrival after the last one visited (arrivals are few).
        Component* arrival = nullptr;
        for (Component* a : arrivals_)
          if (a->order_ > last) {
            arrival = a;
            break;
          }
        if (arrival && (!next || arrival->order_ < next->order_)) next = arrival;
      }
      if (!next) break;
      if (i < main_.size() && next == main_[i]) ++i;
      last = next->order_;
      fn(*next);
    }
    --visiting_;
  }

 private:
  static constexpr int32_t kNone = INT32_MIN;
  static int32_t ArrivalSlot(size_t k) { return -1 - static_cast<int32_t>(k); }
  static size_t ArrivalIndex(int32_t slot) { return static_cast<size_t>(-1 - slot); }

  // Merges the arrivals in and closes the holes (when there are enough to be worth it).
  void Compact() {
    if (arrivals_.empty() && (holes_ < 64 || holes_ * 4 < main_.size())) return;
    merged_.clear();
    merged_.reserve(main_.size() - holes_ + arrivals_.size());
    size_t a = 0;
    for (Component* m : main_) {
      if (!m) continue;
      while (a < arrivals_.size() && arrivals_[a]->order_ < m->order_) merged_.push_back(arrivals_[a++]);
      merged_.push_back(m);
    }
    while (a < arrivals_.size()) merged_.push_back(arrivals_[a++]);
    main_.swap(merged_);
    arrivals_.clear();
    holes_ = 0;
    for (size_t k = 0; k < main_.size(); ++k) main_[k]->listSlots_[which_] = static_cast<int32_t>(k);
    if (!main_.empty()) lastOrder_ = main_.back()->order_;
  }

  int which_;
  std::vector<Component*> main_;
  std::vector<Component*> arrivals_;
  std::vector<Component*> merged_;  // Compact's output, swapped in (its storage is reused)
  size_t holes_ = 0;
  uint64_t lastOrder_ = 0;
  int visiting_ = 0;
};

}  // namespace iaido
