/*
 * Switches between the redemption rows and the range panel: showList hides one while it shows the
 * other. The constructor loads the nib and sets a first range of 30 days up to now, while
 * connecting the table and the panel waits until a shared pointer holds the view. A range chosen
 * in the panel goes into the view model, and showRedemptionHistory then decides whether to fetch.
 * The rows land in the view model's dataSource, which the table reads again on reload. Steps that
 * need the table or the panel are skipped when it is null.
 */
#include "rewards/HistoryRewardsRedemptionView.h"

#include <cstdlib>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "network/ErrorCodeTable.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "rewards/RewardsRangePanel.h"
#include "rewards/RewardsViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace redemptionview {

constexpr const char* kScreen = "REWARDS_HISTORY_REDEMPTION_SCREEN";
constexpr const char* kCalendarScreen = "REWARDS_HISTORY_REDEMPTION_CALENDAR_SCREEN";

std::string dayText(platform::Date date) {
  return templateDateString(date, appLocalizedLanguage());
}

// The points as "en-GB" groups them (1250 → "1,250") when the text's leading number is above 0;
// otherwise the text as it stands ("--", "0").
std::string pointsText(const std::string& text) {
  const double number = std::strtod(text.c_str(), nullptr);
  if (!(number > 0))
    return text;
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  formatter.setLocale(platform::Locale("en-GB"));
  return formatter.string(static_cast<double>(std::atoll(text.c_str())));
}

}  // namespace redemptionview

RedemptionTableViewCell::RedemptionTableViewCell() {
  declareOutlet("dateLabel", dateLabel);
  declareOutlet("pointsRedeemedLabel", pointsRedeemedLabel);
  declareOutlet("pointsRedeemedValueLabel", pointsRedeemedValueLabel);
  declareOutlet("cashLabel", cashLabel);
  declareOutlet("cashValueLabel", cashValueLabel);
  declareOutlet("containerView", containerView);
}

// The two captions are the same for each row, so they are set once here; configure writes just the
// values that change.
void RedemptionTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  if (pointsRedeemedLabel)
    pointsRedeemedLabel->setText(localized("rewards_points_redeemed_label"));
  if (cashLabel)
    cashLabel->setText(localized("rewards_cash_value_label"));
  if (containerView) {
    setBorderWidth(*containerView, 1);
    setBorderColor(*containerView, colorFromHexString("#B0BECC", 1));
    setCornerRadius(*containerView, 2);
  }
}

// Overwrites each value label, so a reused cell keeps nothing of its former row. "$" and "10.0"
// become "$10.0"; without a currency code the amount stands alone.
void RedemptionTableViewCell::configure(const RedemptionInfo& row) {
  if (dateLabel)
    dateLabel->setText(row.date);
  if (pointsRedeemedValueLabel)
    pointsRedeemedValueLabel->setText(redemptionview::pointsText(row.redeemedPoints));
  if (cashValueLabel)
    cashValueLabel->setText(row.currencyUnits + row.cashValue);
}

HistoryRewardsRedemptionView::HistoryRewardsRedemptionView()
    : HistoryRewardsRedemptionView(platform::ui::Rect(0, 0, 375, 420)) {}

// The outlets and the action are declared before setUpView, because loading the nib connects them
// by name. The view model already exists at this point, since its member initializer runs before
// the constructor body.
HistoryRewardsRedemptionView::HistoryRewardsRedemptionView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("calenderButton", calenderButton);
  declareOutlet("rewardsHistoryRedemptionTableView", rewardsHistoryRedemptionTableView);
  declareOutlet("dateLabel", dateLabel);
  declareAction("calenderButtonClicked:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      calenderButtonClicked(*button);
  });
  setUpView();
}

