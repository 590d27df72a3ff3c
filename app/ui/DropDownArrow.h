// DropDownArrow: the arrow a box shows when a tap on it opens a list to choose from (a country, a
// state, a language), so that it reads as a list and not as a field to type in: the "DownArrow"
// picture, `size` points square, `inset` points inside the box's trailing edge (its left edge
// under right-to-left) and centred in its height, drawn in the colour given (the box's text
// colour). The box's constraint pass keeps it there whatever size the box takes. It takes no
// taps: they go on to the box, or to the button its owner laid over the box.
#pragma once

#include <memory>

#include "platform/graphics/Color.h"
#include "ui/PlatformUiForward.h"

namespace vantaline::dropdownarrow {

inline constexpr double size = 24;
inline constexpr double inset = 12;

// Adds the arrow to `box`, on top of what the box holds so far, and answers it.
std::shared_ptr<platform::ui::ImageView> add(const std::shared_ptr<platform::ui::View>& box,
                                             platform::graphics::Color color);

}  // namespace vantaline::dropdownarrow
