#include "link/ZKMJlpSetupRules.h"

#include <algorithm>

#include "platform/foundation/Crypto.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

using platform::Data;

namespace {

Data requestWithHash(uint8_t first, const ZKMJlpSetupRules::Bytes& userHash) {
  Data request{first};
  if (userHash)
    request.append(*userHash);
  return request;
}

void warn(const std::string& tag, const char* method, const std::string& message) {
  ZKMDebugLog::w(tag, method, DebugLog::KIND_MESSAGE, {message});
}

}  // namespace

Data ZKMJlpSetupRules::confirmEncryptionRequest() {
  return Data{REQUEST_CONFIRM_ENCRYPTION};
}

Data ZKMJlpSetupRules::registerUserRequest(const Bytes& userHash) {
  return requestWithHash(REQUEST_REGISTER_USER, userHash);
}

Data ZKMJlpSetupRules::authenticateUserRequest(const Bytes& userHash) {
  return requestWithHash(REQUEST_AUTHENTICATE_USER, userHash);
}

bool ZKMJlpSetupRules::isEncrypted(const Data& answer, const std::string& tag) {
  auto state = answer.at(1);
  ZKMDebugLog::d(tag, "isEncrypted", DebugLog::KIND_MESSAGE, {"answer = ", answer.hex()});
  if (!state) {
    ZKMDebugLog::e(tag, "isEncrypted", DebugLog::KIND_MESSAGE,
                   {"Encryption Failure By Other", answer.hex()});
    return false;
  }
  switch (*state) {
    case 0x00:
      return true;
    case 0x08:
      warn(tag, "isEncrypted", "Encryption Failure By Loss Info iPhone5");
      return true;
    case 0x17:
      warn(tag, "isEncrypted", "Encryption Failure By Loss Info iPhone4S");
      return true;
    case 0x01:
      warn(tag, "isEncrypted", "Encryption Failure By Cancel");
      return false;
    case 0x0F:
      warn(tag, "isEncrypted", "Encryption Failure By Time Out");
      return false;
    default:
      ZKMDebugLog::e(tag, "isEncrypted", DebugLog::KIND_MESSAGE,
                     {"Encryption Failure By Other", answer.hex()});
      return false;
  }
}

bool ZKMJlpSetupRules::isResultSuccess(const Data& answer, const std::string& tag) {
  auto result = answer.at(1);
  if (result == uint8_t{0x00})
    return true;
  warn(tag, "isResultSuccess",
       "result = " + (result ? std::to_string(*result) : std::string("none")));
  return false;
}

int64_t ZKMJlpSetupRules::registerFailureReason(const Data& answer, const std::string& tag) {
  auto result = answer.at(1);
  if (!result) {
    ZKMDebugLog::e(tag, "registerFailureReason", DebugLog::KIND_MESSAGE,
                   {"answer without result: ", answer.hex()});
    return REASON_NO_JL_SERVICE;
  }
  switch (*result) {
    case 0x01:
      warn(tag, "registerFailureReason", "Failure By Com mode");
      return REASON_REGISTER_COM_MODE;
    case 0x02:
      warn(tag, "registerFailureReason", "Failure By HardWare");
      return REASON_HARDWARE;
    case 0x03:
      return REASON_OTHER;
    case 0x04:
      warn(tag, "registerFailureReason", "Failure By Encryption Unfinished");
      return REASON_ENCRYPTION_UNFINISHED;
    default:
      ZKMDebugLog::e(tag, "registerFailureReason", DebugLog::KIND_MESSAGE,
                     {"Failure By Other: ", answer.hex()});
      return REASON_OTHER;
  }
}

int64_t ZKMJlpSetupRules::authenticateFailureReason(const Data& answer, const std::string& tag) {
  auto result = answer.at(1);
  if (!result) {
    ZKMDebugLog::e(tag, "authenticateFailureReason", DebugLog::KIND_MESSAGE,
                   {"answer without result: ", answer.hex()});
    return REASON_NO_JL_SERVICE;
  }
  switch (*result) {
    case 0x01:
      warn(tag, "authenticateFailureReason", "Failure By Registration");
      return REASON_AUTHENTICATE_NOT_REGISTERED;
    case 0x02:
      return REASON_OTHER;
    case 0x03:
      warn(tag, "authenticateFailureReason", "Failure By HardWare");
      return REASON_HARDWARE;
    case 0x04:
      warn(tag, "authenticateFailureReason", "Failure By Encryption Unfinished");
      return REASON_ENCRYPTION_UNFINISHED;
    default:
      ZKMDebugLog::e(tag, "authenticateFailureReason", DebugLog::KIND_MESSAGE,
                     {"Failure By Other: ", answer.hex()});
      return REASON_OTHER;
  }
}

Data ZKMJlpSetupRules::periodicIntervalValue(int64_t interval) {
  Data value;
  value.appendUInt16LE(static_cast<uint16_t>(std::clamp<int64_t>(interval, 0, 0xFFFF)));
  return value;
}

Data ZKMJlpSetupRules::createRandomNo(const std::string& tag) {
  Data bytes = platform::Crypto::randomBytes(3);
  bytes.resize(3);
  bytes[0] &= 0x0F;
  uint32_t number =
      (static_cast<uint32_t>(bytes[0]) << 16) | (static_cast<uint32_t>(bytes[1]) << 8) | bytes[2];
  ZKMDebugLog::d(tag, "createRandomNo", DebugLog::KIND_MESSAGE,
                 {"randomNo/", static_cast<int64_t>(number)});
  ZKMDebugLog::d(tag, "createRandomNo", DebugLog::KIND_MESSAGE, {"randomNoObject/", bytes.hex()});
  return bytes;
}

bool ZKMJlpSetupRules::isUseCheckEcho(const Data& answer, const Data& random) {
  if (answer.size() < 8 || random.size() < 3)
    return false;
  return (answer[2] & 0x0F) == random[0] && answer[3] == random[1] && answer[4] == random[2];
}

}  // namespace velmo
