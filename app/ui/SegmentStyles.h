// The colours of the segmented controls' styles, by style name ("BloodPressurePulse", "OnOff",
// "YesNo", ...); none where the style gives none, or for an unknown style.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Color.h"

namespace vantaline {

std::optional<platform::graphics::Color> segmentBackgroundColor(const std::string& type);
std::optional<platform::graphics::Color> segmentTextColor(const std::string& type);
std::optional<platform::graphics::Color> segmentSelectedTextColor(const std::string& type);
std::optional<platform::graphics::Color> segmentBorderColor(const std::string& type);
std::optional<platform::graphics::Color> segmentBaselineColor(const std::string& type);

}  // namespace vantaline
