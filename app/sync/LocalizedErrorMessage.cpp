#include "sync/LocalizedErrorMessage.h"

#include <algorithm>
#include <cctype>

#include "sync/CloudDataManager.h"
#include "ui/Localization.h"

namespace vantaline {

std::optional<std::string> localizedErrorMessage(const platform::Dictionary& response) {
  const platform::Value success = response["success"];
  if (!success.isBool() || success.boolValue())
    return std::nullopt;
  std::string code = response["errorCode"].stringOr("");
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  auto codes = CloudDataManager::loadErrorCodes();
  auto found = codes.find(code);
  std::string text =
      found == codes.end() || found->second.empty() ? std::string() : localized(found->second);
  return text.empty() ? localized("def_something_went_wrong") : text;
}

}  // namespace vantaline
