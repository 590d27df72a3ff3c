#include "rewards/HistoryRewardsEarningsView.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "base/DayChange.h"
#include "network/ErrorCodeTable.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "rewards/RewardEarningPopupView.h"
#include "rewards/RewardsFormatting.h"
#include "rewards/RewardsRangePanel.h"
#include "rewards/RewardsViewController.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/TopViewController.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace earningsview {

constexpr const char* kMonthlyScreen = "REWARDS_HISTORY_MONTHLY_EARNINGS_SCREEN";
constexpr const char* kDailyScreen = "REWARDS_HISTORY_DAILY_EARNINGS_SCREEN";
constexpr const char* kMonthlyCalendarScreen = "REWARDS_HISTORY_MONTHLY_EARNINGS_CALENDAR_SCREEN";
constexpr const char* kDailyCalendarScreen = "REWARDS_HISTORY_DAILY_EARNINGS_CALENDAR_SCREEN";

void track(const std::string& action, const std::string& screen) {
  WQAnalytics::shared().trackAction(action, screen, {});
}

platform::Date orNow(std::optional<platform::Date> date) {
  return date.value_or(platform::Date::now());
}

// D(x) of the daily range: the date at the device's current offset, read and written again in the
// app language's medium form.
std::string dayText(platform::Date date) {
  const std::string language = appLocalizedLanguage();
  return reformatDateString(
      formatDate(date, platform::TimeZone::current().secondsFromGMT(), language, false), language,
      false, false, false, false);
}

// A picker's shown month and year: its choice, else the first of its lists.
std::pair<std::string, std::string> shownMonthAndYear(
    const CustomMonthSelectionPickerView& picker) {
  std::string month = picker.selectedMonth.value_or("");
  if (month.empty() && !picker.months.empty())
    month = picker.months.front();
  std::string year = picker.selectedYear.value_or("");
  if (year.empty()) {
    const auto years = picker.years();
    year = years.empty() ? "" : years.front();
  }
  return {month, year};
}

}  // namespace earningsview

HistoryRewardsEarningsView::HistoryRewardsEarningsView()
    : HistoryRewardsEarningsView(platform::ui::Rect(0, 0, 375, 420)) {}

HistoryRewardsEarningsView::HistoryRewardsEarningsView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("oneTimePointLabel", oneTimePointLabel);
  declareOutlet("calendarButton", calendarButton);
  declareOutlet("rewardsEarningsTableView", rewardsEarningsTableView);
  declareOutlet("dateLabel", dateLabel);
  declareOutlet("monthOrDateSelectionButton", monthOrDateSelectionButton);
  declareOutlet("oneTimePointTextLabel", oneTimePointTextLabel);
  declareOutlet("seeDetailsButton", seeDetailsButton);
  declareOutlet("pointsEarnedDisclaimerLabel", pointsEarnedDisclaimerLabel);
  declareAction("calendarButtonClicked:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      calendarButtonClicked(*button);
  });
  declareAction("dailyEarningsButtonClicked:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      dailyEarningsButtonClicked(*button);
  });
  declareAction("oneTimePointSeeDetailsAction:",
                [this](platform::Object*) { oneTimePointSeeDetailsAction(); });
  setUpView();
}

bool HistoryRewardsEarningsView::isMonthly() const {
  return monthOrDateSelectionButton && monthOrDateSelectionButton->isSelected();
}

const std::vector<EarningsInfo>& HistoryRewardsEarningsView::currentRows() const {
  return viewModel->currentRows();
}

