/*
 * Answers one task request with a fixed measurement record and keeps the personal values it was
 * sent. A queued failure takes precedence over parsing, so such a request is neither checked nor
 * recorded. The mutex guards the failure settings and the received list; the record and the swap
 * flag are const and are read without it.
 */
#include "sim/linkdevice/OneTimeMeasurementTask.h"

#include <utility>

namespace sim {

using platform::Data;

OneTimeMeasurementTask::OneTimeMeasurementTask(Data record, bool swapPairs)
    : record_(std::move(record)), swapPairs_(swapPairs) {}

std::optional<OneTimeMeasurementTask::Answer> OneTimeMeasurementTask::answer(const Data& frame) {
  // length, code, task code, three reserved bytes, data, reserved byte, check byte
  if (frame.size() < 8 || frame[1] != kCommandCode || frame[2] != kTaskCode)
    return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    if (failTimes_ > 0) {
      --failTimes_;
      return Answer{{}, failResult_};
    }
  }
  size_t length = frame[0];
  if (length < 8 || length > frame.size())
    return Answer{{}, 0x01};
  // Six bytes precede the data and two follow it, so the required six personal bytes mean a length
  // byte of 14. The check above keeps this subtraction from wrapping.
  Data personal(frame.bytes() + 6, length - 8);
  if (personal.size() != 6 || personal[3] > 1)
    return Answer{{}, 0x01};
  Personal p;
  p.year = 1900 + personal[0];
  p.month = personal[1];
  p.day = personal[2];
  p.gender = personal[3];
  // Bytes 06 A4 give 1700, that is 170.0 cm.
  p.heightTenths = (personal[4] << 8) | personal[5];
  {
    std::lock_guard lock(mutex_);
    received_.push_back(p);
  }
  Data out = record_;
  // The stored record stays in the library's order; only the copy is swapped. An odd last byte
  // keeps its place.
  if (swapPairs_)
    for (size_t i = 0; i + 1 < out.size(); i += 2)
      std::swap(out[i], out[i + 1]);
  return Answer{out, 0x00};
}

void OneTimeMeasurementTask::failNext(uint8_t result, int times) {
  std::lock_guard lock(mutex_);
  failResult_ = result;
  failTimes_ = times;
}

std::vector<OneTimeMeasurementTask::Personal> OneTimeMeasurementTask::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

}  // namespace sim
