#include "base/Decodable.h"

#include <string>

namespace vantaline {

namespace decoding {

platform::Error typeMismatch() {
  return platform::Error::withDescription(
      "NSCocoaErrorDomain", 4864,
      "The data couldn't be read because it isn't in the correct format.");
}

platform::Error keyNotFound(std::string_view key) {
  return platform::Error::withDescription(
      "NSCocoaErrorDomain", 4865,
      "The data couldn't be read because it is missing. (key \"" + std::string(key) + "\")");
}

}  // namespace decoding

}  // namespace vantaline
