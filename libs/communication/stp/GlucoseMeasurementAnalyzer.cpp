/*
 * Parses a whole measurement by walking it from front to back, and also offers two quick looks at
 * its header that build no record. The flags read first decide which optional fields follow, so
 * each one must be consumed in wire order for the next to start at the right byte. A field that is
 * cut off drops the record.
 */
#include "stp/GlucoseMeasurementAnalyzer.h"

#include "stp/StpValueReader.h"

namespace velmo {

std::shared_ptr<GlucoseMeasurementAnalyzer> GlucoseMeasurementAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value)
    return nullptr;
  StpValueReader reader(*value);
  auto flags = reader.int8();
  auto sequenceNumber = reader.uint16();
  if (!flags || !sequenceNumber)
    return nullptr;
  auto result = std::make_shared<GlucoseMeasurementAnalyzer>();
  result->mFlags = GlucoseMeasurementFlags(*flags);
  result->mSequenceNumber = *sequenceNumber;
  // The base time has no flag of its own. With fewer than seven bytes left no time stamp results,
  // and the value is rejected.
  result->mTimeStamp = DateTimeAnalyzer::analyze(reader.bytes(7));
  if (!result->mTimeStamp)
    return nullptr;

  if (result->mFlags.mTimeOffsetPresentBit == 1) {
    auto offset = reader.int16();
    if (!offset)
      return nullptr;
    // Kept beside the base time, not added to it.
    result->mTimeOffset = *offset;
  }
  if (result->mFlags.mGlucoseConcentrationTypeAndSampleLocationPresentBit == 1) {
    auto concentration = reader.sfloat();
    if (!concentration)
      return nullptr;
    auto typeAndLocation = reader.uint8();
    if (!typeAndLocation)
      return nullptr;
    result->mGlucoseConcentration = *concentration;
    // One byte carries both: the low four bits are the type and the high four the sample location,
    // so 0x14 gives type 4 and location 1.
    result->mType = static_cast<int8_t>(*typeAndLocation & 0x0F);
    result->mSampleLocation = static_cast<int8_t>(*typeAndLocation >> 4);
  }
  if (result->mFlags.mSensorStatusAnnunciationPresentBit == 1) {
    auto status = reader.int16();
    if (!status)
      return nullptr;
    result->mSensorStatusAnnunciation = GlucoseMeasurementSensorStatusAnnunciation(*status);
  }
  return result;
}

int32_t GlucoseMeasurementAnalyzer::getSequenceNumber(const std::optional<platform::Data>& value) {
  if (!value)
    return -1;
  // Starts at offset 1 to step over the flags byte. The wider return type keeps 65535 distinct
  // from -1.
  auto sequenceNumber = StpValueReader(*value, 1).uint16();
  return sequenceNumber ? *sequenceNumber : -1;
}

bool GlucoseMeasurementAnalyzer::isContextInformationFollows(
    const std::optional<platform::Data>& value) {
  if (!value || value->empty())
    return false;
  // Only byte 0 is looked at, so the answer can be true for a value that analyze rejects as too
  // short.
  return GlucoseMeasurementFlags(static_cast<int8_t>((*value)[0])).mContextInformationFollowsBit ==
         1;
}

}  // namespace velmo
