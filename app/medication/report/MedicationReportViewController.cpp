/*
 * Shows one row of dose counts per medicine for a chosen period and lets the user pick another
 * one. A period, whether the default or one from the date panel, goes through applyPeriod, which
 * writes it to the view model and collects the medicines; the table then reads that list, and a
 * row's numbers are worked out when its cell is built. The panel and the table take turns:
 * showDateSelection hides one and shows the other, and closing the panel redraws from the view
 * model. The intake download started at load ends in a table reload, so the same rows are counted
 * again.
 */
#include "medication/report/MedicationReportViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/CalendarDates.h"
#include "base/Milliseconds.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "medication/report/MedicationReportCell.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "screen/InsightNotificationSectionView.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace medicationreportscreen {

// The first days carry the year too, so 3 March and 28 March of one year match, while March of two
// different years does not.
bool sameMonth(platform::Date a, platform::Date b) {
  return firstDayOfMonth(a) == firstDayOfMonth(b);
}

}  // namespace medicationreportscreen

void MedicationReportViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("medication_report_title"));
  configureNavigationBarAppearance();
  if (navigationController())
    navigationController()->setNavigationBarHidden(false, false);
  setBackButton(colorFromHexString("#7D94AB", 1));
  navigationItem().rightBarButtonItems.clear();
  auto self = std::static_pointer_cast<MedicationReportViewController>(shared_from_this());
  // The handlers below are kept by views this screen owns. A shared pointer in them would make
  // screen and view keep each other alive, so they hold a weak one and do nothing once the screen
  // is gone.
  std::weak_ptr<MedicationReportViewController> weak = self;

  dateLabel = std::make_shared<platform::ui::Label>();
  dateLabel->setFont(fontNamed("Lato-Bold", 16));
  dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  // A long period text (two long month names) shrinks rather than being cut.
  dateLabel->adjustsFontSizeToFitWidth = true;
  dateLabel->minimumScaleFactor = 0.6;
  dateLabel->accessibilityIdentifier = "medicationReportPeriod";
  view()->addSubview(dateLabel);
  dateSelectionButton = std::make_shared<platform::ui::Button>();
  dateSelectionButton->setTitle(localized("custom_history_label"));
  dateSelectionButton->setTitleColor(colorFromHexString("#0168B5", 1));
  dateSelectionButton->titleLabel()->setFont(fontNamed("Lato-Bold", 14));
  dateSelectionButton->accessibilityIdentifier = "medicationReportCustomPeriod";
  dateSelectionButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->showCustomeDateViewTap();
      },
      "showCustomeDateViewTap:");
  view()->addSubview(dateSelectionButton);

  reportsTableView = std::make_shared<platform::ui::TableView>();
  reportsTableView->accessibilityIdentifier = "medicationReportList";
  reportsTableView->registerCell(MedicationReportCell::reuseIdentifier,
                                 [] { return std::make_shared<MedicationReportCell>(); });
  view()->addSubview(reportsTableView);

  noReportsView = std::make_shared<platform::ui::View>();
  noReportsView->setBackgroundColor(platform::graphics::Color::whiteColor());
  noReportsDescriptionLabel = std::make_shared<platform::ui::Label>();
  noReportsDescriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  noReportsDescriptionLabel->setTextColor(colorFromHexString("#5B6B80", 1));
  noReportsDescriptionLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  noReportsDescriptionLabel->setNumberOfLines(0);
  noReportsDescriptionLabel->setText(localized("medication_report_no_reports_label"));
  noReportsView->addSubview(noReportsDescriptionLabel);
  noReportsView->setHidden(true);
  view()->addSubview(noReportsView);

  // Added after the table and the empty view, so it lies above both where their frames overlap.
  customDateSelectionView = CustomReadingsDateSelectionView::create();
  view()->addSubview(customDateSelectionView);
  setupDateSelectionView();

  // The default period: the selected month (up to now when it is this month, else its first
  // plus 30 days), or this month up to now.
  const platform::Date now = platform::Clock::now();
  // With 20 March as now, a selected 5 March gives 1 to 20 March. A selected day in February of a
  // common year gives 1 February to 3 March, since the 30 days are added whatever the month's
  // length.
  const platform::Date from = firstDayOfMonth(medicationHistorySelectedDate.value_or(now));
  const platform::Date to =
      !medicationHistorySelectedDate ||
              medicationreportscreen::sameMonth(*medicationHistorySelectedDate, now)
          ? now
          : thirtyDaysAfterMonthStart(*medicationHistorySelectedDate);
  // Comes before the table gets its data source, so the first row count already sees the collected
  // medicines. The period text is read after it for the same reason.
  applyPeriod(from, to);
  dateLabel->setText(viewModel.periodText());

  reportsTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  reportsTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  reportsTableView->rowHeight = MedicationReportCell::kHeight;
  reportsTableView->contentInset = {0, 0, 10, 0};
  // A reload is enough here: cellForRowAt builds the numbers anew, while the list of medicines
  // stays as applyPeriod collected it.
  loadReadings([weak] {
    if (auto screen = weak.lock())
      screen->reportsTableView->reloadData();
  });
}

