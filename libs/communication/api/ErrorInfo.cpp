/*
 * Holds a 64-bit result code, with the platform error it came from if there is one, and judges
 * success by the low 32 bits of the code alone. The two constructors that take an error get the
 * code through codeOfError, which replaces a code that would read as success. The code is logged
 * once the members are set.
 */
#include "api/ErrorInfo.h"

#include <cinttypes>
#include <cstdio>

#include "util/UtilityDebugLog.h"

namespace velmo {
namespace {

// The verbose line of a new result, its code written as "0x%016llx"; like every verbose line of
// the library it is dropped by the log.
void errorInfoLogCreation(const std::string& tag, int64_t errorCode) {
  // "0x", 16 digits and the terminator take 19 bytes.
  char code[24];
  std::snprintf(code, sizeof code, "0x%016" PRIx64, static_cast<uint64_t>(errorCode));
  UtilityDebugLog::v(tag, "init", DebugLog::KIND_MESSAGE, {"errorCode=", std::string(code)});
}

}  // namespace

ErrorInfo::ErrorInfo(int64_t errorCode) : errorCode_(errorCode) {
  errorInfoLogCreation(tag_, errorCode_);
}

// errorCode counts only when error is empty. The code is read from error before error is moved,
// which holds while errorCode_ is declared before error_.
ErrorInfo::ErrorInfo(int64_t errorCode, std::optional<platform::Error> error)
    : errorCode_(error ? codeOfError(*error) : errorCode), error_(std::move(error)) {
  errorInfoLogCreation(tag_, errorCode_);
}

ErrorInfo::ErrorInfo(std::optional<platform::Error> error)
    : errorCode_(error ? codeOfError(*error) : 0), error_(std::move(error)) {
  errorInfoLogCreation(tag_, errorCode_);
}

// A code such as 0x500000000 has low 32 bits of zero and would pass isSuccess, so
// PLATFORM_ERROR_CODE is used instead.
int64_t ErrorInfo::codeOfError(const platform::Error& error) {
  int64_t code = error.code();
  if ((static_cast<uint64_t>(code) & 0xFFFFFFFFu) == 0)
    return PLATFORM_ERROR_CODE;
  return code;
}

// The upper 32 bits are ignored: 0x500000000 is a success, 0x500000001 is not.
bool ErrorInfo::isSuccess() const {
  const bool success = (static_cast<uint64_t>(errorCode_) & 0xFFFFFFFFu) == 0;
  UtilityDebugLog::v(tag_, "isSuccess", DebugLog::KIND_MESSAGE, {"isSuccess=", success});
  return success;
}

std::string ErrorInfo::toString(int64_t errorCode) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%016" PRIX64, static_cast<uint64_t>(errorCode));
  return buffer;
}

std::string ErrorInfo::toString() const {
  return toString(errorCode_);
}

void ErrorInfo::setComTracking(std::shared_ptr<BQRecord>, std::string_view) {}

void ErrorInfo::sendBigQuery(std::string_view,
                             std::string_view,
                             std::string_view,
                             std::string_view,
                             std::string_view) {}

}  // namespace velmo
