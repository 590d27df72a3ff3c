#include "vitals/oxygen/DashboardOxygenView.h"

#include <algorithm>
#include <cctype>

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"
#include "vitals/oxygen/OxygenReadingCells.h"
#include "vitals/oxygen/OxygenTransferSuccessfulView.h"

namespace vantaline {

namespace oxygentile {

using platform::graphics::AttributedString;
using platform::graphics::TextAttributes;
using platform::ui::Rect;

}  // namespace oxygentile

bool isOxygenDashboardEnabled() {
  // selected() asks for the forced sign-out itself when the region settings are missing.
  return RegionAppDisplaySettingsConfiguration::selected()->dashboardFeatures.oxygen !=
         FeatureType::EXTENDED;
}

// --- View model

std::optional<BloodOxygen> DashboardOxygenViewModel::latestStoredReading() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "oxygen",
        "dashboard tile: the database does not open: " + database.error().description());
    return std::nullopt;
  }
  return BloodOxygen::latestReading(**database);
}

void DashboardOxygenViewModel::loadLatestReading() {
  const auto reading = latestStoredReading();
  latestOxygenReading =
      reading ? std::optional<std::string>(std::to_string(reading->oxygenLevel())) : std::nullopt;
  latestPulseReading =
      reading ? std::optional<std::string>(std::to_string(reading->pulse())) : std::nullopt;
  latestOxygenReadingDate = reading ? dateText(*reading) : std::nullopt;
  latestBloodOxygen = reading;
}

std::optional<std::string> DashboardOxygenViewModel::lastReadingDateText() const {
  const auto reading = latestStoredReading();
  return reading ? dateText(*reading) : std::nullopt;
}

std::optional<std::string> DashboardOxygenViewModel::dateText(const BloodOxygen& reading) {
  const int offset = static_cast<int>(platform::Value(reading.timeZone()).integerValue());
  return localized("def_last_reading") + ": " +
         readingDateTimeText(offset, reading.startDate(), ", ");
}

// --- Tile

std::shared_ptr<DashboardOxygenView> DashboardOxygenView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<DashboardOxygenView>(frame);
  view->build();
  view->awakeFromNib();
  return view;
}

DashboardOxygenView::DashboardOxygenView(platform::ui::Rect frame) : View(frame) {}

DashboardOxygenView::~DashboardOxygenView() {
  if (transferObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(transferObserver_);
}

void DashboardOxygenView::build() {
  using dashboardcard::addButton;
  using dashboardcard::addLabel;
  setBackgroundColor(platform::graphics::Color::whiteColor());
  latestReadingView = std::make_shared<platform::ui::View>();
  addSubview(latestReadingView);
  oxygenValueLabel = addLabel(*latestReadingView);
  oxygenUnitLabel = addLabel(*latestReadingView);
  bpValueLabel = addLabel(*latestReadingView);
  // The pulse and its unit share one line in the right part of the card: a longer unit (the
  // Arabic one) sets both smaller rather than being cut.
  bpValueLabel->adjustsFontSizeToFitWidth = true;
  bpValueLabel->minimumScaleFactor = 0.5;
  bpUnitLabel = addLabel(*latestReadingView);
  appleHealthDataView = dashboardcard::addHealthStoreMark(*latestReadingView);
  noReadingView = std::make_shared<platform::ui::View>();
  addSubview(noReadingView);
  addNoDataReadingLabel = addLabel(*noReadingView);
  addNoDataReadingLabel->setNumberOfLines(0);
  addNoDataReadingLabel->setTextAlignment(platform::ui::TextAlignment::center);
  addNoDataReadingLabel->setFont(appFont(FontStyle::regular, 15));
  oxygenDateLabel = addLabel(*this);
  oxygenDateLabel->setFont(appFont(FontStyle::regular, 13));
  understandingReadingLabel = addLabel(*this);
  // The recording row is one light box, as on the other cards that record: the whole box takes
  // the tap, the drop at its leading side and the words after it.
  oxygenRecordButton = addButton(*this);
  oxygenRecordButton->setImage(platform::ui::imageNamed("OxygenSelected"));
  oxygenRecordButton->setBackgroundColor(colorFromHexString("#F4F7FA", 1));
  oxygenRecordButton->layer()->cornerRadius = 8;
  oxygenRecordButton->contentEdgeInsets = platform::ui::EdgeInsets{0, 16, 0, 16};
  recordNewReadingView = addLabel(*oxygenRecordButton);
  recordNewReadingView->setFont(appFont(FontStyle::bold, 13));
  manualReadingButton = addButton(*this);
  seeYourTrendButton = addButton(*this);
  const auto weak =
      std::weak_ptr(std::static_pointer_cast<DashboardOxygenView>(shared_from_this()));
  onButtonTap(*manualReadingButton, weak, &DashboardOxygenView::addManualReadingAction);
  onButtonTap(*oxygenRecordButton, weak, &DashboardOxygenView::recordBloodOxygenAction);
  onButtonTap(*seeYourTrendButton, weak, &DashboardOxygenView::seeYourTrendAction);
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      platform::ui::LayoutConstraint::constant(latestReadingView,
                                               platform::ui::LayoutAttribute::leading, 16)};
}

