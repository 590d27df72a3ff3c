/*
 * Shows the insights of one day, week or month in a table whose first section header is the period
 * picker. Appearing chooses a period, stored or current, and reloads the table; the reload builds
 * the header, and the header reports its range to didSelectDateRange. That method requests the
 * insights, and the answer passes through the view model before the table is reloaded with it. The
 * number of the latest request, the shown frequency and the period of the cards keep late answers
 * and old cards away from a newly chosen period.
 */
#include "insights/HistoricInsightViewController.h"

#include <cmath>
#include <string>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "base/CalendarDates.h"
#include "base/DayChange.h"
#include "insights/HistoricInsightServices.h"
#include "insights/InsightsViewModel.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TransitionCoordinator.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace historicinsightscreen {

using platform::ui::Rect;

// These two defaults name a period to open. setupViewModel reads them once and then removes them.
constexpr const char* kNewInsightDate = "createDateOfNewInsight";
constexpr const char* kNewInsightFrequency = "frequencyTypeOfNewInsight";
// Almost no height, yet above zero, for the cards' section when it lies below the tiles.
constexpr double kNoHeaderHeight = 0.01;

HistoricInsightsFrequency frequencyOfText(const std::string& text) {
  for (auto frequency : {HistoricInsightsFrequency::none, HistoricInsightsFrequency::daily,
                         HistoricInsightsFrequency::weekly, HistoricInsightsFrequency::monthly})
    if (rawValue(frequency) == text)
      return frequency;
  // Text that matches no frequency counts as daily. The text of none does match, so callers can
  // still receive none.
  return HistoricInsightsFrequency::daily;
}

std::string formattedDate(platform::Date date, const char* format) {
  platform::DateFormatter formatter;
  // The names of months follow the language chosen in the app, which may differ from that of the
  // device.
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  formatter.setDateFormat(format);
  return formatter.string(date);
}

int64_t localMilliseconds(platform::Date date) {
  // Seconds are rounded to whole milliseconds, so 12.3456 becomes 12346, before the local time
  // shift is applied.
  return Utilities::localTimestamp(std::llround(date.timeIntervalSince1970 * 1000));
}

void track(const char* action) {
  WQAnalytics::shared().trackAction(action, HistoricInsightViewController::screenName, {});
}

}  // namespace historicinsightscreen

HistoricInsightTableFooterView::HistoricInsightTableFooterView()
    : noInsightsData(std::make_shared<platform::ui::Label>()) {
  noInsightsData->setText(localized("historical_insights_no_data"));
  noInsightsData->setFont(fontNamed("Lato-Regular", 17));
  noInsightsData->setTextColor(colorFromHexString("#0A1F44", 1));
  noInsightsData->setTextAlignment(platform::graphics::TextAlignment::center);
  // Zero means no limit on lines, so a long translation wraps instead of being cut.
  noInsightsData->setNumberOfLines(0);
  setBackgroundColor(platform::graphics::Color::clear());
  addSubview(noInsightsData);
}

void HistoricInsightTableFooterView::layoutSubviews() {
  TableViewHeaderFooterView::layoutSubviews();
  const auto size = bounds().size;
  noInsightsData->setFrame(historicinsightscreen::Rect(16, 0, size.width - 32, size.height));
}

HistoricInsightViewController::HistoricInsightViewController()
    : selectedDateLabel(std::make_shared<platform::ui::Label>()) {
  declareOutlet("tableView", tableView);
}

void HistoricInsightViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The table may already have arrived through the outlet declared in the constructor. Otherwise
  // the screen makes its own, which resizes with the view.
  if (!tableView) {
    tableView = std::make_shared<platform::ui::TableView>(view()->bounds());
    tableView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    view()->addSubview(tableView);
  }
  auto self = std::static_pointer_cast<HistoricInsightViewController>(shared_from_this());
  tableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  tableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  tableView->registerCell(HistoricInsightTableViewCell::reuseIdentifier,
                          [] { return std::make_shared<HistoricInsightTableViewCell>(); });
  tableView->registerCell(HistoricInsightTilesTableViewCell::reuseIdentifier,
                          [] { return HistoricInsightTilesTableViewCell::make(); });
  HistoricInsightTableHeaderView::registerIn(*tableView);
  tableView->registerHeaderFooter(HistoricInsightTableFooterView::reuseIdentifier, [] {
    return std::make_shared<HistoricInsightTableFooterView>();
  });
  // Never handed to the table: heightForRowAt fills this card and measures it to learn the height
  // of a row.
  sizingCell_ = std::make_shared<HistoricInsightTableViewCell>();
  configureNavigationItems();
  // The observer is kept in a member of the screen, so it holds the screen weakly; a strong
  // capture could keep the screen alive through its own observer.
  std::weak_ptr<HistoricInsightViewController> weak = self;
  dayChangeObserver_ = DayChange::observe([weak] {
    if (auto screen = weak.lock())
      screen->followToday();
  });
}

// Moves the screen on when the day changes, but only if it was showing the current period. With 9
// May selected and last seen on 9 May, it moves to 10 May; with 3 May selected, the user is
// looking at the past and the choice stays.
void HistoricInsightViewController::followToday() {
  const platform::Date now = platform::Date::now();
  const auto held =
      tableHeaderView ? std::optional(tableHeaderView->viewModel.selectedDateRange) : std::nullopt;
  // Both ends of the range count as inside. Without a header or an earlier moment to compare with,
  // the screen does not follow.
  const bool heldItsDay =
      held && lastSeen_ && !(*lastSeen_ < held->startDate) && !(held->endDate < *lastSeen_);
  // Updated before the early return, so that the next day change is compared with this moment even
  // if the screen stays where it is.
  lastSeen_ = now;
  // Past this check tableHeaderView is set, because held has a value only when it is.
  if (!heldItsDay || viewModel.selectedFrequency == HistoricInsightsFrequency::none)
    return;
  // The header starts again on the new today and reports its period, which is asked for.
  auto& header = *tableHeaderView;
  header.startAgain();
  header.viewModel.updateSelectedDate(now, viewModel.selectedFrequency);
  header.setSelectedFrequency(viewModel.selectedFrequency);
  header.scrollToSelectedDate();
  tableView->reloadData();
}

void HistoricInsightViewController::configureNavigationItems() {
  navigationItem().title = localized("menu_insights_title");
  const auto white = colorFromHexString("#FFFFFF", 1);
  if (viewType == InsightsViewType::present) {
    // The button ends up in the screen's own navigation item, so capturing the screen strongly
    // would form a cycle.
    std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
    auto cancel = barButtonItem(localized("def_cancel"), WQFonts::latoRegular15(), white, [weak] {
      if (auto screen = std::dynamic_pointer_cast<HistoricInsightViewController>(weak.lock()))
        screen->cancelButtonAction();
    });
    cancel->titleTextAttributes[platform::ui::ControlState::normal] =
        platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15), white);
    navigationItem().setRightBarButtonItem(cancel);
  } else if (isMenuCollectiontem) {
    // A screen opened from a disabled tab gets no left button; otherwise the menu case gets a
    // white back button.
    if (HistoricInsightServices::shared()->isMenuOpenedFromDisabledTab())
      navigationItem().setLeftBarButtonItem(nullptr);
    else
      setBackButton(white);
  }
}

void HistoricInsightViewController::cancelButtonAction() {
  dismiss(true);
}

void HistoricInsightViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Empties the text of the current period in the header and in the label, so that the old one
  // does not show until didSelectDateRange writes the next. Only the text of the selected
  // frequency is cleared.
  if (viewModel.selectedFrequency != HistoricInsightsFrequency::none) {
    if (tableHeaderView) {
      switch (viewModel.selectedFrequency) {
        case HistoricInsightsFrequency::daily:
          tableHeaderView->dayLabelStr.clear();
          break;
        case HistoricInsightsFrequency::weekly:
          tableHeaderView->weekLabelStr.clear();
          break;
        case HistoricInsightsFrequency::monthly:
          tableHeaderView->monthLabelStr.clear();
          break;
        case HistoricInsightsFrequency::none:
          break;
      }
    }
    selectedDateLabel->setText("");
    selectedDateLabel->setTextColor(platform::graphics::Color::clear());
    selectedDateLabel->removeFromSuperview();
  }
  setNavigationBarColored(false);
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(false, "showInsightDashboardBanner");
  defaults->synchronize();
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  // The screen can appear again without having fully disappeared, as after a cancelled back swipe.
  // Removing the old registrations first prevents each notification from being handled twice.
  center.removeObserver(this);
  center.addObserver(this, "menuDismissed", platform::Value(), nullptr,
                     [weak](const platform::Notification&) {
                       if (auto screen = weak.lock())
                         screen->setNeedsStatusBarAppearanceUpdate();
                     });
  center.addObserver(
      this, "reloadInsightScreen", platform::Value(), nullptr,
      [weak](const platform::Notification&) {
        if (auto screen = std::dynamic_pointer_cast<HistoricInsightViewController>(weak.lock()))
          screen->setupViewModel();
      });
  // Only a screen of type other with no stored period asks for a new insight first. Its setup then
  // waits for the answer to be handled, whereas in every other case setupViewModel runs at once.
  if (insightViewType == HistoricInsightViewType::other &&
      !defaults->objectForKey(historicinsightscreen::kNewInsightDate).isDate()) {
    // Through the shared insight cards: the answer is stored, the day of the fetch kept and the
    // cards made again before the new insight is looked for in it.
    InsightsViewModel::shared()->fetchInsights([weak](const platform::Dictionary& response) {
      auto screen = std::dynamic_pointer_cast<HistoricInsightViewController>(weak.lock());
      if (!screen)
        return;
      screen->viewModel.handleNewInsightStatusResponse(response, [weak] {
        if (auto shown = std::dynamic_pointer_cast<HistoricInsightViewController>(weak.lock()))
          shown->setupViewModel();
      });
    });
  } else {
    setupViewModel();
  }
  // Offered once per screen: coming back from the offer must show the insights, not the offer.
  if (!offeredCloudUploads_) {
    // Set before the offer is made, so that an appearance caused by the offer already finds it
    // true.
    offeredCloudUploads_ = true;
    showAllowCloudUploadsIfNeeded();
  }
}

void HistoricInsightViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  configureNavigationBarAppearance();
  // The notifications registered in viewWillAppear reach the screen only until it disappears. The
  // day change observer is separate and stays.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void HistoricInsightViewController::viewWillTransition(
    platform::ui::Size size,
    platform::ui::TransitionCoordinator& coordinator) {
  BaseViewController::viewWillTransition(size, coordinator);
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  // The second callback runs when the transition has ended. Scrolling waits for it because the
  // position of the selected date depends on the header's new width.
  coordinator.animateAlongsideTransition(nullptr, [weak] {
    auto screen = std::dynamic_pointer_cast<HistoricInsightViewController>(weak.lock());
    if (screen && screen->tableHeaderView)
      screen->tableHeaderView->scrollToSelectedDate();
  });
  // Card heights are measured at the table's width and tile sizes at the screen's, so both have to
  // be worked out again. The table is still null if the view has not been loaded.
  if (tableView)
    tableView->reloadData();
}

// Chooses the period to open: the stored one if there is a date for it, else now. As the stored
// values are removed after use, the next setup goes back to now unless new ones were written.
void HistoricInsightViewController::setupViewModel() {
  using namespace historicinsightscreen;
  auto defaults = platform::UserDefaults::standard();
  if (const auto stored = defaults->objectForKey(kNewInsightDate).asDate()) {
    // A date stored without a frequency leaves the view model's period as it was, but both keys
    // are still removed below.
    if (const auto text = defaults->stringForKey(kNewInsightFrequency)) {
      viewModel.selectedFrequency = frequencyOfText(*text);
      // The selected date is the start of the day once the local offset has been taken out, and
      // calculateLocalDateTime goes false along with it. buildTableHeader passes both to the
      // header.
      viewModel.setSelectedDate(startOfDay(removingLocalTimeZoneOffset(*stored)));
      viewModel.updateInsightsViewType(*stored, true);
      calculateLocalDateTime = false;
    }
    defaults->removeObjectForKey(kNewInsightDate);
    defaults->removeObjectForKey(kNewInsightFrequency);
  } else {
    calculateLocalDateTime = true;
    viewModel.setSelectedDate(platform::Date::now());
    viewModel.updateInsightsViewType(platform::Date::now(), false);
  }
  // Gives followToday the moment to compare with at the next day change.
  lastSeen_ = platform::Date::now();
  // Besides refreshing the rows, this makes the table ask for its header, which is how the chosen
  // period reaches the picker.
  tableView->reloadData();
}

