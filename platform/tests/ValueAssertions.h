// Assertions on platform::Value for the platform's tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/Value.h"

namespace platform::testing {

// Equal values of the same kinds all the way down (Value's own == treats 1, 1.0 and true alike):
// NaN matches NaN, and a double's sign must match too.
inline ::testing::AssertionResult sameKinds(const Value& a, const Value& b) {
  bool bothNaN =
      a.isDouble() && b.isDouble() && std::isnan(a.doubleValue()) && std::isnan(b.doubleValue());
  if (a.kind() != b.kind() || !(bothNaN || a == b))
    return ::testing::AssertionFailure() << a.description() << " vs " << b.description();
  if (a.isDouble() && std::signbit(a.doubleValue()) != std::signbit(b.doubleValue()))
    return ::testing::AssertionFailure() << "sign of " << a.description() << " differs";
  if (auto* x = a.asArray()) {
    for (size_t i = 0; i < x->size(); ++i)
      if (auto r = sameKinds((*x)[i], (*b.asArray())[i]); !r)
        return r;
  }
  if (auto* x = a.asDictionary()) {
    if (x->keys() != b.asDictionary()->keys())
      return ::testing::AssertionFailure() << "key order differs";
    for (const auto& [k, v] : *x)
      if (auto r = sameKinds(v, b[k]); !r)
        return r;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace platform::testing
