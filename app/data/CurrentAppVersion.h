// currentAppVersion: the app's version text (the main bundle's short version), none when the
// bundle has none.
#pragma once

#include <optional>
#include <string>

namespace vantaline {

std::optional<std::string> currentAppVersion();

}  // namespace vantaline
