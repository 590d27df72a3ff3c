// setUnderlinedTitle: a button's normal-state title as the text in the title label's font and
// the button's normal title colour (or in a given colour), with a single underline under its words
// (not under the spaces that pad it). linkTextAttributes is the look of tappable link texts:
// "Lato-Bold" 13 in
// "#0168B5", underlined. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/AttributedString.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

void setUnderlinedTitle(platform::ui::Button& button, const std::string& title);
// The whole title underlined in "Lato-Regular" 16 and the colour of the six-digit hex text
// (colorFromHexString: the system grey for any other text).
void setUnderlinedTitle(platform::ui::Button& button,
                        const std::string& title,
                        std::string_view colorHex);
platform::graphics::TextAttributes linkTextAttributes();

}  // namespace vantaline
