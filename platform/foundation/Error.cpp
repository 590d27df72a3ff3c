#include "platform/foundation/Error.h"

#include <ostream>

namespace platform {

Error Error::withDescription(std::string domain, int64_t code, std::string description) {
  return Error(std::move(domain), code,
               Dictionary{{"NSLocalizedDescription", Value(std::move(description))}});
}

std::string Error::localizedDescription() const {
  if (auto* s = userInfo_["NSLocalizedDescription"].asString())
    return *s;
  return "The operation couldn\xE2\x80\x99t be completed. (" + domain_ + " error " +
         std::to_string(code_) + ".)";
}

std::string Error::description() const {
  return "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" +
         localizedDescription() + "\"";
}

std::ostream& operator<<(std::ostream& os, const Error& e) {
  return os << e.description();
}

}  // namespace platform
