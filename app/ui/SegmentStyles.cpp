#include "ui/SegmentStyles.h"

#include <vector>

#include "ui/ColorHelpers.h"

namespace vantaline {

namespace {

using platform::graphics::Color;

Color segmentHex(const char* text) {
  return colorFromHexString(text, 1);
}

// The five colours of one segmented-control style.
struct SegmentStyle {
  const char* type;
  std::optional<Color> background;
  std::optional<Color> text;
  std::optional<Color> selectedText;
  std::optional<Color> border;
  std::optional<Color> baseline;
};

const std::vector<SegmentStyle>& segmentStyles() {
  static const std::vector<SegmentStyle>* styles = [] {
    Color panel = segmentHex("#EFF5FA");
    Color dark = segmentHex("#0A1F44");
    Color grey = segmentHex("#7B92AA");
    Color white = segmentHex("#ffffff");
    Color blue = segmentHex("#0168B5");
    Color line = segmentHex("#E5EFF7");
    Color clear = Color::clear();
    return new std::vector<SegmentStyle>{
        {"BloodPressurePulse", panel, dark, std::nullopt, clear, std::nullopt},
        {"WeightMuscleFat", panel, dark, std::nullopt, clear, std::nullopt},
        {"WeightMeasurement", panel, dark, std::nullopt, clear, std::nullopt},
        {"Month", panel, dark, std::nullopt, Color::whiteColor(), std::nullopt},
        {"OnOff", clear, grey, white, blue, std::nullopt},
        {"FeetCms", Color::whiteColor(), dark, std::nullopt, line, std::nullopt},
        {"LbsKg", Color::whiteColor(), dark, std::nullopt, line, std::nullopt},
        {"Rewards", segmentHex("#E9DFBD"), std::nullopt, std::nullopt, line, std::nullopt},
        {"YesNo", std::nullopt, grey, white, blue, std::nullopt},
        {"RewardsHistory", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         segmentHex("#E6CE07")},
        {"VitalBPDashboard", std::nullopt, std::nullopt, std::nullopt, std::nullopt, blue},
    };
  }();
  return *styles;
}

const SegmentStyle* segmentStyle(const std::string& type) {
  for (const auto& style : segmentStyles())
    if (type == style.type)
      return &style;
  return nullptr;
}

}  // namespace

std::optional<Color> segmentBackgroundColor(const std::string& type) {
  auto* style = segmentStyle(type);
  return style ? style->background : std::nullopt;
}

std::optional<Color> segmentTextColor(const std::string& type) {
  auto* style = segmentStyle(type);
  return style ? style->text : std::nullopt;
}

std::optional<Color> segmentSelectedTextColor(const std::string& type) {
  auto* style = segmentStyle(type);
  return style ? style->selectedText : std::nullopt;
}

std::optional<Color> segmentBorderColor(const std::string& type) {
  auto* style = segmentStyle(type);
  return style ? style->border : std::nullopt;
}

std::optional<Color> segmentBaselineColor(const std::string& type) {
  auto* style = segmentStyle(type);
  return style ? style->baseline : std::nullopt;
}

}  // namespace vantaline
