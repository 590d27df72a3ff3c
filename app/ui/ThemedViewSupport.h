// What the themed labels, buttons and views share: the design colours, the forced right-to-left
// appearance, picture look-ups with the region's version first, text widths, mirrored pictures,
// and (from ThemeObservers.h) the end of a view's "themeChange" observation. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "ui/PlatformUiForward.h"
#include "ui/ThemeObservers.h"

namespace platform {
class Value;
}
namespace vantaline {

enum class RegionImageFolder;

namespace themedviews {

// A six-digit design colour at alpha 1.
platform::graphics::Color hex(const char* text);
// A design-time colour: a hex text, or none for anything else.
std::optional<platform::graphics::Color> colorValue(const platform::Value& value);
// A design-time name: the text, or none for anything else.
std::optional<std::string> textValue(const platform::Value& value);
// New views are forced right-to-left (the app's appearance setting).
bool appearanceIsRightToLeft();
// Where a line of text starts under that appearance: at the right, else at the left.
platform::graphics::TextAlignment leadingTextAlignment();
// The region's picture of that name in the folder when there is one and it loads, else the
// app's own picture of the name (none when there is none).
std::optional<platform::graphics::Image> regionOrAppImage(const std::string& name,
                                                          RegionImageFolder folder);
// The width of one line of the text in the font.
double textWidth(const std::string& text, const platform::graphics::Font& font);
// The picture mirrored left to right.
platform::graphics::Image horizontallyFlipped(const platform::graphics::Image& image);
// The "Next" chevron of a row or link that leads on: it points past the words it follows, so an
// image view laid out right to left draws it mirrored (pointing left). None when it is missing.
std::optional<platform::graphics::Image> nextChevron();

}  // namespace themedviews
}  // namespace vantaline
