#pragma once
// A stable sort that allocates nothing: std::stable_sort asks for a temporary buffer on every
// call, which a per-frame sort must not do. Insertion into the sorted front, so meant for lists
// that are short or already nearly in order (cameras, canvases, last frame's draw order).

#include <algorithm>
#include <iterator>

namespace iaido {

template <class It, class Less>
void StableSortInPlace(It first, It last, Less less) {
  for (It i = first; i != last; ++i) std::rotate(std::upper_bound(first, i, *i, less), i, std::next(i));
}

}  // namespace iaido
