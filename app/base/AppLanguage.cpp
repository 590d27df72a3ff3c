/*
 * Reads the app language afresh from the user defaults on each call, so a changed setting shows at
 * once.
 */
#include "base/AppLanguage.h"

#include "platform/foundation/UserDefaults.h"

namespace vantaline {

std::string appLocalizedLanguage() {
  const platform::Value stored =
      platform::UserDefaults::standard()->objectForKey(appLanguageDefaultsKey);
  const std::string* language = stored.asString();
  return language ? *language : "en-US";
}

}  // namespace vantaline