void HistoricInsightViewController::selectFrequency(int64_t segmentIndex) {
  // Segment 3 is monthly and 2 weekly; any other index, 0 included, gives daily, so this never
  // selects none. Before a header exists the choice waits in the view model, where
  // buildTableHeader picks it up.
  viewModel.selectedFrequency = segmentIndex == 3   ? HistoricInsightsFrequency::monthly
                                : segmentIndex == 2 ? HistoricInsightsFrequency::weekly
                                                    : HistoricInsightsFrequency::daily;
  if (tableHeaderView)
    tableHeaderView->selectFrequency(viewModel.selectedFrequency);
}

std::shared_ptr<platform::ui::View> HistoricInsightViewController::buildTableHeader(
    platform::ui::TableView& table) {
  auto header = std::dynamic_pointer_cast<HistoricInsightTableHeaderView>(
      table.dequeueReusableHeaderFooterView(HistoricInsightTableHeaderView::reuseIdentifier));
  // Without a header of the expected type the section shows none, and tableHeaderView keeps its
  // former value.
  if (!header)
    return nullptr;
  header->viewModel.regionName = viewModel.regionName;
  // A dequeued header may have served an earlier reload, so its region, availability, delegate and
  // date are all set again here.
  header->setupView();
  header->isInsightAvailable = HistoricInsightServices::shared()->isInsightAvailable();
  header->setupCalendarAppearance();
  // The section header stays at the top while the rows scroll under it: below its strip it
  // shows the table's own ground, so that the status line never reads over a tile or a card.
  header->setBackgroundColor(table.backgroundColor());
  // Has to be in place before setSelectedFrequency, whose report arrives through this delegate in
  // didSelectDateRange.
  header->delegate =
      std::dynamic_pointer_cast<HistoricInsightTableHeaderViewDelegate>(shared_from_this());
  header->viewModel.calculateLocalDateTime = calculateLocalDateTime;
  // The date goes in before the frequency is set below, so that the range reported belongs to the
  // selected date.
  header->viewModel.updateSelectedDate(viewModel.selectedDate(), viewModel.selectedFrequency);
  // Kept before the frequency is set: its report writes the period's text into it.
  tableHeaderView = header;
  header->setSelectedFrequency(viewModel.selectedFrequency);
  header->scrollToSelectedDate();
  header->updateInsightDateStatus(viewModel);
  return header;
}

