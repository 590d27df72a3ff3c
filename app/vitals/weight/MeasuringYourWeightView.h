// MeasuringYourWeightView: the guide to when in the day to weigh oneself: five moments (waking
// up, breakfast, lunch, dinner, bed time), each label filled from the localisation key the tips
// table names for it. A moment missing from the table keeps its labels' texts. On a tablet the
// content takes the middle 67 % of the screen; on a phone the whole width. refresh() (on every
// appearance and size change of the host) records "MEASUREMENT_ACTION". Main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"
#include "vitals/weight/UnderstandWeightReadingsViewModel.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class MeasuringYourWeightView : public platform::ui::View {
 public:
  static std::shared_ptr<MeasuringYourWeightView> create(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> wakingUpTitleLabel, wakingUpTipLabel,
      wakingUpRecommendedTimeTitleLabel, breakfastTitleLabel, breakfastAfter2HrsTitleLabel,
      breakfastRecommendedTitleLabel, breakfastRecommendedTipLabel, lunchTitleLabel,
      lunchAfter2HrsTitleLabel, lunchRecommendedTitleLabel, lunchRecommendedTipLabel,
      dinnerTitleLabel, dailyActivityLabel, dinnerAfter2HrsTitleLabel, dinnerRecommendedTitleLabel,
      dinnerAdditionalTipLabel, dinnerRecommendedTipLabel, bedTitleLabel;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> scrollableViewWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> stackViewTrailingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> afterWakingTrailingConstraint;
  platform::Dictionary weightMeasuringTips;
  UnderstandWeightReadingsViewModel viewModel;

  // Records the action, sets the tips' colour, fills the texts and applies the width.
  void refresh();
  void fillTexts();
  void applyWidthLayout();
  void layoutSubviews() override;

  explicit MeasuringYourWeightView(platform::ui::Rect frame);

 private:
  void setUp();
  std::vector<std::shared_ptr<platform::ui::Label>> ordered() const;
};

}  // namespace vantaline