void DashboardOxygenView::awakeFromNib() {
  View::awakeFromNib();
  dashboardcard::setPadMargins(*this, spaceConstraints, padHorizontalMargin(0.67, 16));
  transferObserver_ =
      dashboardcard::observe(notificationname::oxygenTransferSuccess(), weakOf(*this),
                             &DashboardOxygenView::showTransferSuccessPopUp);
}

void DashboardOxygenView::setUpView() {
  using oxygentile::AttributedString;
  using oxygentile::TextAttributes;
  understandingReadingLabel->setAttributedText(AttributedString(
      localized("def_understanding_your_reading"),
      TextAttributes(appFont(FontStyle::bold, 13), colorFromHexString("#0168B5", 1))
          .withUnderline()));
  understandingReadingLabel->setUserInteractionEnabled(true);
  if (understandingReadingLabel->gestureRecognizers().empty())
    understandingReadingLabel->addGestureRecognizer(
        std::make_shared<platform::ui::TapGestureRecognizer>(
            callWhileAlive(sharedOf(*this), &DashboardOxygenView::understandingClickAction)));
  const auto& reading = viewModel.latestBloodOxygen;
  dashboardcard::showLatestOrEmpty(reading.has_value(), *noReadingView,
                                   {latestReadingView.get(), oxygenDateLabel.get(),
                                    understandingReadingLabel.get(), seeYourTrendButton.get()});
  if (reading) {
    oxygenDateLabel->setText(viewModel.latestOxygenReadingDate.value_or(""));
    const auto color = colorFromHexString(oxygenStatusColor(reading->oxygenLevel(), true), 1);
    const std::string value = viewModel.latestOxygenReading.value_or("");
    const TextAttributes valueStyle(appFont(FontStyle::black, 110), color);
    const TextAttributes signStyle(appFont(FontStyle::bold, 40), color);
    AttributedString text;
    if (themedviews::appearanceIsRightToLeft()) {
      text.append("%", signStyle).append(value, valueStyle);
    } else {
      text.append(value, valueStyle).append("%", signStyle);
    }
    oxygenValueLabel->setAttributedText(text);
    oxygenUnitLabel->setAttributedText(AttributedString(
        localized("def_spo2"), TextAttributes(appFont(FontStyle::bold, 24), color)));
    const auto black = platform::graphics::Color::black();
    AttributedString pulse(viewModel.latestPulseReading.value_or(""),
                           TextAttributes(appFont(FontStyle::black, 70), black));
    std::string unit = localized("def_bpm_title");
    std::transform(unit.begin(), unit.end(), unit.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A blank between the rate and its unit, as the heart rate is written on the other cards.
    pulse.append(" " + unit, TextAttributes(appFont(FontStyle::black, 30), black));
    bpValueLabel->setAttributedText(pulse);
  }
  bpUnitLabel->setText(localized("def_pulse"));
  addNoDataReadingLabel->setText(localized("dashboard_oxygen_no_reading_message"));
  recordNewReadingView->setText(localized("dashboard_record_oxygen_label"));
  dashboardcard::setLinkTitles(*seeYourTrendButton, *manualReadingButton);
  // The manual-entry link has no picture to keep its words from: they start at the card's margin,
  // under the texts above, without the padding blanks.
  manualReadingButton->setTitle(localized("bp_manual_reading"));
  if (reading)
    dashboardcard::showHealthStoreMark(*appleHealthDataView, reading->appData());
  setNeedsLayout();
}

void DashboardOxygenView::showTransferSuccessPopUp() {
  if (platform::UserDefaults::standard()->boolForKey(
          OxygenTransferSuccessfulView::dontShowAgainKey))
    return;
  auto popup = OxygenTransferSuccessfulView::create();
  popup->popupConfig.shouldAutorotate = false;
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

void DashboardOxygenView::understandingClickAction() {
  dashboardcard::tell(delegate, &DashboardOxygenViewDelegate::showUnderstandOxygenReadings);
}

void DashboardOxygenView::addManualReadingAction() {
  dashboardcard::tell(delegate, &DashboardOxygenViewDelegate::addManualOxygenReading);
}

void DashboardOxygenView::recordBloodOxygenAction() {
  dashboardcard::tell(delegate, &DashboardOxygenViewDelegate::recordBloodOxygen);
}

void DashboardOxygenView::seeYourTrendAction() {
  analyticsEvents().trackAction("OXYGEN_HISTORY_TAP_FROM_DASHBOARD_ACTION", "DASHBOARD_OXYGEN");
  dashboardcard::openTrend(*this, "HistoryBloodOxygen", "HistoryBloodOxygenViewController");
}

void DashboardOxygenView::layoutSubviews() {
  View::layoutSubviews();
  using platform::ui::ContentHorizontalAlignment;
  using platform::ui::Rect;
  const Rect bounds = this->bounds();
  const double margin = dashboardcard::sideMargin(spaceConstraints);
  const double width = std::max(0.0, bounds.width() - 2 * margin);
  // The picture and the manual-entry link stand at the texts' leading edge, the trend link at the
  // trailing edge of the row they share.
  const bool rightToLeft = themedviews::appearanceIsRightToLeft();
  const auto leading =
      rightToLeft ? ContentHorizontalAlignment::right : ContentHorizontalAlignment::left;
  const auto trailing =
      rightToLeft ? ContentHorizontalAlignment::left : ContentHorizontalAlignment::right;
  oxygenRecordButton->contentHorizontalAlignment = leading;
  seeYourTrendButton->contentHorizontalAlignment = trailing;
  // The card is laid out from the left; right to left every part stands as far from the right
  // edge instead, so the card reads from the right: the oxygen value, the picture before its
  // text, the manual-entry link first.
  const auto place = [](platform::ui::View& view, const Rect& frame, double container) {
    view.setFrame(mirroredForLayoutDirection(frame, container));
  };
  // The captions' row is as tall as the 24-point "SpO2" line, so that the date line below stands
  // as far from it as the link stands from the date.
  place(*latestReadingView, Rect(margin, 16, width, 146), bounds.width());
  place(*oxygenValueLabel, Rect(0, 0, width * 0.55, 120), width);
  place(*oxygenUnitLabel, Rect(0, 116, width * 0.55, 30), width);
  place(*bpValueLabel, Rect(width * 0.55, 30, width * 0.45, 80), width);
  place(*bpUnitLabel, Rect(width * 0.55, 116, width * 0.45, 30), width);
  // The two readings, and their captions, stand on one baseline however tall their figures are.
  const auto onBaselineOf = [](const platform::ui::Label& guide, platform::ui::Label& label) {
    const auto want = guide.firstBaseline();
    const auto have = label.firstBaseline();
    if (!want || !have)
      return;
    auto frame = label.frame();
    frame.origin.y += guide.frame().minY() + *want - (frame.minY() + *have);
    label.setFrame(frame);
  };
  onBaselineOf(*oxygenValueLabel, *bpValueLabel);
  onBaselineOf(*oxygenUnitLabel, *bpUnitLabel);
  place(*appleHealthDataView, Rect(width - 14, 0, 14, 14), width);
  place(*noReadingView, Rect(margin, 16, width, 146), bounds.width());
  addNoDataReadingLabel->setFrame(Rect(0, 40, width, 60));
  place(*oxygenDateLabel, Rect(margin, 168, width, 20), bounds.width());
  place(*understandingReadingLabel, Rect(margin, 192, width, 20), bounds.width());
  place(*oxygenRecordButton, Rect(margin, 224, width, 56), bounds.width());
  place(*recordNewReadingView, Rect(56, 0, std::max(0.0, width - 72), 56), width);
  // The two links share the width under the recording row; the manual-entry link alone (no trend
  // without a reading) stands centred under it, as the message above it.
  const bool alone = seeYourTrendButton->isHidden();
  manualReadingButton->contentHorizontalAlignment =
      alone ? ContentHorizontalAlignment::center : leading;
  place(*manualReadingButton, Rect(margin, 288, alone ? width : width / 2, 40), bounds.width());
  place(*seeYourTrendButton, Rect(margin + width / 2, 288, width / 2, 40), bounds.width());
}

// --- Container

std::shared_ptr<DashboardOxygenBaseView> DashboardOxygenBaseView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<DashboardOxygenBaseView>(frame);
  view->loadTile();
  return view;
}

DashboardOxygenBaseView::DashboardOxygenBaseView(platform::ui::Rect frame) : View(frame) {}

void DashboardOxygenBaseView::loadTile() {
  oxygenView.reset();
  if (!isOxygenDashboardEnabled())
    return;
  auto tile = DashboardOxygenView::create(bounds());
  dashboardcard::fillContainer(*this, tile);
  oxygenView = tile;
  reload();
}

void DashboardOxygenBaseView::setDelegate(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (!isOxygenDashboardEnabled())
    return;
  auto tile = std::dynamic_pointer_cast<DashboardOxygenView>(oxygenView);
  auto target = std::dynamic_pointer_cast<DashboardOxygenViewDelegate>(screen);
  if (tile && target)
    tile->delegate = target;
}

void DashboardOxygenBaseView::reload() {
  if (auto tile = std::dynamic_pointer_cast<DashboardOxygenView>(oxygenView)) {
    tile->viewModel.loadLatestReading();
    tile->setUpView();
  }
}

}  // namespace vantaline