// Takes the range reported by the header. It first tracks the reading of the period being left,
// then moves the view model to the new one, writes its text and requests its insights. The loading
// indicator started here is hidden by handleHistoricalInsightsResponse.
void HistoricInsightViewController::didSelectDateRange(const DateRangeComponents& range,
                                                       HistoricInsightsFrequency frequency) {
  using namespace historicinsightscreen;
  // The read is of the period on screen, whatever frequency was chosen since.
  if (!viewModel.cellModels.empty()) {
    // selectFrequency has already overwritten the view model's frequency when the report comes,
    // while shownFrequency_ still holds the former one. Going from daily to weekly is thus tracked
    // as a daily read. The fallback serves the first report, when nothing has been recorded yet.
    switch (shownFrequency_.value_or(viewModel.selectedFrequency)) {
      case HistoricInsightsFrequency::daily:
        track("INSIGHT_DAILY_READ");
        break;
      case HistoricInsightsFrequency::weekly:
        track("INSIGHT_WEEKLY_READ");
        break;
      case HistoricInsightsFrequency::monthly:
        track("INSIGHT_MONTHLY_READ");
        break;
      case HistoricInsightsFrequency::none:
        break;
    }
  }
  track("HISTORIC_INSIGHT_DAY_SELECTED_ACTION");
  viewModel.selectedFrequency = frequency;
  // Changed only after the read above has been tracked; set earlier, it would credit the read to
  // the new period.
  shownFrequency_ = frequency;
  calculateLocalDateTime = true;
  // The daily text below is taken from this date, so it has to be set first.
  viewModel.setSelectedDate(range.startDate);
  // The period's text, for the header and the label over its strip.
  std::string* headerText = nullptr;
  std::string text;
  switch (frequency) {
    case HistoricInsightsFrequency::daily:
      // Only the number of the day, such as "9", counted in the calendar chosen for the region.
      text = std::to_string(
          calendar(viewModel.regionName, platform::Calendar::current())
              .component(platform::Calendar::Component::day, viewModel.selectedDate()));
      headerText = tableHeaderView ? &tableHeaderView->dayLabelStr : nullptr;
      break;
    case HistoricInsightsFrequency::weekly:
      // For a week that starts on 6 May the English text begins "May 06, " and ends with the year
      // of that first day.
      text = formattedDate(range.startDate, "MMM dd") + ", " + yearString(range.startDate);
      headerText = tableHeaderView ? &tableHeaderView->weekLabelStr : nullptr;
      break;
    case HistoricInsightsFrequency::monthly:
      // The month is named from the range held by the header; the reported range is used only when
      // there is no header.
      text = monthName(tableHeaderView ? tableHeaderView->viewModel.selectedDateRange.startDate
                                       : range.startDate);
      headerText = tableHeaderView ? &tableHeaderView->monthLabelStr : nullptr;
      break;
    case HistoricInsightsFrequency::none:
      break;
  }
  if (frequency != HistoricInsightsFrequency::none) {
    selectedDateLabel->setText(text);
    if (headerText)
      *headerText = text;
  }
  viewModel.updateInsightsViewType(range.startDate, false);
  // The cards of another period are not this one's: an answer that brings none leaves the period
  // without cards rather than under the last period's.
  const std::pair period{frequency, range.startDate.timeIntervalSince1970};
  // The start alone would not do: a day, a week and a month can all begin at the same moment, so
  // the frequency is compared too. Asking again for the same period keeps its cards on screen
  // until the answer comes.
  if (cardsPeriod_ != period) {
    viewModel.cellModels.clear();
    cardsPeriod_ = period;
  }
  // Overlapping requests share one indicator. A dropped answer does not hide it, so it stays until
  // the answer to the latest request.
  if (!platform::ui::ActivityIndicatorOverlay::overlayOn(view()))
    startLoadingIndicator();
  ProfileRequestType::Payload payload;
  payload.fromDate = localMilliseconds(range.startDate);
  payload.toDate = localMilliseconds(range.endDate);
  payload.frequency = frequency;
  // Each request carries its own number. If request 5 starts while 4 is under way, the answer to 4
  // finds 5 in latestRequest_ and changes nothing.
  const uint64_t request = ++latestRequest_;
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  HistoricInsightServices::shared()->performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::getHistoricalInsights, std::move(payload)),
      [weak, request](const platform::Dictionary& response) {
        auto screen = std::dynamic_pointer_cast<HistoricInsightViewController>(weak.lock());
        // An answer for a period no longer chosen is dropped.
        if (!screen || request != screen->latestRequest_)
          return;
        // The inner callback holds the screen strongly, which keeps it and the view model inside
        // it alive while the answer is being handled.
        screen->viewModel.handleHistoricalInsightsResponse(
            response, [screen](const platform::Dictionary& answer) {
              screen->handleHistoricalInsightsResponse(answer);
            });
      });
}

void HistoricInsightViewController::handleHistoricalInsightsResponse(
    const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = response.get("success");
  // Only an explicit false in success raises the alert. An empty answer, or one whose success is
  // missing or not a boolean, passes silently and the table shows whatever cards there are.
  if (!response.empty() && success.isBool() && !success.boolValue())
    showAlert(HistoricInsightServices::shared()->localizedErrorMessage(response).value_or(
        localized("def_something_went_wrong")));
  // The ground first: the header built by the reload takes it on.
  tableView->setBackgroundColor(viewModel.cellModels.empty() ? colorFromHexString("F2F2F7", 1)
                                                             : colorFromHexString("#FFFFFF", 1));
  tableView->reloadData();
}

