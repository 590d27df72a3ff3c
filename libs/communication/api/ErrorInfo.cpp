#include "api/ErrorInfo.h"

#include <cinttypes>
#include <cstdio>

namespace velmo {

ErrorInfo::ErrorInfo(int64_t errorCode) : errorCode_(errorCode) {}

ErrorInfo::ErrorInfo(int64_t errorCode, std::optional<platform::Error> error)
    : errorCode_(error ? codeOfError(*error) : errorCode), error_(std::move(error)) {}

ErrorInfo::ErrorInfo(std::optional<platform::Error> error)
    : errorCode_(error ? codeOfError(*error) : 0), error_(std::move(error)) {}

int64_t ErrorInfo::codeOfError(const platform::Error& error) {
  int64_t code = error.code();
  if ((static_cast<uint64_t>(code) & 0xFFFFFFFFu) == 0)
    return PLATFORM_ERROR_CODE;
  return code;
}

bool ErrorInfo::isSuccess() const {
  return (static_cast<uint64_t>(errorCode_) & 0xFFFFFFFFu) == 0;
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
