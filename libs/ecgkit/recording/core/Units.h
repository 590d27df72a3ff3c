// The two sample units of the kit. jkw<T> holds a value in recording-file units (int16 in files
// and frame buffers, double inside filters); mV<T> holds millivolts. One file unit is 0.0005 mV
// (0.5 uV): converting multiplies by 0.0005 (file units to millivolts) or by 2000 (millivolts to
// file units) in double precision, with no rounding. A conversion into an integral number type
// truncates toward zero; a value beyond that type's range saturates at its limit and NaN becomes
// JKW_INT_NULL, so no conversion is ever undefined.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace ritmova::zq {

// The sample value that means "no sample", in every frame, buffer and file of the kit.
inline constexpr int16_t JKW_INT_NULL = 0x7FFF;

namespace units {

// A double converted into the number type T as the header describes.
template <typename T>
constexpr T sampleFromDouble(double value) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(value);
  } else {
    if (value != value)
      return static_cast<T>(JKW_INT_NULL);
    if (value >= static_cast<double>(std::numeric_limits<T>::max()))
      return std::numeric_limits<T>::max();
    if (value <= static_cast<double>(std::numeric_limits<T>::lowest()))
      return std::numeric_limits<T>::lowest();
    return static_cast<T>(value);
  }
}

inline constexpr double kMillivoltsPerJKW = 0.0005;
inline constexpr double kJKWPerMillivolt = 2000.0;

template <typename T>
struct mV;

// A sample in recording-file units.
template <typename T>
struct jkw {
  using value_type = T;
  T value{};

  constexpr jkw() = default;
  constexpr jkw(T v) : value(v) {}
  // From millivolts: value × 2000.
  template <typename U>
  explicit constexpr jkw(mV<U> millivolts)
      : value(sampleFromDouble<T>(static_cast<double>(millivolts.value) * kJKWPerMillivolt)) {}
  constexpr operator T() const { return value; }
};

// A sample in millivolts.
template <typename T>
struct mV {
  using value_type = T;
  T value{};

  constexpr mV() = default;
  constexpr mV(T v) : value(v) {}
  // From file units: value × 0.0005.
  template <typename U>
  explicit constexpr mV(jkw<U> fileUnits)
      : value(sampleFromDouble<T>(static_cast<double>(fileUnits.value) * kMillivoltsPerJKW)) {}
  constexpr operator T() const { return value; }
};

}  // namespace units
}  // namespace ritmova::zq
