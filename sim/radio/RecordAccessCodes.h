// The record access control point's op codes, operators and response codes that the simulated
// devices with stored records answer (glucose meter, pulse oximeter).
#pragma once

#include <cstdint>

#include "platform/foundation/Data.h"

namespace sim::racp {

constexpr uint8_t kReportStoredRecords = 0x01;
constexpr uint8_t kDeleteStoredRecords = 0x02;
constexpr uint8_t kReportNumberOfStoredRecords = 0x04;
constexpr uint8_t kNumberOfStoredRecordsResponse = 0x05;
constexpr uint8_t kResponseCode = 0x06;

constexpr uint8_t kAllRecords = 0x01;
constexpr uint8_t kGreaterThanOrEqualTo = 0x03;
constexpr uint8_t kFilterSequenceNumber = 0x01;

constexpr uint8_t kSuccess = 0x01;
constexpr uint8_t kOpCodeNotSupported = 0x02;
constexpr uint8_t kOperatorNotSupported = 0x04;
constexpr uint8_t kInvalidOperand = 0x05;
constexpr uint8_t kNoRecordsFound = 0x06;

// The response-code answer to a request.
inline platform::Data responseCode(uint8_t requestOpCode, uint8_t value) {
  return platform::Data{kResponseCode, 0x00, requestOpCode, value};
}

}  // namespace sim::racp