void HistoryRewardsRedemptionView::setUpView() {
  auto content = loadViewFromNib(*this, "HistoryRewardsRedemptionView");
  if (!content)
    return;
  // The content fills the view now and, through the mask, follows its later size changes.
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  if (rewardsHistoryRedemptionTableView) {
    auto& table = *rewardsHistoryRedemptionTableView;
    table.tableFooterView = std::make_shared<platform::ui::View>();
    table.allowsSelection = false;
    table.separatorColor = std::nullopt;
    table.registerCell(RedemptionTableViewCell::reuseIdentifier, [] {
      return std::dynamic_pointer_cast<RedemptionTableViewCell>(
          platform::ui::Storyboard::nibNamed(RedemptionTableViewCell::reuseIdentifier)
              ->instantiateNib(RedemptionTableViewCell::reuseIdentifier, nullptr));
    });
    // The panel is built from both the content and the table, so without a table dateSelectionView
    // stays null.
    dateSelectionView =
        rewardsrangepanel::make(*content, table, ScreenType::rewardsHistoryRedemption);
    table.contentInset = {0, 0, 10, 0};
  }
  if (dateSelectionView) {
    const platform::Date now = platform::Date::now();
    // The result is optional; when it is empty no range is set. Counted back from 31 March, the
    // start is 1 March. The panel and the view model get the same two dates, so the panel, the
    // label and the first fetch agree.
    if (auto start = platform::Calendar::current().dateByAdding(platform::Calendar::Component::day,
                                                                -30, now)) {
      dateSelectionView->setDateRange(*start, now);
      viewModel->endDate = now;
      viewModel->startDate = *start;
      updateDateLabel();
    }
  }
}

void HistoryRewardsRedemptionView::wire() {
  // During construction no shared pointer owns the view yet, so weak_from_this is expired and
  // shared_from_this would throw. That is why setUpView cannot connect anything itself, and why
  // both layoutSubviews and showRedemptionHistory call this. The flag makes the connection happen
  // once, whichever comes first.
  if (wired_ || weak_from_this().expired())
    return;
  wired_ = true;
  auto self = std::static_pointer_cast<HistoryRewardsRedemptionView>(shared_from_this());
  // The table gets a weak pointer to the view that holds it, which avoids an ownership cycle.
  if (rewardsHistoryRedemptionTableView)
    rewardsHistoryRedemptionTableView->setDataSource(
        std::weak_ptr<platform::ui::TableViewDataSource>(self));
  if (dateSelectionView)
    rewardsrangepanel::connect(*dateSelectionView, self, &HistoryRewardsRedemptionView::setAction,
                               &HistoryRewardsRedemptionView::cancelAction);
}

void HistoryRewardsRedemptionView::layoutSubviews() {
  View::layoutSubviews();
  wire();
  // Runs after the base layout, and again on each later pass, so the panel's place follows the
  // table's current frame.
  if (dateSelectionView && rewardsHistoryRedemptionTableView)
    rewardsrangepanel::place(*dateSelectionView, *rewardsHistoryRedemptionTableView);
}

void HistoryRewardsRedemptionView::updateDateLabel() {
  if (dateLabel)
    dateLabel->setText(redemptionview::dayText(viewModel->startDate) + " - " +
                       redemptionview::dayText(viewModel->endDate));
}

void HistoryRewardsRedemptionView::showList(bool show) {
  if (dateSelectionView)
    dateSelectionView->setHidden(show);
  if (rewardsHistoryRedemptionTableView)
    rewardsHistoryRedemptionTableView->setHidden(!show);
}

void HistoryRewardsRedemptionView::showRedemptionHistory(bool forceReload) {
  wire();
  updateDateLabel();
  WQAnalytics::shared().trackScreen(redemptionview::kScreen);
  showList(true);
  // hasDateRangeChanged also stores the range it compares, so it must run at most once per
  // decision; a second call for the same range would answer false. A forced call skips it
  // altogether.
  if (!forceReload && !viewModel->hasDateRangeChanged())
    return;
  fetch();
}

