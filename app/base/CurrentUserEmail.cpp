#include "base/CurrentUserEmail.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

std::string storedUserEmail() {
  auto stored = platform::UserDefaults::standard()->stringForKey("emailAddress");
  if (!stored)
    return "";
  auto decoded = platform::Base64::decode(*stored);
  if (!decoded)
    return "";
  return std::string(decoded->begin(), decoded->end());
}

void storeUserEmail(const std::string& email) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(platform::Base64::encode(std::string_view(email))),
                      "emailAddress");
  defaults->synchronize();
}

}  // namespace vantaline
