#pragma once
// Names for the cases of a parameterised table, so ctest and a failure say which case it was
// ("Input/TouchPhaseTable.Sequence/press_hold_move_release") instead of its index.

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace iaido::testing {

// A label as a test name: letters and digits kept, everything else an underscore.
inline std::string CaseName(std::string_view label) {
  std::string n;
  for (char c : label) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

// Names each case by its `name` member.
struct ByCaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.name);
  }
};

// Names each case by what its PrintTo says about it.
struct ByPrintedCase {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(::testing::PrintToString(info.param));
  }
};

}  // namespace iaido::testing
