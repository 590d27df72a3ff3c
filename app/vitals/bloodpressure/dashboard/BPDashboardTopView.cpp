#include "vitals/bloodpressure/dashboard/BPDashboardTopView.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "region/AppIconsManager.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"

namespace vantaline {

namespace bpdashboardtop {

using platform::ui::Rect;

constexpr double kMargin = 16;
constexpr double kTimeWidth = 190;

std::optional<platform::graphics::Image> icon(const std::string& name) {
  return AppIconsManager::shared().image(name, RegionImageFolder::dashboard);
}

// An icon view holding its picture (none without a name) and, on top, its tutorial anchor.
std::shared_ptr<platform::ui::View> iconView(const std::string& image,
                                             std::shared_ptr<platform::ui::View>* overlay) {
  auto view = std::make_shared<platform::ui::View>(Rect(0, 0, 35, 44));
  auto picture = std::make_shared<platform::ui::ImageView>(Rect(5, 9, 25, 25));
  if (!image.empty())
    picture->setImage(icon(image));
  picture->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  picture->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  view->addSubview(picture);
  if (overlay) {
    *overlay = std::make_shared<platform::ui::View>(view->bounds());
    (*overlay)->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    (*overlay)->setUserInteractionEnabled(false);
    view->addSubview(*overlay);
  }
  view->setClipsToBounds(true);
  return view;
}

void presentInformation(const char* action,
                        const std::string& title,
                        const std::string& message,
                        const std::string& image) {
  if (action)
    analyticsEvents().trackAction(action, BPDashboardTopView::screenName);
  auto alert = CustomInfoAlertView::create();
  alert->popupConfig.shouldAutorotate = true;
  alert->configure(message, title, icon(image));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

}  // namespace bpdashboardtop

void showIndicatorView(bool show,
                       platform::ui::View& view,
                       platform::ui::LayoutConstraint& widthConstraint,
                       const std::shared_ptr<platform::ui::View>& owner,
                       std::function<void(platform::ui::View&)> action) {
  view.setHidden(!show);
  widthConstraint.setConstant(show ? BPDashboardTopView::indicatorWidth : 0);
  setSingleTap(view, show, owner, std::move(action));
}

std::shared_ptr<BPDashboardTopView> BPDashboardTopView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<BPDashboardTopView>(frame);
  view->setUp();
  return view;
}

BPDashboardTopView::BPDashboardTopView(platform::ui::Rect frame) : View(frame) {
  using bpdashboardtop::iconView;
  const auto navy = colorFromHexString("#0A1F44", 1);
  lastReadingTime = std::make_shared<platform::ui::Label>(
      platform::ui::Rect(bpdashboardtop::kMargin, 0, bpdashboardtop::kTimeWidth, 44));
  lastReadingTime->setFont(WQFonts::latoRegular(13));
  lastReadingTime->setTextColor(navy);
  lastReadingTime->adjustsFontSizeToFitWidth = true;
  noReadingsView = std::make_shared<platform::ui::View>(lastReadingTime->frame());
  auto noReadingsText = std::make_shared<platform::ui::Label>(noReadingsView->bounds());
  noReadingsText->setFont(WQFonts::latoRegular(13));
  noReadingsText->setTextColor(navy);
  noReadingsText->setText(localized("def_last_reading") + ": --");
  noReadingsView->addSubview(noReadingsText);
  ihbView = iconView("HeartBeat", &ihbOverlayView);
  heartZoneErrorView = iconView("HeartZoneErrorLarge", &heartZoneErrorOverlayView);
  movementErrorView = iconView("MovementError", &movementOverlayView);
  afibView = iconView("AfibDetection", &afibOverlayView);
  cuffView = iconView("CuffWrapLarge", &cuffOverlayView);
  manualReadingView = iconView("", nullptr);
  manualReadingLabel = std::make_shared<platform::ui::View>(manualReadingView->bounds());
  manualReadingLabelText = std::make_shared<platform::ui::Label>(manualReadingLabel->bounds());
  manualReadingLabelText->setFont(WQFonts::latoRegular(11));
  manualReadingLabelText->setTextColor(navy);
  manualReadingLabelText->setTextAlignment(platform::ui::TextAlignment::center);
  manualReadingLabelText->setAutoresizingMask(platform::ui::flexibleWidth |
                                              platform::ui::flexibleHeight);
  manualReadingLabel->setAutoresizingMask(platform::ui::flexibleWidth |
                                          platform::ui::flexibleHeight);
  manualReadingLabel->addSubview(manualReadingLabelText);
  manualReadingView->addSubview(manualReadingLabel);
  readingAppTypeView = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 35, 44));
  auto badge = std::make_shared<platform::ui::Label>(readingAppTypeView->bounds());
  badge->setText("TD");
  badge->setFont(fontNamed("Lato-Bold", 11));
  badge->setTextColor(navy);
  badge->setTextAlignment(platform::ui::TextAlignment::center);
  readingAppTypeView->addSubview(badge);
  for (const auto& view : {std::static_pointer_cast<platform::ui::View>(lastReadingTime),
                           noReadingsView, ihbView, heartZoneErrorView, movementErrorView, afibView,
                           cuffView, manualReadingView, readingAppTypeView})
    addSubview(view);
}

