// The app's colours from design values. colorFromHexString is the one way a colour is written as
// text ("#0168B5"): white space around it is ignored, letters may be of either case, one leading
// "#" is dropped, and six remaining characters are read as a hexadecimal number up to the first
// character that is no hexadecimal digit (none at the start reads as 0, black); any other length
// gives the system grey, whatever the alpha. gradientColor fills an area with colours running from
// top to bottom over the rectangle's height (evenly spaced), as a pattern colour of that size; an
// empty rectangle gives the first colour (white when there is none). gradientImage is that fill's
// picture; none for an empty rectangle or no colours.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace vantaline {

platform::graphics::Color colorFromHexString(std::string_view text, double alpha);
std::optional<platform::graphics::Image> gradientImage(
    const std::vector<platform::graphics::Color>& colors,
    const platform::graphics::Rect& frame);
// The colour of text drawn on a filled area: white, unless the fill is so light that white would
// read under 3:1 on it (a light yellow); then the app's dark text colour #0A1F44.
platform::graphics::Color textColourOnFill(const platform::graphics::Color& fill);
platform::graphics::Color gradientColor(const std::vector<platform::graphics::Color>& colors,
                                        const platform::graphics::Rect& frame);

}  // namespace vantaline
