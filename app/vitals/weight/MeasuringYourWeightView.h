// MeasuringYourWeightView: the guide to when in the day to weigh oneself: five moments (waking
// up, breakfast, lunch, dinner, bed time), each label filled from the localisation key the tips
// table names for it. A moment missing from the table keeps its labels' texts. On a tablet the
// content takes the middle 67 % of the screen; on a phone the whole width. refresh() (on every
// appearance and size change of the host) records "MEASUREMENT_ACTION". The recommended times
// of waking up, breakfast, lunch and dinner (and dinner's additional tip) sit in callouts: a
// rounded box with a pointer towards the moment, on the left, or on the right in a right-to-left
// layout; each filling redraws the callouts of the moments it filled once the layout has sized
// them. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/UnderstandWeightReadingsViewModel.h"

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
  // The views behind the callouts, holding their moment's recommended-time labels.
  std::shared_ptr<platform::ui::View> lunchTipView, wakeupTipView, dinnerTipView, breakfastTipView,
      dinnerAdditionalTipView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> scrollableViewWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> stackViewTrailingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> afterWakingTrailingConstraint;
  platform::Dictionary weightMeasuringTips;
  UnderstandWeightReadingsViewModel viewModel;
  platform::graphics::Color calloutBorderColor{0, 0.41, 0.71, 1};
  platform::graphics::Color calloutBackgroundColor{0.9, 0.94, 0.97, 0.2};
  std::shared_ptr<platform::ui::ShapeLayer> lunchShapeLayer, dinnerShapeLayer, wakeupShapeLayer,
      breakfastShapeLayer, dinnerAdditionalShapeLayer;
  // The day's line the callouts point at: down the moments' side (the left, or the right in a
  // right-to-left layout) from the first moment's title to the last, with a mark at each title.
  std::shared_ptr<platform::ui::View> timelineView;
  std::vector<std::shared_ptr<platform::ui::View>> momentMarks;

  // Where a callout's pointer sits on its side.
  enum class PointerPlace { middle, nearBottom, nearTop };
  // The outline of a callout around a tip view of that size: a box from x -10 to the width with
  // corners of 4, its 16-point pointer 8 deep on the left (tip at -18) or on the right (tip at
  // width + 8), centred in the height, 23 above the bottom or 18 below the top.
  static platform::graphics::Path calloutPath(platform::ui::Size tipSize,
                                              PointerPlace place,
                                              bool pointerOnRight);
  void drawCallout(platform::ui::ShapeLayer& layer,
                   platform::ui::View& tipView,
                   bool pointerOnRight,
                   PointerPlace place = PointerPlace::middle);
  void drawLunchCallout(bool pointerOnRight);
  // The dinner callout, then the additional tip's dashed one.
  void drawDinnerCallouts(bool pointerOnRight);

  // Records the action, sets the tips' colour, fills the texts and applies the width.
  void refresh();
  void fillTexts();
  void applyWidthLayout();
  void layoutSubviews() override;

  explicit MeasuringYourWeightView(platform::ui::Rect frame);

 private:
  void setUp();
  // The guide from top to bottom: a label, or a tip view with its labels.
  std::vector<std::shared_ptr<platform::ui::View>> ordered() const;
  // The five moments' titles, from waking up to bed time.
  std::vector<std::shared_ptr<platform::ui::Label>> momentTitles() const;
  // The labels a tip view holds.
  std::vector<std::shared_ptr<platform::ui::Label>> tipLabels(const platform::ui::View& tip) const;
};

}  // namespace vantaline