// Wires the panel's two ways out. It can run before a period is set, because the panel gets its
// dates in showDateSelection, when it opens.
void MedicationReportViewController::setupDateSelectionView() {
  customDateSelectionView->setHidden(true);
  std::weak_ptr<MedicationReportViewController> weak =
      std::static_pointer_cast<MedicationReportViewController>(shared_from_this());
  customDateSelectionView->didSetDates = [weak](platform::Date start, platform::Date end) {
    if (auto screen = weak.lock())
      screen->applyCustomRange(start, end);
  };
  customDateSelectionView->didCancelDateSetView = [weak] {
    if (auto screen = weak.lock())
      screen->showDateSelection(false);
  };
}

// Keeps two copies of the period in step: the custom dates fill the panel when it opens, the view
// model's dates drive the rows and the text. The view model's dates must be set before the
// collecting, which walks from one to the other. Nothing is redrawn here, so the caller has to
// refresh the label and the table.
void MedicationReportViewController::applyPeriod(platform::Date start, platform::Date end) {
  customReadingStartDate = start;
  customReadingEndDate = end;
  viewModel.readingStartDate = start;
  viewModel.readingEndDate = end;
  Utilities::saveTimestamp(start, "bpHistoryCustomStartDate");
  Utilities::saveTimestamp(end, "bpHistoryCustomEndDate");
  viewModel.collectMedicationsForPeriod();
}

// Starts the download and runs completion on the main queue after it, for a failed answer as well,
// so the table still shows what is stored. If the screen has gone by then, completion is not
// called.
void MedicationReportViewController::loadReadings(std::function<void()> completion) {
  startLoadingIndicator();
  std::weak_ptr<MedicationReportViewController> weak =
      std::static_pointer_cast<MedicationReportViewController>(shared_from_this());
  MedicationCloudServices::shared()->downloadMedicationReadings(
      [weak, completion = std::move(completion)](const platform::Dictionary& response) {
        auto screen = weak.lock();
        if (!screen) {
          return;
        }
        // The message is absent for an accepted answer, and also when the top screen is no base
        // screen; in both cases the indicator is still hidden and completion still runs.
        screen->viewModel.errorMessage(
            response, [weak, completion](std::optional<std::string> message) {
              // The views are touched in a later turn of the main queue, so the screen is looked
              // up once more: it may have gone since the answer came.
              platform::DispatchQueue::main()->async([weak, completion, message] {
                auto shown = weak.lock();
                if (!shown)
                  return;
                platform::ui::ActivityIndicatorOverlay::hide(shown->view());
                if (message)
                  shown->showDownloadError(*message);
                if (completion)
                  completion();
              });
            });
      });
}

