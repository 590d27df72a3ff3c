#include "platform/db/DbError.h"

namespace platform::db {

Error makeError(ErrorCode code, const std::string& description) {
  return Error::withDescription(ErrorDomain, static_cast<int64_t>(code), description);
}

ErrorCode errorCode(const Error& error) {
  if (error.domain() != ErrorDomain)
    return ErrorCode::failed;
  return static_cast<ErrorCode>(error.code());
}

bool isUnusableFile(const Error& error) {
  auto c = errorCode(error);
  return error.domain() == ErrorDomain &&
         (c == ErrorCode::wrongKeyOrNotADatabase || c == ErrorCode::corrupt);
}

bool isTransient(const Error& error) {
  auto c = errorCode(error);
  return error.domain() == ErrorDomain &&
         (c == ErrorCode::busy || c == ErrorCode::diskFull || c == ErrorCode::io);
}

}  // namespace platform::db