void HistoryRewardsEarningsView::setUpView() {
  auto content = loadViewFromNib(*this, "HistoryRewardsEarningsView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  if (seeDetailsButton)
    seeDetailsButton->setTitle(localized("rewards_history_see_details_label"));
  if (pointsEarnedDisclaimerLabel)
    pointsEarnedDisclaimerLabel->setText(localized("rewards_disclaimer_label"));
  if (monthOrDateSelectionButton)
    monthOrDateSelectionButton->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
  if (rewardsEarningsTableView) {
    rewardsEarningsTableView->tableFooterView = std::make_shared<platform::ui::View>();
    rewardsEarningsTableView->allowsSelection = false;
    EarningsTableViewCell::registerIn(*rewardsEarningsTableView);
    dateSelectionView = rewardsrangepanel::make(*content, *rewardsEarningsTableView,
                                                ScreenType::rewardsHistoryDailyEarnings);
  }
  updateModeAndDates();
  setUpDateSelectionView();
  if (rewardsEarningsTableView)
    rewardsEarningsTableView->contentInset = {0, 0, 10, 0};
}

void HistoryRewardsEarningsView::wireTable() {
  if (tableWired_ || !rewardsEarningsTableView || weak_from_this().expired())
    return;
  tableWired_ = true;
  auto self = std::static_pointer_cast<HistoryRewardsEarningsView>(shared_from_this());
  rewardsEarningsTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  rewardsEarningsTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  if (dateSelectionView)
    rewardsrangepanel::connect(*dateSelectionView, self,
                               &HistoryRewardsEarningsView::dateRangeSelected,
                               &HistoryRewardsEarningsView::dateRangeCancelled);
  std::weak_ptr<HistoryRewardsEarningsView> weak = self;
  dayChangeObserver_ = DayChange::observe([weak] {
    if (auto list = weak.lock())
      list->followToday();
  });
}

void HistoryRewardsEarningsView::followToday() {
  // A daily range that ended with the day before moves on to end with the new today; a range the
  // user picked in the past stays. The month list works its range out again at each refresh.
  if (rangeEndsToday_ && !isMonthly()) {
    const platform::Date now = platform::Date::now();
    viewModel->startDate = earningsview::orNow(platform::Calendar::current().dateByAdding(
        platform::Calendar::Component::day, viewModel->calculateDay, now));
    viewModel->endDate = now;
    if (dateSelectionView)
      dateSelectionView->setDateRange(viewModel->startDate, viewModel->endDate);
  }
  refreshEarnings(false);
}

void HistoryRewardsEarningsView::layoutSubviews() {
  View::layoutSubviews();
  wireTable();
  if (dateSelectionView && rewardsEarningsTableView)
    rewardsrangepanel::place(*dateSelectionView, *rewardsEarningsTableView);
  fitModeButtonToItsTitle();
}

void HistoryRewardsEarningsView::fitModeButtonToItsTitle() {
  if (!monthOrDateSelectionButton || !dateLabel)
    return;
  // The mode button is as wide as its title and starts where the date line above it starts:
  // its centred title then lines up with that line instead of floating inside a wider button.
  auto& button = *monthOrDateSelectionButton;
  const auto line = dateLabel->frame();
  const double width =
      std::min(std::ceil(button.titleLabel()->intrinsicContentSize().width), line.width());
  auto frame = button.frame();
  const bool rightToLeft = effectiveUserInterfaceLayoutDirection() ==
                           platform::ui::UserInterfaceLayoutDirection::rightToLeft;
  frame.origin.x = rightToLeft ? line.maxX() - width : line.minX();
  frame.size.width = width;
  button.setFrame(frame);
}

void HistoryRewardsEarningsView::updateModeAndDates() {
  if (oneTimePointTextLabel)
    oneTimePointTextLabel->setText(localized("rewards_history_one_time_point_label"));
  auto& model = *viewModel;
  const platform::Date now = platform::Date::now();
  const platform::Calendar calendar = platform::Calendar::current();
  if (isMonthly()) {
    model.historyType = HistoryType::monthly;
    monthOrDateSelectionButton->setTitle(localized("rewards_earning_see_daily_earnings"));
    if (!model.selectedMonth.empty() && model.isMonthlySelected)
      model.startDate = earningsview::orNow(startOfMonth(model.date(model.selectedMonth)));
    else if (!model.selectedMonth.empty())
      model.startDate = earningsview::orNow(startOfMonth(earningsview::orNow(
          calendar.dateByAdding(platform::Calendar::Component::month, model.calculateMonth, now))));
    else
      model.startDate = earningsview::orNow(startOfMonth(now));
    const auto monthStart = startOfMonth(now);
    model.endDate = monthStart ? earningsview::orNow(plusOneMonthMinusOneSecond(*monthStart)) : now;
    if (dateLabel)
      dateLabel->setText(model.monthText(model.startDate) + " - " + model.monthText(model.endDate));
  } else {
    model.historyType = HistoryType::daily;
    if (dateSelectionView && dateSelectionView->startDate < dateSelectionView->endDate) {
      model.startDate = dateSelectionView->startDate;
      model.endDate = dateSelectionView->endDate;
    }
    if (monthOrDateSelectionButton)
      monthOrDateSelectionButton->setTitle(localized("rewards_earnings_see_monthly_earning"));
    if (dateLabel)
      dateLabel->setText(earningsview::dayText(model.startDate) + " - " +
                         earningsview::dayText(model.endDate));
  }
  fitModeButtonToItsTitle();
  WQAnalytics::shared().trackScreen(isMonthly() ? earningsview::kMonthlyScreen
                                                : earningsview::kDailyScreen);
}

void HistoryRewardsEarningsView::setUpDateSelectionView() {
  if (!dateSelectionView)
    return;
  const platform::Date now = platform::Date::now();
  if (auto start = platform::Calendar::current().dateByAdding(platform::Calendar::Component::day,
                                                              viewModel->calculateDay, now))
    dateSelectionView->setDateRange(*start, now);
}

void HistoryRewardsEarningsView::refreshEarnings(bool force) {
  wireTable();
  updateModeAndDates();
  if (rewardsEarningsTableView)
    rewardsEarningsTableView->reloadData();
  if (!dateSelectionView || dateSelectionView->isHidden()) {
    if (force || viewModel->needsNewSearch())
      fetchEarnings();
    return;
  }
  dateSelectionView->setDateRange(viewModel->startDate, viewModel->endDate);
}

void HistoryRewardsEarningsView::fetchEarnings() {
  auto screen = std::dynamic_pointer_cast<RewardsViewController>(
      topViewController(keyWindowRootViewController()));
  if (!screen)
    return;
  screen->startLoadingIndicator();
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  viewModel->fetchEarnings(
      isMonthly(), [weak, screen](std::optional<platform::Dictionary>,
                                  std::optional<platform::Dictionary> failure) {
        if (auto self = std::static_pointer_cast<HistoryRewardsEarningsView>(weak.lock()))
          self->handleFetchResult(failure, screen);
        else
          platform::ui::ActivityIndicatorOverlay::hide(screen->view());
      });
}

void HistoryRewardsEarningsView::handleFetchResult(
    const std::optional<platform::Dictionary>& failure,
    const std::shared_ptr<RewardsViewController>& rewardsScreen) {
  if (rewardsScreen)
    platform::ui::ActivityIndicatorOverlay::hide(rewardsScreen->view());
  if (failure) {
    if (rewardsScreen)
      rewardsScreen->showAlert(
          localizedServiceErrorMessage(*failure).value_or(localized("def_something_went_wrong")));
    return;
  }
  if (rewardsEarningsTableView)
    rewardsEarningsTableView->reloadData();
  const OneTimeAndWeeklyRewardsInfo& oneTime = viewModel->oneTimePointsDataSource;
  if (oneTimePointLabel)
    oneTimePointLabel->setText(
        rewardsPointsOverMaximumText(oneTime.earnedPoints, oneTime.maxPoints));
  // Details only when there are activities to list.
  if (seeDetailsButton)
    seeDetailsButton->setHidden(oneTime.points.empty());
}

int HistoryRewardsEarningsView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(currentRows().size());
}

