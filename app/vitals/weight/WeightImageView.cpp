#include "vitals/weight/WeightImageView.h"

#include <algorithm>
#include <cmath>

#include "base/units/Util.h"
#include "data/UserProfile.h"
#include "platform/ui/Label.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/WQFonts.h"
#include "ui/WeightUnitLabel.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

namespace weightimage {

using platform::graphics::AttributedString;
using platform::graphics::TextAttributes;

constexpr const char* kBlue = "#0168B5";

TextAttributes numberAttributes() {
  static const TextAttributes made(fontNamed("Lato-Bold", 36), colorFromHexString(kBlue, 1));
  return made;
}

TextAttributes unitAttributes() {
  static const TextAttributes made(fontNamed("Lato-Regular", 26), colorFromHexString(kBlue, 1));
  return made;
}

// The value's decimal text with a whole value written without a fraction.
std::string number(double value) {
  const std::string text = HistroyWeightCellViewModel::displayNumber(value, false);
  return decimalFormatted(text).value_or(text);
}

std::string userWeightUnit() {
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail()))
    return profile->weightUnit();
  return RegionSettingsManager::shared().unitsConfiguration().defaultWeightUnit;
}

}  // namespace weightimage
using namespace weightimage;

WeightImageView::WeightImageView(platform::ui::Rect frame) : ImageView(frame) {
  setUpLabels();
}

void WeightImageView::setUpLabels() {
  leftWeightLabel = std::make_shared<platform::ui::Label>(platform::ui::Rect(0, 0, 120, 44));
  rightWeightLabel = std::make_shared<platform::ui::Label>(platform::ui::Rect(0, 0, 120, 44));
  latestWeightLabel = std::make_shared<platform::ui::Label>(platform::ui::Rect(0, 0, 200, 40));
  for (auto* label : {leftWeightLabel.get(), rightWeightLabel.get()}) {
    label->setNumberOfLines(1);
    label->setLineBreakMode(platform::ui::LineBreakMode::byWordWrapping);
    label->setTextColor(colorFromHexString(kBlue, 1));
    label->setTextAlignment(platform::ui::TextAlignment::center);
    label->adjustsFontSizeToFitWidth = true;
  }
  latestWeightLabel->setNumberOfLines(0);
  latestWeightLabel->setLineBreakMode(platform::ui::LineBreakMode::byWordWrapping);
  latestWeightLabel->setTextColor(colorFromHexString(kBlue, 1));
  latestWeightLabel->setFont(fontNamed("Lato-Bold", 16));
  latestWeightLabel->setTextAlignment(platform::ui::TextAlignment::center);
  for (const auto& label : {leftWeightLabel, rightWeightLabel, latestWeightLabel}) {
    label->setHidden(true);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(label);
  }
  latestWeightYAnchor = 0;
}

AttributedString WeightImageView::rangeText(const std::string& sign,
                                            int kilograms,
                                            const std::string& unit) {
  AttributedString text(sign, numberAttributes());
  if (unit == "st") {
    const double stones = Util::conversionKgSt(1, static_cast<float>(kilograms));
    const double pounds = Util::conversionKgSt(0, static_cast<float>(kilograms));
    if (stones > 0) {
      text.append(number(stones) + " ", numberAttributes());
      text.append(localized("def_stone") + " ", unitAttributes());
    }
    text.append(number(std::round(pounds * 100) / 100) + " ", numberAttributes());
    text.append(localized("def_lb"), unitAttributes());
    return text;
  }
  const int amount = unit == "lbs"
                         ? static_cast<int>(Util::conversionKgLbs(static_cast<float>(kilograms)))
                         : kilograms;
  const int index = unit == "lbs" ? 0 : unit == "kg" ? 1 : unit == "st" ? 2 : -1;
  text.append(std::to_string(amount) + " ", numberAttributes());
  text.append(weightUnitLabel(index), unitAttributes());
  return text;
}

void WeightImageView::configure(int range) {
  for (const auto& label : {leftWeightLabel, rightWeightLabel, latestWeightLabel})
    label->setHidden(range < 1);
  latestWeightLabel->setText(localized("weight_filtering_scale_view_your_last_weight"));
  layoutRangeLabels();
  const std::string unit = userWeightUnit();
  leftWeightLabel->setAttributedText(rangeText("-", range, unit));
  rightWeightLabel->setAttributedText(rangeText("+", range, unit));
}

void WeightImageView::showLatestWeight(const std::optional<std::string>& weightText) {
  if (!weightText || weightText->empty()) {
    latestWeightLabel->setHidden(true);
    return;
  }
  latestWeightLabel->setText(localized("weight_filtering_scale_view_your_last_weight") + "\n" +
                             *weightText);
}

platform::ui::Rect WeightImageView::displayedImageFrame() const {
  const auto b = bounds();
  if (!image() || image()->size().width <= 0 || image()->size().height <= 0)
    return b;
  const auto size = image()->size();
  const double scale = std::min(b.width() / size.width, b.height() / size.height);
  const double w = size.width * scale;
  const double h = size.height * scale;
  return platform::ui::Rect((b.width() - w) / 2, (b.height() - h) / 2, w, h);
}

void WeightImageView::layoutRangeLabels() {
  updateRangeAnchors();
  setNeedsLayout();
}

void WeightImageView::updateRangeAnchors() {
  const auto shown = displayedImageFrame();
  const double W = frame().width();
  const double H = frame().height();
  const double d = shown.width() * 57 / 340;
  leftRangeXAnchor = -(W / 2 - d);
  rightRangeXAnchor = W / 2 - d;
  leftRangeYAnchor = H / 2 - shown.height() * 30 / 71;
  rightRangeYAnchor = *leftRangeYAnchor;
  latestWeightYAnchor = H / 2 - shown.height() * 11 / 142;
  rangeLabelWidth = 2 * d + 25;
}

void WeightImageView::layoutSubviews() {
  ImageView::layoutSubviews();
  // The offsets follow the picture: the screen sizes this view after it was configured, so
  // offsets counted from the earlier frame would put the labels off the picture.
  if (leftRangeXAnchor)
    updateRangeAnchors();
  const auto b = bounds();
  auto centre = [&](platform::ui::Label& label, double dx, double dy) {
    auto size = label.frame().size;
    if (&label != latestWeightLabel.get() && rangeLabelWidth)
      size.width = *rangeLabelWidth;
    label.setFrame(platform::ui::Rect(b.width() / 2 + dx - size.width / 2,
                                      b.height() / 2 + dy - size.height / 2, size.width,
                                      size.height));
  };
  if (leftRangeXAnchor && leftRangeYAnchor)
    centre(*leftWeightLabel, *leftRangeXAnchor, *leftRangeYAnchor);
  if (rightRangeXAnchor && rightRangeYAnchor)
    centre(*rightWeightLabel, *rightRangeXAnchor, *rightRangeYAnchor);
  centre(*latestWeightLabel, 0, latestWeightYAnchor.value_or(0));
}

}  // namespace vantaline