// A banner already on the screen gets the new text in place, so a second one is not stacked on it.
// With no banner, or one of another type, a new one is put up 0.2 s later if the screen still
// exists.
void MedicationReportViewController::showDownloadError(const std::string& message) {
  if (auto banner =
          std::dynamic_pointer_cast<InsightNotificationSectionView>(notificationBannerView)) {
    if (banner->titleLabel)
      banner->titleLabel->setText(localized("no_network_error_title"));
    if (banner->descriptionLabel)
      banner->descriptionLabel->setText(message);
    return;
  }
  std::weak_ptr<MedicationReportViewController> weak =
      std::static_pointer_cast<MedicationReportViewController>(shared_from_this());
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak, message] {
    if (auto screen = weak.lock())
      screen->showNotificationBanner(localized("no_network_error_title"), message);
  });
}

void MedicationReportViewController::showCustomeDateViewTap() {
  WQAnalytics::shared().trackAction("MEDICATION_REPORT_CALENDAR_ACTION", kScreen, {});
  showDateSelection(true);
  // The table is not asked for its row count in a way that touches the empty view while the panel
  // is open, so it has to be hidden by hand; the reload after closing decides on it again.
  noReportsView->setHidden(true);
}

// Opening fills the panel with the period in use. Closing, by a new period or by cancel, redraws.
// The panel's hidden flag must be set before updateView, because numberOfRowsInSection reads it to
// decide whether it may show the empty view.
void MedicationReportViewController::showDateSelection(bool show) {
  reportsTableView->setHidden(show);
  dateSelectionButton->setHidden(show);
  customDateSelectionView->setHidden(!show);
  if (customDateSelectionView->cancelButton)
    customDateSelectionView->cancelButton->setHidden(!show);
  if (show) {
    customDateSelectionView->setDateRange(customReadingStartDate, customReadingEndDate);
    return;
  }
  updateView();
}

void MedicationReportViewController::applyCustomRange(platform::Date start, platform::Date end) {
  const platform::Calendar calendar = platform::Calendar::current();
  // Whole days from the start's day to the end's day: 1 to 31 March is 30, 1 March to 1 April 31.
  const auto days = calendar
                        .dateComponents({platform::Calendar::Component::day},
                                        calendar.startOfDay(start), calendar.startOfDay(end))
                        .day;
  // The limit itself is allowed: a difference of 30 covers 31 calendar days, first and last
  // included. On refusal the return comes before applyPeriod, so the dates, the stored timestamps
  // and the rows stay, and the panel remains open with the error.
  if (days && *days > MedicationReportViewModel::maxDateRange) {
    customDateSelectionView->showError(localized("medication_report_max_date_range_error"));
    return;
  }
  // The period goes in first, since closing the panel redraws from the view model.
  applyPeriod(start, end);
  showDateSelection(false);
}

// Redraws from the view model's present state without collecting again; a changed period needs
// applyPeriod before it.
void MedicationReportViewController::updateView() {
  dateLabel->setText(viewModel.periodText());
  reportsTableView->reloadData();
}

// Also switches the empty view, so each reload brings it in line with the list. While the panel is
// open it is left alone, or it would come back behind the panel.
int MedicationReportViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  const int rows = static_cast<int>(viewModel.medicationsForSelectedPeriod.size());
  if (customDateSelectionView && customDateSelectionView->isHidden())
    noReportsView->setHidden(rows != 0);
  return rows;
}

std::shared_ptr<platform::ui::TableViewCell> MedicationReportViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<MedicationReportCell>(
      table.dequeueReusableCell(MedicationReportCell::reuseIdentifier, indexPath));
  const auto row = static_cast<size_t>(indexPath.row);
  // A row outside the list gives a blank cell. A negative row turns into a huge unsigned number
  // and is caught by the same test.
  if (!cell || row >= viewModel.medicationsForSelectedPeriod.size())
    return std::make_shared<platform::ui::TableViewCell>();
  cell->setBackgroundColor(platform::graphics::Color::clear());
  // The whole days of the period: from its first day's start up to the next day's start after
  // its last.
  const int64_t from = MedicationManager::dayBounds(viewModel.readingStartDate).first;
  // The second bound is the start of the following day: a period of 1 to 31 March becomes [1 March
  // 0:00, 1 April 0:00), so the last day counts in full whatever time the end date carries.
  const int64_t to = MedicationManager::dayBounds(viewModel.readingEndDate).second;
  cell->configure(
      MedicationReportCellViewModel(viewModel.medicationsForSelectedPeriod[row], from, to));
  return cell;
}

