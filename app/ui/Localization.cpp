/*
 * Looks up texts in the main bundle and fills in their placeholders, all through one in-place
 * replacement loop.
 */
#include "ui/Localization.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"

namespace vantaline {

namespace localization {

void replaceEvery(std::string& text, const std::string& placeholder, const std::string& name) {
  size_t at = 0;
  while ((at = text.find(placeholder, at)) != std::string::npos) {
    text.replace(at, placeholder.size(), name);
    // Moving past the inserted text keeps a value that contains the placeholder from being
    // replaced again without end. The placeholder must not be empty, since an empty one matches
    // everywhere.
    at += name.size();
  }
}

}  // namespace localization

std::string replacingEvery(std::string text,
                           const std::string& placeholder,
                           const std::string& value) {
  localization::replaceEvery(text, placeholder, value);
  return text;
}

std::string localized(const std::string& key) {
  return platform::Bundle::main().localizedString(key, std::string(), std::nullopt);
}

std::string replacingAppNamePlaceholder(std::string text) {
  // The longer forms go first; replacing the bare placeholder earlier would leave the word before
  // it standing.
  localization::replaceEvery(text, "VELMO {AppName}", "Tandry");
  localization::replaceEvery(text, "Velmo {AppName}", "Tandry");
  localization::replaceEvery(text, "{AppName}", "Tandry");
  return text;
}

}  // namespace vantaline
