// The time-series operations of ECGSignal: frame buffers to collections of series and back.
#include <algorithm>
#include <cmath>

#include "ECGSignal.h"
#include "core/Units.h"
#include "interface/ZQAssert.h"

namespace ritmova {

namespace {

constexpr uint64_t kTimeSeriesSampleRate = 2;  // 300 Hz, whatever the recording's rate

// A series value as a frame sample: the low 16 bits of its integer part; a value without one
// (NaN, an infinity, beyond the 64-bit range) is no sample.
int16_t frameSampleOfSeriesValue(const platform::Value& value) {
  if (value.kind() == platform::Value::Kind::Double) {
    const double d = value.doubleValue();
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
      return zq::JKW_INT_NULL;
  }
  return static_cast<int16_t>(value.integerValue());
}

}  // namespace

std::vector<std::shared_ptr<ECGSignal>> ECGSignal::timeSeriesCollectionFromFrameBuffer(
    const ECGFrame* frameBuffer,
    int64_t frameBufferLength,
    int64_t numberOfLeads) {
  const size_t frames =
      frameBuffer != nullptr && frameBufferLength > 0 ? static_cast<size_t>(frameBufferLength) : 0;
  const int leads = numberOfLeads >= 6 ? 6 : numberOfLeads >= 2 ? 2 : 1;
  std::vector<std::shared_ptr<ECGSignal>> collection;
  for (int lead = 0; lead < leads; ++lead) {
    std::vector<double> values(frames);
    for (size_t i = 0; i < frames; ++i)
      values[i] = static_cast<double>(frameBuffer[i].leads[lead]);
    collection.push_back(std::make_shared<ECGSignalMV>(std::move(values), kTimeSeriesSampleRate));
  }
  return collection;
}

std::shared_ptr<ECGSignal> ECGSignal::timeSeriesWithLength(int64_t length) {
  return std::make_shared<ECGSignalMV>(
      std::vector<double>(length > 0 ? static_cast<size_t>(length) : 0, 0.0),
      kTimeSeriesSampleRate);
}

int64_t ECGSignal::readTimeSeriesCollection(
    const std::vector<std::shared_ptr<ECGSignal>>& collection,
    int64_t position,
    int64_t length,
    ECGFrame* frameBuffer) {
  if (collection.empty() || !collection[0]) {
    ZQAssert::assertForFalseCondition(false, "readTimeSeriesCollection", __LINE__,
                                      "There should always be a lead 1 time series.");
    return 0;
  }
  const int64_t available = static_cast<int64_t>(collection[0]->length());
  if (position < 0 || available < position)
    return 0;
  const int64_t count = std::max<int64_t>(0, std::min(length, available - position));
  if (count == 0 || frameBuffer == nullptr)
    return 0;

  const ECGSignal* sources[6] = {collection[0].get()};
  if (collection.size() >= 2)
    sources[1] = collection[1].get();
  if (collection.size() >= 6) {
    for (int lead = 2; lead < 6; ++lead)
      sources[lead] = collection[static_cast<size_t>(lead)].get();
  }

  for (int64_t i = 0; i < count; ++i) {
    ECGFrame& frame = frameBuffer[i];
    const uint64_t index = static_cast<uint64_t>(position + i);
    for (int lead = 0; lead < 6; ++lead) {
      const ECGSignal* source = sources[lead];
      frame.leads[lead] = source != nullptr && index < source->length()
                              ? frameSampleOfSeriesValue(source->objectAtIndexedSubscript(index))
                              : zq::JKW_INT_NULL;
    }
  }
  return count;
}

}  // namespace ritmova
