#include "vitals/weight/MeasuringYourWeightView.h"

#include <string>
#include <utility>

#include "base/AnalyticsEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace measuringweight {

using platform::ui::Label;
using platform::ui::Rect;

bool rightToLeft() {
  return platform::ui::View::defaultSemanticContentAttribute() ==
         platform::ui::SemanticContentAttribute::forceRightToLeft;
}

}  // namespace measuringweight

std::shared_ptr<MeasuringYourWeightView> MeasuringYourWeightView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<MeasuringYourWeightView>(frame);
  view->setUp();
  return view;
}

MeasuringYourWeightView::MeasuringYourWeightView(platform::ui::Rect frame)
    : platform::ui::View(frame) {}

std::vector<std::shared_ptr<platform::ui::Label>> MeasuringYourWeightView::ordered() const {
  return {wakingUpTitleLabel,
          wakingUpRecommendedTimeTitleLabel,
          wakingUpTipLabel,
          breakfastTitleLabel,
          breakfastAfter2HrsTitleLabel,
          breakfastRecommendedTitleLabel,
          breakfastRecommendedTipLabel,
          lunchTitleLabel,
          lunchAfter2HrsTitleLabel,
          lunchRecommendedTitleLabel,
          lunchRecommendedTipLabel,
          dinnerTitleLabel,
          dailyActivityLabel,
          dinnerAfter2HrsTitleLabel,
          dinnerRecommendedTitleLabel,
          dinnerRecommendedTipLabel,
          dinnerAdditionalTipLabel,
          bedTitleLabel};
}

void MeasuringYourWeightView::setUp() {
  for (auto* label :
       {&wakingUpTitleLabel, &wakingUpTipLabel, &wakingUpRecommendedTimeTitleLabel,
        &breakfastTitleLabel, &breakfastAfter2HrsTitleLabel, &breakfastRecommendedTitleLabel,
        &breakfastRecommendedTipLabel, &lunchTitleLabel, &lunchAfter2HrsTitleLabel,
        &lunchRecommendedTitleLabel, &lunchRecommendedTipLabel, &dinnerTitleLabel,
        &dailyActivityLabel, &dinnerAfter2HrsTitleLabel, &dinnerRecommendedTitleLabel,
        &dinnerAdditionalTipLabel, &dinnerRecommendedTipLabel, &bedTitleLabel}) {
    *label = std::make_shared<platform::ui::Label>();
    (*label)->setNumberOfLines(0);
    (*label)->setFont(appFont(FontStyle::regular, 14));
    addSubview(*label);
  }
  for (auto* title : {wakingUpTitleLabel.get(), breakfastTitleLabel.get(), lunchTitleLabel.get(),
                      dinnerTitleLabel.get(), bedTitleLabel.get()})
    title->setFont(appFont(FontStyle::bold, 16));
  dailyActivityLabel->setText(localized("weight_tip_daily_activity"));
  auto self = std::static_pointer_cast<platform::ui::View>(shared_from_this());
  using platform::ui::LayoutAttribute;
  spaceConstraints = {
      platform::ui::LayoutConstraint::constant(self, LayoutAttribute::leading, 16),
      platform::ui::LayoutConstraint::constant(self, LayoutAttribute::trailing, 16)};
  scrollableViewWidthConstraint =
      platform::ui::LayoutConstraint::constant(self, LayoutAttribute::width, bounds().width());
  stackViewTrailingConstraint =
      platform::ui::LayoutConstraint::constant(self, LayoutAttribute::trailing, 0);
  afterWakingTrailingConstraint =
      platform::ui::LayoutConstraint::constant(self, LayoutAttribute::trailing, 0);
  weightMeasuringTips = viewModel.loadMeasuringWeightTips();
  fillTexts();
  applyWidthLayout();
  if (measuringweight::rightToLeft()) {
    stackViewTrailingConstraint->setConstant(18);
    afterWakingTrailingConstraint->setConstant(22);
  }
}