std::shared_ptr<platform::ui::TableViewCell> HistoryRewardsEarningsView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<EarningsTableViewCell>(
      table.dequeueReusableCell(EarningsTableViewCell::reuseIdentifier, indexPath));
  const auto& rows = currentRows();
  const auto row = static_cast<size_t>(indexPath.row);
  if (!cell || row >= rows.size())
    return std::make_shared<platform::ui::TableViewCell>();
  cell->configure(rows[row], indexPath, expandIndexesValue);
  cell->delegate = std::static_pointer_cast<HistoryRewardsEarningsView>(shared_from_this());
  return cell;
}

double HistoryRewardsEarningsView::heightForRowAt(platform::ui::TableView&,
                                                  platform::ui::IndexPath indexPath) {
  const auto& rows = currentRows();
  const auto row = static_cast<size_t>(indexPath.row);
  if (row >= rows.size())
    return 0;
  const bool open = std::find(expandIndexesValue.begin(), expandIndexesValue.end(),
                              indexPath.row) != expandIndexesValue.end();
  return EarningsTableViewCell::rowHeight(rows[row].rewards.size(), open);
}

void HistoryRewardsEarningsView::expandCollapseRow(platform::ui::Button& button) {
  // A button of a row the list no longer has (the rows were replaced) does nothing.
  if (button.tag() < 0 || static_cast<size_t>(button.tag()) >= currentRows().size())
    return;
  auto found = std::find(expandIndexesValue.begin(), expandIndexesValue.end(), button.tag());
  if (found != expandIndexesValue.end())
    expandIndexesValue.erase(found);
  else
    expandIndexesValue.push_back(button.tag());
  if (rewardsEarningsTableView)
    rewardsEarningsTableView->reloadData();
}