void BPDashboardTopView::setUp() {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  ihbViewWidth = LayoutConstraint::constant(ihbView, LayoutAttribute::width, 0);
  heartZoneErrorWidth = LayoutConstraint::constant(heartZoneErrorView, LayoutAttribute::width, 0);
  movementErrorWidth = LayoutConstraint::constant(movementErrorView, LayoutAttribute::width, 0);
  manualReadingWidth = LayoutConstraint::constant(manualReadingView, LayoutAttribute::width, 0);
  readingAppTypeWidth = LayoutConstraint::constant(readingAppTypeView, LayoutAttribute::width, 0);
  afibViewWidth = LayoutConstraint::constant(afibView, LayoutAttribute::width, 0);
  cuffViewWidth = LayoutConstraint::constant(cuffView, LayoutAttribute::width, 0);
  for (const auto& view :
       {ihbView, heartZoneErrorView, movementErrorView, afibView, cuffView, manualReadingView,
        readingAppTypeView, std::static_pointer_cast<platform::ui::View>(lastReadingTime)})
    view->setHidden(true);
  reloadView();
}

void BPDashboardTopView::layoutSubviews() {
  View::layoutSubviews();
  // The icons stand at the right edge in their order; a hidden icon takes no room.
  const platform::ui::Rect b = bounds();
  double right = b.width() - bpdashboardtop::kMargin;
  const std::pair<const std::shared_ptr<platform::ui::View>*,
                  const std::shared_ptr<platform::ui::LayoutConstraint>*>
      row[] = {{&readingAppTypeView, &readingAppTypeWidth},
               {&manualReadingView, &manualReadingWidth},
               {&cuffView, &cuffViewWidth},
               {&afibView, &afibViewWidth},
               {&movementErrorView, &movementErrorWidth},
               {&heartZoneErrorView, &heartZoneErrorWidth},
               {&ihbView, &ihbViewWidth}};
  for (const auto& [view, width] : row) {
    const double w = *width ? (*width)->constant() : 0;
    right -= w;
    (*view)->setFrame(platform::ui::Rect(right, 0, w, b.height()));
  }
  const double timeWidth = std::max(0.0, right - bpdashboardtop::kMargin);
  lastReadingTime->setFrame(platform::ui::Rect(bpdashboardtop::kMargin, 0, timeWidth, b.height()));
  noReadingsView->setFrame(lastReadingTime->frame());
  for (const auto& child : noReadingsView->subviews())
    child->setFrame(noReadingsView->bounds());
}

void BPDashboardTopView::resetIndicators(bool hideTime, bool hideNoReadings) {
  for (const auto& [view, width] :
       {std::pair{ihbView, ihbViewWidth}, std::pair{heartZoneErrorView, heartZoneErrorWidth},
        std::pair{movementErrorView, movementErrorWidth}, std::pair{afibView, afibViewWidth},
        std::pair{cuffView, cuffViewWidth}}) {
    view->setHidden(true);
    width->setConstant(0);
  }
  manualReadingLabel->setHidden(true);
  lastReadingTime->setHidden(hideTime);
  noReadingsView->setHidden(hideNoReadings);
  setNeedsLayout();
}

void BPDashboardTopView::showReadingState() {
  resetIndicators(false, true);
}

void BPDashboardTopView::showNoReadingsState() {
  resetIndicators(true, false);
}

