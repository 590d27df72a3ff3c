/*
 * Asks the shared registry for a font by name and size and falls back to the system font. Nothing
 * is remembered between calls, so a missing font is logged each time it is asked for.
 */
#include "health/HealthScreenFonts.h"

#include "platform/foundation/Log.h"
#include "platform/graphics/FontRegistry.h"

namespace vantaline {

platform::graphics::Font fontOrSystemFont(const std::string& name, double size) {
  auto& fonts = platform::graphics::FontRegistry::shared();
  auto font = fonts.font(name, size);
  if (font)
    return *font;
  platform::Log::write(platform::LogLevel::Error, "Vantaline/HealthScreens",
                       "Failed to load the \"" + name +
                           "\" font; the system font is used in its place. Make sure the font "
                           "file is included in the project and the font name is spelled "
                           "correctly.");
  return fonts.systemFont(size);
}

}  // namespace vantaline
