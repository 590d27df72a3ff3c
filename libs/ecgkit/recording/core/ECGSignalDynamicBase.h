// ECGSignalDynamicBase: a signal, one growable sequence of samples of one unit (units::jkw or
// units::mV over a number type) at a sample rate that is part of its type and not stored. Element
// access, size, growth and assignment are those of the underlying vector; Convert, ToVector and
// CopyTo read the samples out in another unit or number type without changing the signal.
// signal_type::ECGSignalTypedef names the signal class for a unit, a size and a rate; the dynamic
// size (-1) is the only one the kit uses.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "ECGEnums.h"
#include "Units.h"

namespace ritmova::zq {

template <typename Unit, SampleRate Rate>
class ECGSignalDynamicBase : public std::vector<Unit> {
 public:
  using unit_type = Unit;
  static constexpr SampleRate sample_rate = Rate;

  using std::vector<Unit>::vector;
  ECGSignalDynamicBase() = default;

  // The same samples in another unit (file units × 0.0005 = millivolts, millivolts × 2000 = file
  // units), at the same rate.
  template <typename TargetUnit>
  ECGSignalDynamicBase<TargetUnit, Rate> Convert() const {
    ECGSignalDynamicBase<TargetUnit, Rate> out;
    out.reserve(this->size());
    for (const Unit& sample : *this)
      out.push_back(TargetUnit(sample));
    return out;
  }

  // The sample values cast to T, in order.
  template <typename T>
  std::vector<T> ToVector() const {
    std::vector<T> out;
    out.reserve(this->size());
    for (const Unit& sample : *this)
      out.push_back(static_cast<T>(sample.value));
    return out;
  }

  // Writes every sample value, in order, through the iterator.
  template <typename OutputIt>
  void CopyTo(OutputIt out) const {
    for (const Unit& sample : *this)
      *out++ = sample.value;
  }
};

namespace signal_type {

inline constexpr int dynamic = -1;

template <typename Unit, int Size, SampleRate Rate>
struct ECGSignalSelector;

template <typename Unit, SampleRate Rate>
struct ECGSignalSelector<Unit, dynamic, Rate> {
  using type = ECGSignalDynamicBase<Unit, Rate>;
};

// The signal class for a unit, a size (only the dynamic size -1 exists) and a rate.
template <typename Unit, int Size, SampleRate Rate>
using ECGSignalTypedef = typename ECGSignalSelector<Unit, Size, Rate>::type;

}  // namespace signal_type
}  // namespace ritmova::zq