void BPDashboardTopView::reloadView() {
  if (!viewModel)
    return;
  if (!viewModel->latestReading) {
    updateReadingAppTypeView();
    return;
  }
  const BloodPressure& reading = *viewModel->latestReading;
  lastReadingTime->setHidden(false);
  noReadingsView->setHidden(true);
  manualReadingView->setHidden(!reading.isManual());
  manualReadingLabel->setHidden(!reading.isManual());
  manualReadingWidth->setConstant(reading.isManual() ? manualReadingIconWidth : 0);
  updateLastReadingTime(reading);
  const bool ppwAFib = BloodPressureDataManager::isPPWAFibReading(reading);
  auto self = shared_from_this();
  auto call = [](void (BPDashboardTopView::*action)()) {
    return [action](platform::ui::View& owner) {
      (static_cast<BPDashboardTopView&>(owner).*action)();
    };
  };
  showIndicatorView(showsIrregularHeartBeat(reading) && !ppwAFib, *ihbView, *ihbViewWidth, self,
                    call(&BPDashboardTopView::showIrregularHeartBeatAlert));
  showIndicatorView(showsHeartZoneError(reading), *heartZoneErrorView, *heartZoneErrorWidth, self,
                    call(&BPDashboardTopView::showHeartZoneErrorAlert));
  showIndicatorView(reading.movementFlag() != 0 && !ppwAFib, *movementErrorView,
                    *movementErrorWidth, self, call(&BPDashboardTopView::showMovementErrorAlert));
  showIndicatorView(reading.atrialFibrillationDetection() > 0, *afibView, *afibViewWidth, self,
                    call(&BPDashboardTopView::showAfibDetectionAlert));
  showIndicatorView(reading.cuffWrapDetection() == 0 && reading.cuffFlag() == 0, *cuffView,
                    *cuffViewWidth, self, call(&BPDashboardTopView::showCuffWrapAlert));
  manualReadingLabelText->setText(localized("def_manual"));
  manualReadingLabelText->accessibilityLabel = localized("bp_manual_reading");
  updateReadingAppTypeView();
  setNeedsLayout();
}

bool BPDashboardTopView::showsTDAppBadge(const std::optional<std::string>& app) {
  if (!app || *app != "TD")
    return false;
  const auto country = RegionSettingsManager::shared().currentCountryCode();
  const auto region = country ? UserProfileManager::regionCode(*country) : std::nullopt;
  return region && (*region == "EU" || *region == "ME" || *region == "AF" || *region == "AS");
}

void BPDashboardTopView::updateReadingAppTypeView() {
  if (!viewModel)
    return;
  const auto& selected = viewModel->selectedReading;
  const bool shown = selected && showsTDAppBadge(selected->app());
  readingAppTypeView->setHidden(!shown);
  readingAppTypeWidth->setConstant(shown ? indicatorWidth : 0);
  setNeedsLayout();
}

void BPDashboardTopView::updateLastReadingTime(const BloodPressure& reading) {
  int64_t start = reading.startDate() / 1000;
  if (auto database = platform::db::Database::open()) {
    // An averaged reading shows when its last measurement was taken.
    const auto latest = BloodPressure::fetchLatestValidReading(**database);
    if (latest && latest->startDate() == reading.startDate() && !latest->quorel().empty())
      start = BloodPressureDataManager::lastQuorelSubReadingStartDate(*latest) / 1000;
  } else {
    platform::Log::write(platform::LogLevel::Error, "dashboard",
                         "latest reading not read: " + database.error().description());
  }
  const platform::Date date(static_cast<double>(start));
  const int offset = static_cast<int>(platform::Value(reading.timeZone()).integerValue());
  lastReadingTime->setText(dateAndTimeText(date, offset));
}

void BPDashboardTopView::showIrregularHeartBeatAlert() {
  bpdashboardtop::presentInformation("DASHBOARD_BP_HEART_ACTION",
                                     localized("bp_irregular_heartbeat"),
                                     localized("bp_irregular_heartbeat_message"), "HeartbeatLarge");
}

void BPDashboardTopView::showMovementErrorAlert() {
  bpdashboardtop::presentInformation("DASHBOARD_BP_MOVEMENT_ERROR_ACTION",
                                     localized("bp_movement_error"),
                                     localized("bp_movement_error_message"), "MovementErrorLarge");
}

void BPDashboardTopView::showHeartZoneErrorAlert() {
  bpdashboardtop::presentInformation(
      "DASHBOARD_BP_HEART_ZONE_ERROR_ACTION", localized("bp_heart_zone_error_title"),
      localized("bp_heart_zone_error_message"), "HeartZoneErrorLarge");
}

void BPDashboardTopView::showCuffWrapAlert() {
  bpdashboardtop::presentInformation(nullptr, localized("bp_cuff_indicator"),
                                     localized("bp_cuff_indicator_message"), "CuffWrapLarge");
}

void BPDashboardTopView::showAfibDetectionAlert() {
  const bool ppwAFib = viewModel && viewModel->latestReading &&
                       BloodPressureDataManager::isPPWAFibReading(*viewModel->latestReading);
  bpdashboardtop::presentInformation(
      nullptr, localized(ppwAFib ? "bp_afib_Indicator_ppw" : "bp_afib_Indicator"),
      ppwAFib ? localized("bp_dashboard_afib_detected_dialog_message") + " " +
                    localized("bp_dashboard_afib_detected_dialog_second_message")
              : localized("bp_afib_indicator_message"),
      "AfibDetectionLarge");
}

}  // namespace vantaline
