// OneTimeMeasurementTask: what a scale that hands over its measurement through a task command
// answers to the one-time-measurement task (command 0x30, task code 0x00). The request carries
// the six personal values of the body-composition calculation (year of birth - 1900, month, day,
// gender 0 or 1, height in tenths of a centimetre, most significant byte first); the answer's data
// is the measurement record, sent in the device's byte order (pairs swapped when the model stores
// them so). Personal values that are not six bytes, or a gender other than 0 or 1, are answered
// with result 0x01 and no data; a busy device can be made to answer a result byte of its own. Other
// task codes are not handled here.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/Data.h"

namespace sim {

class OneTimeMeasurementTask {
 public:
  static constexpr uint8_t kCommandCode = 0x30;
  static constexpr uint8_t kTaskCode = 0x00;

  struct Answer {
    platform::Data data;
    uint8_t result = 0x00;
  };
  // The personal values of one request as the device read them.
  struct Personal {
    int year = 0;
    int month = 0;
    int day = 0;
    int gender = 0;
    int heightTenths = 0;
  };

  // `record`: the measurement as the library reads it (after its pair swap, when any).
  OneTimeMeasurementTask(platform::Data record, bool swapPairs);

  // The answer to a whole request frame, or nullopt when it is not this task.
  std::optional<Answer> answer(const platform::Data& frame);
  // The next `times` requests are answered with this result byte and no data.
  void failNext(uint8_t result, int times = 1);
  // Every well-formed request's personal values, in order.
  std::vector<Personal> received() const;

 private:
  const platform::Data record_;
  const bool swapPairs_;
  mutable std::mutex mutex_;
  std::vector<Personal> received_;
  uint8_t failResult_ = 0x00;
  int failTimes_ = 0;
};

}  // namespace sim