void HistoryRewardsEarningsView::showWeeklyBonus(platform::ui::Button& button) {
  WQAnalytics::shared().trackAction("REWARDS_HISTORY_WEEKLY_BONUS_ACTION",
                                    earningsview::kMonthlyScreen, {});
  const auto& rows = currentRows();
  if (button.tag() < 0 || static_cast<size_t>(button.tag()) >= rows.size())
    return;
  showEarningPopupOnMainQueue(rows[static_cast<size_t>(button.tag())].weeklyRewardData);
}

void HistoryRewardsEarningsView::oneTimePointSeeDetailsAction() {
  earningsview::track(
      "REWARDS_HISTORY_ONE_TIME_POINTS_DETAILS_ACTION",
      viewModel->isDailyViewHide ? earningsview::kMonthlyScreen : earningsview::kDailyScreen);
  showEarningPopupOnMainQueue(viewModel->oneTimePointsDataSource);
}

void HistoryRewardsEarningsView::showEarningPopupOnMainQueue(
    const OneTimeAndWeeklyRewardsInfo& info) {
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  platform::DispatchQueue::main()->async([weak, info] {
    if (auto self = std::static_pointer_cast<HistoryRewardsEarningsView>(weak.lock()))
      self->showEarningPopup(info);
  });
}

