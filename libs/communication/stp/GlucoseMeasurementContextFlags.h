// GlucoseMeasurementContextFlags: the flags byte of a Glucose Measurement Context. mFlags keeps
// the byte; the other fields are its bits, each 0 or 1.
#pragma once

#include <cstdint>

namespace velmo {

struct GlucoseMeasurementContextFlags {
  GlucoseMeasurementContextFlags() = default;
  explicit GlucoseMeasurementContextFlags(int8_t value)
      : mFlags(value),
        mCarbohydrateIdFieldAndCarbohydratePresentBit(bit(value, 0)),
        mMealPresentBit(bit(value, 1)),
        mTesterHealthPresentBit(bit(value, 2)),
        mExerciseDurationFieldAndExerciseIntensityPresentBit(bit(value, 3)),
        mMedicationIdFieldAndMedicationPresentBit(bit(value, 4)),
        mMedicationValueUnitsPresentBit(bit(value, 5)),
        mHbA1cPresentBit(bit(value, 6)),
        mExtendedFlagsPresentBit(bit(value, 7)) {}

  int8_t mFlags = 0;
  int8_t mCarbohydrateIdFieldAndCarbohydratePresentBit = 0;
  int8_t mMealPresentBit = 0;
  int8_t mTesterHealthPresentBit = 0;
  int8_t mExerciseDurationFieldAndExerciseIntensityPresentBit = 0;
  int8_t mMedicationIdFieldAndMedicationPresentBit = 0;
  // The unit of the medication (1: litres, 0: kilograms), not a presence bit.
  int8_t mMedicationValueUnitsPresentBit = 0;
  int8_t mHbA1cPresentBit = 0;
  int8_t mExtendedFlagsPresentBit = 0;

 private:
  static int8_t bit(int8_t value, int n) { return static_cast<int8_t>((value >> n) & 1); }
};

}  // namespace velmo
