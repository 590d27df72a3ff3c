// ZKMMsdFilterKeys: the keys of a manufacturer-specific-data filter and of the parsed
// manufacturer-specific data added to every scan record as "parseMsd". Each key is the text of its
// own name; NOT_EQUAL_SEQUENCE_NO gives the format from which the per-user keys are made.
#pragma once

#include <string>

namespace velmo {

class ZKMMsdFilterKeys {
 public:
  ZKMMsdFilterKeys() = delete;

  static std::string NOT_EQUAL_SEQUENCE_NO() { return "NOT_EQUAL_SEQUENCE_NO_%d"; }
  static std::string NOT_EQUAL_SEQUENCE_NO_1() { return "NOT_EQUAL_SEQUENCE_NO_1"; }
  static std::string NOT_EQUAL_SEQUENCE_NO_2() { return "NOT_EQUAL_SEQUENCE_NO_2"; }
  static std::string NOT_EQUAL_SEQUENCE_NO_3() { return "NOT_EQUAL_SEQUENCE_NO_3"; }
  static std::string NOT_EQUAL_SEQUENCE_NO_4() { return "NOT_EQUAL_SEQUENCE_NO_4"; }
  static std::string USER_REGISTER_COUNT() { return "USER_REGISTER_COUNT"; }
  static std::string INVALID_TIME() { return "INVALID_TIME"; }
  static std::string PAIRING_MODE() { return "PAIRING_MODE"; }
  static std::string STREAMING_MODE() { return "STREAMING_MODE"; }
  static std::string SERVICE_UUID_MODE() { return "SERVICE_UUID_MODE"; }
  static std::string FORCED_TRANSFER() { return "FORCED_TRANSFER"; }
  static std::string RESULT_IDENTIFIER_NUM() { return "RESULT_IDENTIFIER_NUM"; }
  static std::string GUIDANCE_MODE() { return "GUIDANCE_MODE"; }

  // The sequence-number key of one user (1 to 4): "NOT_EQUAL_SEQUENCE_NO_" and the user number.
  static std::string notEqualSequenceNo(int64_t userNo) {
    return "NOT_EQUAL_SEQUENCE_NO_" + std::to_string(userNo);
  }
};

}  // namespace velmo
