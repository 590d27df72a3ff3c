/*
 * Walks the context value from front to back, storing the meal and stepping over the other
 * optional fields. Skipped fields still have to be consumed, both to place the reader on the next
 * one and to detect a value that is cut off.
 */
#include "stp/GlucoseMeasurementContextAnalyzer.h"

#include "stp/StpValueReader.h"

namespace velmo {

std::shared_ptr<GlucoseMeasurementContextAnalyzer> GlucoseMeasurementContextAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value)
    return nullptr;
  StpValueReader reader(*value);
  auto flags = reader.int8();
  auto sequenceNumber = reader.uint16();
  if (!flags || !sequenceNumber)
    return nullptr;
  auto result = std::make_shared<GlucoseMeasurementContextAnalyzer>();
  result->mFlags = GlucoseMeasurementContextFlags(*flags);
  result->mSequenceNumber = *sequenceNumber;
  const auto& f = result->mFlags;

  // The extended flags byte comes first among the optional fields although its flag is the highest
  // bit. The skip runs only when the flag is set, so an absent field moves nothing.
  if (f.mExtendedFlagsPresentBit == 1 && !reader.skip(1))
    return nullptr;
  // Carbohydrate ID and carbohydrate.
  if (f.mCarbohydrateIdFieldAndCarbohydratePresentBit == 1 && !reader.skip(3))
    return nullptr;
  if (f.mMealPresentBit == 1) {
    auto meal = reader.int8();
    if (!meal)
      return nullptr;
    result->mMeal = *meal;
  }
  // Tester and health.
  if (f.mTesterHealthPresentBit == 1 && !reader.skip(1))
    return nullptr;
  // Exercise duration and intensity.
  if (f.mExerciseDurationFieldAndExerciseIntensityPresentBit == 1 && !reader.skip(3))
    return nullptr;
  // Medication ID and medication.
  if (f.mMedicationIdFieldAndMedicationPresentBit == 1 && !reader.skip(3))
    return nullptr;
  // For example, flags 0x42 announce the meal and this field, so the value needs 3 + 1 + 2 = 6
  // bytes. The medication unit flag takes no bytes and is not tested here.
  if (f.mHbA1cPresentBit == 1 && !reader.skip(2))
    return nullptr;
  return result;
}

int32_t GlucoseMeasurementContextAnalyzer::getSequenceNumber(
    const std::optional<platform::Data>& value) {
  if (!value)
    return -1;
  // Reads at offset 1, past the flags, without checking the fields behind it; a number can thus
  // come from a value that analyze rejects.
  auto sequenceNumber = StpValueReader(*value, 1).uint16();
  return sequenceNumber ? *sequenceNumber : -1;
}

}  // namespace velmo
