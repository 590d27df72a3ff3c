// WeightImageView: the scale picture of the weight filtering set-up. Over the picture: a caption
// about the last weight and, left and right of the scale, the filtering tolerance as "-" and "+"
// amounts in the user's unit (the profile's, else the region's default): whole kilograms, whole
// pounds, or stones and pounds (only pounds below one stone). A tolerance below 1 hides the three
// labels. The labels' centres follow the picture as displayed: the amounts 57/340 of its width
// from the view's sides and 30/71 of its height above the bottom, the caption 11/142 of its
// height above the bottom. Built in code; main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/ImageView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class WeightImageView : public platform::ui::ImageView {
 public:
  explicit WeightImageView(platform::ui::Rect frame = platform::ui::Rect(0, 0, 340, 284));

  // The centre offsets from the view's centre (none until the first configure).
  std::optional<double> leftRangeXAnchor;
  std::optional<double> leftRangeYAnchor;
  std::optional<double> rightRangeXAnchor;
  std::optional<double> rightRangeYAnchor;
  std::optional<double> latestWeightYAnchor;
  // The width each range label has for its amount before its font shrinks.
  std::optional<double> rangeLabelWidth;
  std::shared_ptr<platform::ui::Label> leftWeightLabel;
  std::shared_ptr<platform::ui::Label> rightWeightLabel;
  std::shared_ptr<platform::ui::Label> latestWeightLabel;

  void setUpLabels();
  // The tolerance in whole kilograms; below 1 the labels hide (their texts are still set).
  void configure(int range);
  // The caption names the weight the range is counted from, on a second line; with no weight
  // known the caption hides, as it would name nothing (the range amounts stay).
  void showLatestWeight(const std::optional<std::string>& weightText);
  void layoutRangeLabels();
  void layoutSubviews() override;

  // "-" or "+" and the amount of `kilograms` in the unit ("kg", "lbs", "st").
  static platform::graphics::AttributedString rangeText(const std::string& sign,
                                                        int kilograms,
                                                        const std::string& unit);
  // The picture's frame as displayed (aspect fit); the bounds without a picture.
  platform::ui::Rect displayedImageFrame() const;

 private:
  // The label offsets for the current frame and picture.
  void updateRangeAnchors();
};

}  // namespace vantaline
