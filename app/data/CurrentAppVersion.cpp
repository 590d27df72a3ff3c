/*
 * Reads the main bundle's version on each call and turns an empty text into nullopt.
 */
#include "data/CurrentAppVersion.h"

#include "platform/foundation/Bundle.h"

namespace vantaline {

std::optional<std::string> currentAppVersion() {
  const std::string& version = platform::Bundle::main().version();
  if (version.empty())
    return std::nullopt;
  return version;
}

}  // namespace vantaline