void HistoryRewardsRedemptionView::fetch() {
  // The spinner and the alerts belong to the rewards screen, so nothing is requested while another
  // screen is on top.
  auto screen = std::dynamic_pointer_cast<RewardsViewController>(
      topViewController(keyWindowRootViewController()));
  if (!screen)
    return;
  screen->startLoadingIndicator();
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  // The view is captured weakly, so a pending request does not keep it alive. The screen is
  // captured strongly, so its spinner can be hidden even if the view is gone by then.
  viewModel->fetchRedemptionHistory(
      viewModel->startDate, viewModel->endDate,
      [weak, screen](std::vector<RedemptionInfo>, std::optional<platform::Dictionary> failure) {
        platform::ui::ActivityIndicatorOverlay::hide(screen->view());
        auto self = std::static_pointer_cast<HistoryRewardsRedemptionView>(weak.lock());
        // Tested before self, so the alert appears even when the view no longer exists. The rows
        // already in the table are not reloaded on this path.
        if (failure) {
          screen->showAlert(localizedServiceErrorMessage(*failure).value_or(
              localized("def_something_went_wrong")));
          return;
        }
        if (!self)
          return;
        // Closes the panel if it was opened while the request ran, so the new rows are visible.
        self->showList(true);
        if (self->rewardsHistoryRedemptionTableView)
          self->rewardsHistoryRedemptionTableView->reloadData();
      });
}

void HistoryRewardsRedemptionView::calenderButtonClicked(platform::ui::Button& button) {
  WQAnalytics::shared().trackAction("REWARDS_HISTORY_CALENDAR_ACTION", redemptionview::kScreen, {});
  // The panel's hidden state decides the direction: hidden means open it, shown means go back to
  // the list. Without a panel the else branch keeps the list on screen.
  if (dateSelectionView && dateSelectionView->isHidden()) {
    showList(false);
    WQAnalytics::shared().trackScreen(redemptionview::kCalendarScreen);
  } else {
    showList(true);
  }
  if (dateSelectionView)
    dateSelectionView->useBlackTextColors();
  button.setSelected(!button.isSelected());
}

void HistoryRewardsRedemptionView::setAction(platform::Date start, platform::Date end) {
  WQAnalytics::shared().trackAction("SET_ACTION", redemptionview::kCalendarScreen, {});
  // Reachability is tested before anything is stored. Offline, or without a monitor, the old range
  // and its label stay and the panel remains open, so the user can try again.
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    const auto codes = loadErrorCodeTable();
    auto key = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    const std::string text = localized(key == codes.end() ? std::string() : key->second);
    if (auto screen = std::dynamic_pointer_cast<RewardsViewController>(
            topViewController(keyWindowRootViewController())))
      screen->showAlert(text);
    return;
  }
  viewModel->endDate = end;
  viewModel->startDate = start;
  updateDateLabel();
  showList(true);
  // Not forced: choosing the range that was last compared just returns to the list without a
  // request.
  showRedemptionHistory(false);
}

// The view model's range is untouched, so the label still matches the rows and no fetch is needed.
void HistoryRewardsRedemptionView::cancelAction() {
  WQAnalytics::shared().trackAction("CANCEL_ACTION", redemptionview::kCalendarScreen, {});
  showList(true);
}

int HistoryRewardsRedemptionView::numberOfRowsInSection(platform::ui::TableView&, int) {
  // An empty dataSource still yields one row, which cellForRowAt fills with dashes.
  return std::max<int>(1, static_cast<int>(viewModel->dataSource.size()));
}

std::shared_ptr<platform::ui::TableViewCell> HistoryRewardsRedemptionView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<RedemptionTableViewCell>(
      table.dequeueReusableCell(RedemptionTableViewCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  const auto row = static_cast<size_t>(indexPath.row);
  // The bounds test covers the placeholder row: with no data, row 0 is not below size 0. Its
  // currency text is empty, so the cash label reads "--".
  if (row < viewModel->dataSource.size())
    cell->configure(viewModel->dataSource[row]);
  else
    cell->configure(RedemptionInfo{"--", "--", "", "--"});
  return cell;
}

// The cell's registered name is the same constant that names its nib and its reuse identifier, so
// the three have to change together.
void registerHistoryRewardsRedemptionView() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HistoryRewardsRedemptionView>("HistoryRewardsRedemptionView");
  registry.registerClass<RedemptionTableViewCell>(RedemptionTableViewCell::reuseIdentifier);
}

}  // namespace vantaline