// Measures with the table's present width, since that decides how many lines the name takes. A row
// outside the list is measured with an empty name.
double MedicationReportViewController::heightForRowAt(platform::ui::TableView& table,
                                                      platform::ui::IndexPath indexPath) {
  const auto row = static_cast<size_t>(indexPath.row);
  const std::string name = row < viewModel.medicationsForSelectedPeriod.size()
                               ? viewModel.medicationsForSelectedPeriod[row].medicineName()
                               : "";
  return MedicationReportCell::height(name, table.bounds().size.width);
}

double MedicationReportViewController::sideSpacing() const {
  // A tablet keeps 16.5 % of the screen's width at each side.
  return padHorizontalMargin(0.67, 0);
}

void MedicationReportViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  const double margin = sideSpacing();
  // The lower bounds of zero here and below keep a very narrow or not yet sized view from giving
  // negative widths and heights.
  const double width = std::max(0.0, size.width - 2 * margin);
  double top = insets.top + 8;
  // The period text and the custom-period button change sides in a right-to-left layout; the
  // button keeps a 44-point target.
  const double labelWidth = std::max(0.0, width - 132);
  const bool mirrored = themedviews::appearanceIsRightToLeft();
  dateLabel->setTextAlignment(mirrored ? platform::graphics::TextAlignment::right
                                       : platform::graphics::TextAlignment::left);
  // The 132 points left out of the label's width are 16 at each side, the button's 96 and a gap of
  // 4. At a width of 390 without margin the label runs from 16 to 274 and the button from 278 to
  // 374; mirrored, the button takes 16 to 112 and the label 116 to 374. The label's 32 points
  // start 6 lower, which centres them on the button's 44.
  dateLabel->setFrame(
      {mirrored ? margin + width - 16 - labelWidth : margin + 16, top + 6, labelWidth, 32});
  dateSelectionButton->setFrame({mirrored ? margin + 16 : margin + width - 112, top, 96, 44});
  // Its title ends at the side margin, as the period text starts at the other one.
  dateSelectionButton->contentHorizontalAlignment =
      mirrored ? platform::ui::ContentHorizontalAlignment::left
               : platform::ui::ContentHorizontalAlignment::right;
  // The button's 44 points and a gap of 8. The table and the empty view share the frame below, as
  // one stands in for the other.
  top += 52;
  const double height = std::max(0.0, size.height - insets.bottom - top);
  reportsTableView->setFrame({margin, top, width, height});
  noReportsView->setFrame({margin, top, width, height});
  noReportsDescriptionLabel->setFrame({24, 40, std::max(0.0, width - 48), 60});
  customDateSelectionView->setFrame({margin, top, width, 300});
}

void MedicationReportViewController::backAction() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  // A banner is taken away first and the screen popped 0.3 s later; the return keeps it from being
  // popped at once as well. The navigation controller is looked up again then, because the screen
  // may have left the stack in the meantime.
  if (notificationBannerView) {
    hideNotificationBanner();
    std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
    platform::DispatchQueue::main()->asyncAfter(0.3, [weak] {
      if (auto screen = weak.lock())
        if (auto* stack = screen->navigationController())
          stack->popViewController(true);
    });
    return;
  }
  navigation->popViewController(true);
}

// Lets the screen be created from its class name, so the text has to match the name the storyboard
// uses.
void registerMedicationReportViewController() {
  platform::ui::ClassRegistry::shared().registerClass<MedicationReportViewController>(
      "MedicationReportViewController");
}

}  // namespace vantaline
