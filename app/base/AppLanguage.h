// The app language: the "appLocalizedLanguageKey" user default, which the region settings manager
// keeps.
#pragma once

#include <string>

namespace vantaline {

inline constexpr const char* appLanguageDefaultsKey = "appLocalizedLanguageKey";

// The user default when it holds a text, else "en-US".
std::string appLocalizedLanguage();

}  // namespace vantaline