void HistoryRewardsEarningsView::showEarningPopup(const OneTimeAndWeeklyRewardsInfo& info) {
  auto popup = RewardEarningPopupView::create();
  popup->viewModel.model = info;
  popup->configureView();
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

void HistoryRewardsEarningsView::calendarButtonClicked(platform::ui::Button& button) {
  auto& model = *viewModel;
  if (isMonthly()) {
    earningsview::track("REWARDS_HISTORY_CALENDAR_ACTION", earningsview::kMonthlyCalendarScreen);
    bool show = false;
    if (model.isMonthlyViewHide) {
      WQAnalytics::shared().trackScreen(earningsview::kMonthlyCalendarScreen);
      model.isMonthlyViewHide = false;
      show = true;
    } else {
      model.isMonthlyViewHide = true;
    }
    model.isDailyViewHide = true;
    showMonthPicker(show);
  } else {
    earningsview::track("REWARDS_HISTORY_CALENDAR_ACTION", earningsview::kDailyCalendarScreen);
    bool show = false;
    if (model.isDailyViewHide) {
      WQAnalytics::shared().trackScreen(earningsview::kDailyCalendarScreen);
      model.isDailyViewHide = false;
      show = true;
    } else {
      model.isDailyViewHide = true;
    }
    model.isMonthlyViewHide = true;
    showDateSelection(show);
  }
  if (dateSelectionView)
    dateSelectionView->useBlackTextColors();
  button.setSelected(!button.isSelected());
}

void HistoryRewardsEarningsView::dailyEarningsButtonClicked(platform::ui::Button& button) {
  auto& model = *viewModel;
  const bool wasMonthly = isMonthly();
  if (wasMonthly)
    earningsview::track("SEE_DAILY_EARNINGS_ACTION", earningsview::kMonthlyScreen);
  else
    earningsview::track("SEE_MONTHLY_EARNINGS_ACTION", earningsview::kDailyScreen);
  expandIndexesValue.clear();
  if (!model.isDailyViewHide) {
    model.isDailyViewHide = model.isMonthlyViewHide = true;
    showDateSelection(false);
  } else if (!model.isMonthlyViewHide) {
    model.isDailyViewHide = model.isMonthlyViewHide = true;
    showMonthPicker(false);
  }
  if (wasMonthly) {
    const platform::Date now = platform::Date::now();
    model.startDate = earningsview::orNow(
        platform::Calendar::current().dateByAdding(platform::Calendar::Component::day, -7, now));
    model.endDate = now;
    rangeEndsToday_ = true;
  }
  button.setSelected(!button.isSelected());
  refreshEarnings(true);
}

void HistoryRewardsEarningsView::showDateSelection(bool show) {
  if (!dateSelectionView)
    return;
  dateSelectionView->setDateRange(viewModel->startDate, viewModel->endDate);
  dateSelectionView->setHidden(!show);
  if (rewardsEarningsTableView)
    rewardsEarningsTableView->setHidden(show);
}

void HistoryRewardsEarningsView::dateRangeSelected(platform::Date start, platform::Date end) {
  earningsview::track("SET_ACTION", earningsview::kDailyCalendarScreen);
  viewModel->startDate = start;
  viewModel->endDate = end;
  rangeEndsToday_ = platform::Calendar::current().isDate(end, platform::Date::now());
  viewModel->isDailyViewHide = viewModel->isMonthlyViewHide = true;
  showDateSelection(false);
  refreshEarnings(false);
}

void HistoryRewardsEarningsView::dateRangeCancelled() {
  earningsview::track("CANCEL_ACTION", earningsview::kDailyCalendarScreen);
  viewModel->isDailyViewHide = viewModel->isMonthlyViewHide = true;
  showDateSelection(false);
}

void HistoryRewardsEarningsView::showMonthPicker(bool show) {
  if (!show) {
    SwiftCustomMessage::dismissCurrent();
    return;
  }
  auto picker = CustomMonthSelectionPickerView::create();
  picker->delegate = std::static_pointer_cast<HistoryRewardsEarningsView>(shared_from_this());
  const std::string& stored = viewModel->selectedMonth;
  const auto comma = stored.find(", ");
  selectedMonthValue_ = comma == std::string::npos ? stored : stored.substr(0, comma);
  const auto last = stored.rfind(", ");
  selectedYearValue_ = last == std::string::npos ? "" : stored.substr(last + 2);
  picker->setSelectedMonthValue(selectedMonthValue_);
  picker->setSelectedYearValue(selectedYearValue_);
  picker_ = picker;
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  SwiftCustomMessage::show(
      picker, customSelectionViewHeight,
      [weak](const std::shared_ptr<platform::ui::View>& dismissed) {
        auto self = std::static_pointer_cast<HistoryRewardsEarningsView>(weak.lock());
        if (self)
          self->monthPickerWillDismiss(
              std::dynamic_pointer_cast<CustomMonthSelectionPickerView>(dismissed));
      });
}

void HistoryRewardsEarningsView::monthPickerWillDismiss(
    const std::shared_ptr<CustomMonthSelectionPickerView>& picker) {
  viewModel->isDailyViewHide = viewModel->isMonthlyViewHide = true;
  if (!picker)
    return;
  const auto [month, year] = earningsview::shownMonthAndYear(*picker);
  didSelectMonth(month + ", " + year);
}

void HistoryRewardsEarningsView::didCloseMonthSelection() {
  viewModel->isDailyViewHide = viewModel->isMonthlyViewHide = true;
}

void HistoryRewardsEarningsView::didSelectMonth(const std::string& choice) {
  auto& model = *viewModel;
  if (choice == ", ") {
    // The first month name of the device's locale and the current year.
    platform::DateFormatter formatter;
    platform::DateComponents january;
    january.year = 2000;
    january.month = 1;
    january.day = 1;
    formatter.setDateFormat("MMMM");
    const auto first = platform::Calendar::current().date(january);
    std::string month = first ? formatter.string(*first) : std::string();
    formatter.setDateFormat("yyyy");
    model.selectedMonth = month + ", " + formatter.string(platform::Date::now());
  } else {
    model.selectedMonth = choice;
  }
  model.isMonthlySelected = true;
  model.startDate = earningsview::orNow(startOfMonth(model.date(model.selectedMonth)));
  auto picker = picker_.lock();
  if (picker) {
    const auto [month, year] = earningsview::shownMonthAndYear(*picker);
    if (month == selectedMonthValue_ && year == selectedYearValue_)
      return;
  }
  refreshEarnings(true);
}

void registerHistoryRewardsEarningsView() {
  platform::ui::ClassRegistry::shared().registerClass<HistoryRewardsEarningsView>(
      "HistoryRewardsEarningsView");
}

}  // namespace vantaline