// Decides the numbering of the sections: with tiles they are section 0 and the cards section 1,
// without them the cards are section 0. The table methods below all ask here, so its answer must
// not change between their calls within one reload.
bool HistoricInsightViewController::tilesShown() {
  return viewModel.insightsViewType != HistoricInsightsViewType::daily &&
         viewModel.showsVitalTiles();
}

int HistoricInsightViewController::numberOfSections(platform::ui::TableView&) {
  return tilesShown() ? 2 : 1;
}

int HistoricInsightViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  if (section == 0 && tilesShown())
    return 1;
  // Reached for section 1 below the tiles and for section 0 when there are none.
  return static_cast<int>(viewModel.cellModels.size());
}

std::shared_ptr<platform::ui::TableViewCell> HistoricInsightViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  if (ip.section == 0 && tilesShown()) {
    auto tiles = std::static_pointer_cast<HistoricInsightTilesTableViewCell>(
        table.dequeueReusableCell(HistoricInsightTilesTableViewCell::reuseIdentifier, ip));
    // Set before the collection view is reloaded, because the row answers the count and the tiles
    // from this value.
    tiles->insightVitalTiles = viewModel.vitalTilesFor(viewModel.insightsViewType);
    tiles->titleMonthNameLabel->setText(Utilities::formatted(
        localized("historical_insights_snapshot_health_title"), {viewModel.selectedPeriodTitle()}));
    // A reused row's collection view still shows the tiles of its last period until it is told to
    // reload.
    tiles->collectionView->reloadData();
    return tiles;
  }
  auto card = std::static_pointer_cast<HistoricInsightTableViewCell>(
      table.dequeueReusableCell(HistoricInsightTableViewCell::reuseIdentifier, ip));
  // The row is also the index of the card, since the cards have a section to themselves in either
  // arrangement.
  card->configure(static_cast<size_t>(ip.row), viewModel);
  return card;
}

double HistoricInsightViewController::heightForRowAt(platform::ui::TableView& table,
                                                     platform::ui::IndexPath ip) {
  const double height = viewModel.rowHeight(ip);
  // A negative height from the view model means that the row has to be measured. The sizing cell
  // is then filled with the same card and measured at the table's width.
  if (height >= 0)
    return height;
  sizingCell_->configure(static_cast<size_t>(ip.row), viewModel);
  return sizingCell_->fittingHeight(table.bounds().size.width);
}

double HistoricInsightViewController::heightForHeaderInSection(platform::ui::TableView&,
                                                               int section) {
  using namespace historicinsightscreen;
  if (section != 0)
    return kNoHeaderHeight;
  // The same availability flag is given to the header in buildTableHeader, so the height and the
  // content of the header change together.
  return HistoricInsightServices::shared()->isInsightAvailable()
             ? HistoricInsightTableHeaderView::calendarHeight
             : HistoricInsightTableHeaderView::compactHeight;
}

std::shared_ptr<platform::ui::View> HistoricInsightViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  return section == 0 ? buildTableHeader(table) : nullptr;
}

bool HistoricInsightViewController::showsFooter(int section) {
  // The "no data" text belongs under the cards' section, which is 1 with tiles and 0 without, so
  // tiles can be shown above it.
  return viewModel.cellModels.empty() && section == (tilesShown() ? 1 : 0);
}

double HistoricInsightViewController::heightForFooterInSection(platform::ui::TableView&,
                                                               int section) {
  // Uses the same test as viewForFooterInSection, so a section without a footer view reserves no
  // space for one.
  return showsFooter(section) ? HistoricInsightTableFooterView::height : 0;
}

std::shared_ptr<platform::ui::View> HistoricInsightViewController::viewForFooterInSection(
    platform::ui::TableView& table,
    int section) {
  if (!showsFooter(section))
    return nullptr;
  auto footer =
      table.dequeueReusableHeaderFooterView(HistoricInsightTableFooterView::reuseIdentifier);
  if (footer)
    footer->setBackgroundColor(platform::graphics::Color::clear());
  return footer;
}

}  // namespace vantaline
