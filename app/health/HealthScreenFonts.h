// The fonts of the health store's screens and cells: a font file that is missing costs a text its
// face (logged, the system font in its place), never the app.
#pragma once

#include <string>

#include "platform/graphics/Font.h"

namespace vantaline {

// The font of that name at that size, or the system font at that size when it cannot be loaded
// (logged as "Failed to load the "<name>" font; ...").
platform::graphics::Font fontOrSystemFont(const std::string& name, double size);

}  // namespace vantaline