void MeasuringYourWeightView::refresh() {
  analyticsEvents().trackAction("MEASUREMENT_ACTION", "UNDERSTAND_YOUR_WEIGHT_READING_SCREEN");
  for (auto* tip : {lunchRecommendedTipLabel.get(), dinnerRecommendedTipLabel.get(),
                    wakingUpTipLabel.get(), dailyActivityLabel.get(),
                    breakfastRecommendedTipLabel.get(), dinnerAdditionalTipLabel.get()})
    tip->setTextColor(colorFromHexString("#0A1F44", 1));
  fillTexts();
  applyWidthLayout();
}

void MeasuringYourWeightView::fillTexts() {
  using Fill = std::pair<const char*, platform::ui::Label*>;
  const std::vector<std::pair<const char*, std::vector<Fill>>> moments = {
      {"WakeUp",
       {{"title", wakingUpTitleLabel.get()},
        {"recommendedTimeTip", wakingUpTipLabel.get()},
        {"recommendedTimeTitle", wakingUpRecommendedTimeTitleLabel.get()}}},
      {"Breakfast",
       {{"title", breakfastTitleLabel.get()},
        {"recommendedTimeTip", breakfastRecommendedTipLabel.get()},
        {"recommendedTimeTitle", breakfastRecommendedTitleLabel.get()},
        {"after2HoursTitle", breakfastAfter2HrsTitleLabel.get()}}},
      {"Lunch",
       {{"title", lunchTitleLabel.get()},
        {"recommendedTimeTip", lunchRecommendedTipLabel.get()},
        {"recommendedTimeTitle", lunchRecommendedTitleLabel.get()},
        {"after2HoursTitle", lunchAfter2HrsTitleLabel.get()}}},
      {"Dinner",
       {{"title", dinnerTitleLabel.get()},
        {"recommendedTimeTip", dinnerRecommendedTipLabel.get()},
        {"recommendedTimeTitle", dinnerRecommendedTitleLabel.get()},
        {"recommendedTimeAdditionalTip", dinnerAdditionalTipLabel.get()},
        {"after2HoursTitle", dinnerAfter2HrsTitleLabel.get()}}},
      {"BedTime", {{"title", bedTitleLabel.get()}}},
  };
  for (const auto& [moment, fills] : moments) {
    const platform::Value* entry = weightMeasuringTips.find(moment);
    if (!entry || !entry->asDictionary())
      continue;
    for (const auto& [key, label] : fills) {
      const std::string textKey =
          UnderstandWeightReadingsViewModel::text(*entry->asDictionary(), key);
      label->setText(textKey.empty() ? std::string() : localized(textKey));
    }
  }
  setNeedsLayout();
}

void MeasuringYourWeightView::applyWidthLayout() {
  auto& screen = platform::ui::Screen::main();
  const double width = screen.bounds().width();
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad) {
    const double margin = (width - 0.67 * width) / 2;
    scrollableViewWidthConstraint->setConstant(width - 2 * margin);
    for (const auto& constraint : spaceConstraints)
      constraint->setConstant(margin);
  } else {
    scrollableViewWidthConstraint->setConstant(width);
  }
  setNeedsLayout();
}

void MeasuringYourWeightView::layoutSubviews() {
  platform::ui::View::layoutSubviews();
  const double width = std::min(bounds().width(), scrollableViewWidthConstraint->constant());
  const double margin = spaceConstraints.front()->constant();
  const double inner = std::max(0.0, width - 2 * margin);
  double y = 16;
  for (const auto& label : ordered()) {
    if (label->text().empty()) {
      label->setFrame(measuringweight::Rect(margin, y, inner, 0));
      continue;
    }
    const double height = label->sizeThatFits(platform::ui::Size(inner, 1e6)).height;
    label->setFrame(measuringweight::Rect(margin, y, inner, height));
    y += height + 8;
  }
}

}  // namespace vantaline
