// The Bluetooth icon inside a text: the catalogue's instruction texts carry a placeholder where the
// Bluetooth logo appears.
#pragma once

#include <string>

#include "platform/graphics/AttributedString.h"

namespace vantaline {

// The text as an attributed text in which every match of the placeholder (a pattern) is replaced,
// one after the other, by an inline image "BluetoothLogo" with bounds x 0, y -10, 30 by 30 points
// and the given accessibility label (the localised "def_connection"). A placeholder that is not a
// valid pattern is logged and the plain text returned.
platform::graphics::AttributedString attributedTextWithBluetoothIcon(
    const std::string& placeholder,
    const std::string& text,
    const std::string& accessibilityLabel);

}  // namespace vantaline
