#include "sync/LocalizedErrorMessage.h"

#include "network/ErrorCodeTable.h"

namespace vantaline {

std::optional<std::string> localizedErrorMessage(const platform::Dictionary& response) {
  return localizedServiceErrorMessage(response);
}

}  // namespace vantaline
