// The two control points a device session writes and whose indications it reads: the User Data
// service's User Control Point (2A9F, with the maker's op code 0x40, "register new user at a given
// user index") and the Record Access Control Point (2A52 of the maker's option service, and the
// pulse oximeter's own, with the maker's pair 0x10/0x11, "sequence number of the latest record").
// Requests are built as the device expects them (little-endian); answers are read from a zeroed
// buffer of fixed size, so a short answer reads its missing bytes as 0 and a long one is cut.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Data.h"

namespace vantaline::sdk {

class ZKMUserControlPoint {
 public:
  static constexpr uint8_t RegisterNewUser = 0x01;
  static constexpr uint8_t Consent = 0x02;
  static constexpr uint8_t DeleteUserData = 0x03;
  static constexpr uint8_t ResponseCode = 0x20;
  static constexpr uint8_t RegisterNewUserWithUserIndex = 0x40;
  static constexpr uint8_t Success = 0x01;

  // [0x01, consent code]
  static platform::Data registerNewUser(uint16_t consentCode);
  // [0x40, user index, consent code]
  static platform::Data registerNewUser(uint8_t userIndex, uint16_t consentCode);
  // [0x02, user index, consent code]
  static platform::Data consent(uint8_t userIndex, uint16_t consentCode);
  // [0x03]
  static platform::Data deleteUserData();

  // An indication, its first four bytes: op code, request op code, response value and (for a
  // registration) the new user index.
  struct Answer {
    uint8_t opCode = 0;
    uint8_t requestOpCode = 0;
    uint8_t responseValue = 0;
    uint8_t userIndex = 0;
  };
  static Answer parse(const platform::Data& indication);
};

class ZKMRecordAccessControlPoint {
 public:
  static constexpr uint8_t ReportStoredRecords = 0x01;
  static constexpr uint8_t DeleteStoredRecords = 0x02;
  static constexpr uint8_t ReportNumberOfStoredRecords = 0x04;
  static constexpr uint8_t NumberOfStoredRecordsResponse = 0x05;
  static constexpr uint8_t ResponseCode = 0x06;
  static constexpr uint8_t ReportSequenceNumberOfLatestRecord = 0x10;
  static constexpr uint8_t SequenceNumberOfLatestRecordResponse = 0x11;
  static constexpr uint8_t AllRecords = 0x01;
  static constexpr uint8_t GreaterThanOrEqualTo = 0x03;
  static constexpr uint8_t SequenceNumberFilter = 0x01;
  static constexpr uint8_t Success = 0x01;

  // [op code, 0x01] for all records, or [op code, 0x03, 0x01, sequence number] for those from the
  // sequence number on.
  static platform::Data request(uint8_t opCode, std::optional<uint16_t> firstSequenceNumber);
  // [0x10, 0x00]
  static platform::Data reportSequenceNumberOfLatestRecord();

  // An indication, its first five bytes: op code, operator, then either a 16-bit number (bytes
  // 2-3: the count of 0x05, the sequence number of 0x11) or the request op code and response value
  // of 0x06.
  struct Answer {
    uint8_t opCode = 0;
    uint8_t operator_ = 0;
    uint16_t number = 0;
    uint8_t requestOpCode = 0;
    uint8_t responseValue = 0;
  };
  static Answer parse(const platform::Data& indication);
};

}  // namespace vantaline::sdk
