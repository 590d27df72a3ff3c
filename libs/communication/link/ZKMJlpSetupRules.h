// ZKMJlpSetupRules: the byte rules of the link's set-up sequence that need no radio: the three
// set-up requests written to the system characteristic (confirm encryption, register user,
// authenticate user), how their answers are read (encryption state, registration and
// authentication result and the cancel reason of a refusal), the periodic interval written to the
// timer characteristic, and the random number of the use check and the echo that answers it.
// Answers shorter than they must be are never read past their end: a refusal without its result
// byte counts as a malformed answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace velmo {

class ZKMJlpSetupRules {
 public:
  using Bytes = std::optional<platform::Data>;

  // Cancel reasons of the set-up.
  static constexpr int64_t REASON_NO_JL_SERVICE = 0x000000010000000B;
  static constexpr int64_t REASON_OTHER_APP = 0x0000000100000019;
  static constexpr int64_t REASON_AUTHENTICATE_NOT_REGISTERED = 0x0000000200000008;
  static constexpr int64_t REASON_REGISTER_COM_MODE = 0x0000000200000009;
  static constexpr int64_t REASON_HARDWARE = 0x000000020000000A;
  static constexpr int64_t REASON_ENCRYPTION_UNFINISHED = 0x000000020000000D;
  static constexpr int64_t REASON_OTHER = 0x000000020000000F;
  static constexpr int64_t REASON_SETTING_TIMEOUT = 0x0000000200000013;
  static constexpr int64_t REASON_SYSTEM_COM_NO_ANSWER = 0x0000000200000014;

  // First bytes of the set-up requests and of their answers.
  static constexpr uint8_t REQUEST_REGISTER_USER = 0x00;
  static constexpr uint8_t REQUEST_AUTHENTICATE_USER = 0x01;
  static constexpr uint8_t REQUEST_CONFIRM_ENCRYPTION = 0x02;
  static constexpr uint8_t ANSWER_REGISTER_USER = 0x80;
  static constexpr uint8_t ANSWER_AUTHENTICATE_USER = 0x81;
  static constexpr uint8_t ANSWER_CONFIRM_ENCRYPTION = 0x82;

  // Byte 6 of a use-check answer that grants the link.
  static constexpr uint8_t USE_CHECK_ACCEPTED = 0xE7;

  static platform::Data confirmEncryptionRequest();
  // The request byte followed by the user hash (the single byte when there is no hash).
  static platform::Data registerUserRequest(const Bytes& userHash);
  static platform::Data authenticateUserRequest(const Bytes& userHash);

  // Whether a confirm-encryption answer reports an encrypted link; each state is logged as the
  // device family reports it. An answer without its state byte is not encrypted.
  static bool isEncrypted(const platform::Data& answer, const std::string& tag);
  // Whether a registration or authentication answer reports success (result byte 0x00).
  static bool isResultSuccess(const platform::Data& answer, const std::string& tag);
  // The cancel reason of a refused registration or authentication answer, with its log line; an
  // answer without its result byte gives REASON_NO_JL_SERVICE (malformed answer).
  static int64_t registerFailureReason(const platform::Data& answer, const std::string& tag);
  static int64_t authenticateFailureReason(const platform::Data& answer, const std::string& tag);

  // The periodic interval as written to the timer characteristic: at most 0xFFFF (negative
  // values as 0), least significant byte first.
  static platform::Data periodicIntervalValue(int64_t interval);

  // A uniformly drawn 20-bit number as 3 bytes, most significant byte first.
  static platform::Data createRandomNo(const std::string& tag);
  // Whether a COM IN 1 value echoes the random number of a use check: at least 8 bytes, the low
  // four bits of byte 2 equal random byte 0, bytes 3 and 4 equal random bytes 1 and 2.
  static bool isUseCheckEcho(const platform::Data& answer, const platform::Data& random);
  // Byte 6 of a use-check answer (the result code), or none.
  static std::optional<uint8_t> useCheckResult(const platform::Data& answer) {
    return answer.at(6);
  }
};

}  // namespace velmo
