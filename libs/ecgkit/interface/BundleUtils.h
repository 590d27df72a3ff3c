// BundleUtils: the kit's resource bundle "RitmovaKitAssets.bundle" inside the app's main bundle,
// the lookup of the kit's localised texts in it, and the software-version text that recordings
// carry.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Bundle;
}

namespace ritmova {

class BundleUtils {
 public:
  // The bundle "RitmovaKitAssets.bundle" among the main bundle's resources; nullptr when the app
  // carries none.
  static std::shared_ptr<platform::Bundle> kvq_ritmovakit_bundle();
  // The text of key in the kit bundle's default string table for the user's languages; the key
  // itself when the table lacks it; nullopt when there is no kit bundle. The comment is a note for
  // translators and takes no part in the lookup.
  static std::optional<std::string> kvq_localizedStringForkey(const std::string& key,
                                                              const std::string& cmmt);
  // The app name of the kit's UI configuration, a blank and the app's short version ("Vantaline
  // 1.0.0"); a value not known yet is written "(null)".
  static std::string kvq_appVersion();
};

}  // namespace ritmova
