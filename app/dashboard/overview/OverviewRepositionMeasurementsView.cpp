#include "dashboard/overview/OverviewRepositionMeasurementsView.h"

#include "analytics/WQAnalytics.h"
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/OverviewDashboardBaseView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

OverviewRepositionMeasurementsView::OverviewRepositionMeasurementsView() {
  declareOutlet("overViewTopSectionView", overViewTopSectionView);
  declareOutlet("repositionMeasurementSwitch", repositionMeasurementSwitch);
  declareOutlet("repositionMeasurementLabel", repositionMeasurementLabel);
  declareOutlet("yourLatestReadingsLabel", yourLatestReadingsLabel);
  declareOutlet("stackViewWidthConstarint", stackViewWidthConstarint);
  declareAction("switchAction:", [this](platform::Object*) { switchAction(); });
}

std::shared_ptr<OverviewRepositionMeasurementsView> OverviewRepositionMeasurementsView::create(
    platform::ui::Rect frame) {
  auto view = std::make_shared<OverviewRepositionMeasurementsView>();
  view->setFrame(frame);
  view->setupView();
  return view;
}

void OverviewRepositionMeasurementsView::setupView() {
  auto content = loadViewFromNib(*this, "OverviewRepositionMeasurementsView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  // The heading and the label keep their margins to the strip's edges, the switch its place at
  // the right, however wide the strip becomes.
  for (const auto& label : {yourLatestReadingsLabel, repositionMeasurementLabel})
    if (label)
      label->setAutoresizingMask(platform::ui::flexibleWidth);
  if (repositionMeasurementSwitch)
    repositionMeasurementSwitch->setAutoresizingMask(platform::ui::flexibleLeftMargin);
  // The nib is drawn left to right: in Arabic the label reads from the right and the switch ends
  // the line at the left.
  // The themed label already sets its text flush with the reading side: it keeps that.
  if (overViewTopSectionView) {
    const auto alignment = repositionMeasurementLabel ? repositionMeasurementLabel->textAlignment()
                                                      : platform::ui::TextAlignment::natural;
    mirrorSubviewsForLayoutDirection(*overViewTopSectionView);
    if (repositionMeasurementLabel)
      repositionMeasurementLabel->setTextAlignment(alignment);
  }
  updateWidth();
  auto stored = platform::UserDefaults::standard()->objectForKey(repositionStatusKey);
  if (repositionMeasurementSwitch && stored.isBool())
    repositionMeasurementSwitch->setOn(stored.boolValue(), true);
}

void OverviewRepositionMeasurementsView::updateWidth() {
  if (!stackViewWidthConstarint)
    return;
  const auto& screen = platform::ui::Screen::main();
  const double width = screen.bounds().width();
  const bool tablet = screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  double column = tablet ? width / 2 - 30 : width - 30;
  // The heading and the switch line up with the cards under them: on a tablet the cards stand in
  // one or two columns centred in the overview, whatever the orientation.
  if (auto delegate = repositionDelegate.lock(); delegate && tablet)
    if (auto base = delegate->repositionOverview())
      if (auto grid = std::dynamic_pointer_cast<Overview>(base->overviewView))
        if (grid->collectionViewOverviewData) {
          base->layoutIfNeeded();  // the cards' grid for the overview's present size
          const auto insets = grid->insetForSection();
          const double span =
              grid->collectionViewOverviewData->bounds().width() - insets.left - insets.right;
          if (span > 0)
            column = span;
        }
  if (stackViewWidthConstarint->constant() != column)
    stackViewWidthConstarint->setConstant(column);
}

void OverviewRepositionMeasurementsView::layoutSubviews() {
  updateWidth();
  View::layoutSubviews();
}

void OverviewRepositionMeasurementsView::switchAction() {
  WQAnalytics::shared().trackAction("DASHBOARD_OVERVIEW_REPOSITION_ACTION",
                                    "DASHBOARD_OVERVIEW_SCREEN", {});
  auto delegate = repositionDelegate.lock();
  if (!delegate || !repositionMeasurementSwitch)
    return;
  const bool on = repositionMeasurementSwitch->isOn();
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(on, repositionStatusKey);
  defaults->synchronize();
  // A dashboard without its overview keeps only the stored state.
  if (auto overview = delegate->repositionOverview()) {
    overview->isMeasurementReposition = on;
    if (auto grid = std::dynamic_pointer_cast<Overview>(overview->overviewView))
      grid->isMeasurementReposition = on;
  }
}

}  // namespace vantaline
