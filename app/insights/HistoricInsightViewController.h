// HistoricInsightViewController: the historic insights screen (storyboard "Insights"): the
// insights the web service wrote for one past day, week or month, chosen by the frequency and a
// date; on the daily view of a day that opens a week or a month, the tiles of that week's or
// month's averages above the cards. Opened from the side menu (inside the tab bar's navigation)
// and from a new insight (presented, with Cancel), where it opens the insight's own period; when
// no new insight is stored yet it looks for one through the shared insight cards' fetch, which
// stores the answer, keeps the day of the fetch and makes the cards again.
//
// Each chosen period sends one historical-insights request; only the answer of the latest request
// is applied (an answer for a period no longer chosen is dropped), and the loading overlay ends
// with it. With no insights the no-data footer stands under the cards' section. Main thread only.
//
// HistoricInsightTableFooterView: the no-data footer ("historical_insights_no_data").
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "base/DayChange.h"
#include "insights/HistoricInsightTableHeaderView.h"
#include "insights/HistoricInsightTableViewCell.h"
#include "insights/HistoricInsightTiles.h"
#include "insights/HistoricInsightViewModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/HistoryDates.h"

namespace platform::ui {
class Label;
}

namespace vantaline {

enum class HistoricInsightViewType { historyInsight = 0, other = 1 };

class HistoricInsightTableFooterView : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* reuseIdentifier = "HistoricInsightTableFooterView";
  static constexpr double height = 80;
  HistoricInsightTableFooterView();
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::Label> noInsightsData;
};

class HistoricInsightViewController : public BaseViewController,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate,
                                      public HistoricInsightTableHeaderViewDelegate {
 public:
  static constexpr const char* screenName = "HISTORIC_INSIGHT_SCREEN";

  HistoricInsightViewController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  // The table reloads at once; once the turn is over the strip is centred on the chosen period
  // again (its width has changed).
  void viewWillTransition(platform::ui::Size size,
                          platform::ui::TransitionCoordinator& coordinator) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override {
    return platform::ui::StatusBarStyle::lightContent;
  }

  // 3 monthly, 2 weekly, any other value daily; the header, once built, reports the new period,
  // which is then fetched.
  void selectFrequency(int64_t segmentIndex);
  // The header's report of a chosen period: records the analytics, selects the period and asks
  // for its insights.
  void didSelectDateRange(const DateRangeComponents& range,
                          HistoricInsightsFrequency frequency) override;
  using BaseViewController::showAlert;
  void showAlert(const std::string& message) override { BaseViewController::showAlert(message); }
  // Opens a stored new insight's period (consuming both keys), else today under daily.
  void setupViewModel();
  void cancelButtonAction();

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  double heightForFooterInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& table,
                                                             int section) override;

  std::shared_ptr<platform::ui::TableView> tableView;
  HistoricInsightViewModel viewModel;
  bool isMenuCollectiontem = false;
  InsightsViewType viewType = InsightsViewType::normal;
  bool calculateLocalDateTime = true;
  HistoricInsightViewType insightViewType = HistoricInsightViewType::historyInsight;
  std::shared_ptr<platform::ui::Label> selectedDateLabel;
  // The header built last.
  std::shared_ptr<HistoricInsightTableHeaderView> tableHeaderView;

 private:
  bool tilesShown();
  bool showsFooter(int section);
  void configureNavigationItems();
  // Section 0's header, dequeued and brought to the selected period; a header that already shows
  // the frequency reports nothing, so a reload fetches nothing again.
  std::shared_ptr<platform::ui::View> buildTableHeader(platform::ui::TableView& table);
  void handleHistoricalInsightsResponse(const platform::Dictionary& response);

  // The frequency of the period last asked for: the one on screen.
  std::optional<HistoricInsightsFrequency> shownFrequency_;
  uint64_t latestRequest_ = 0;
  // The period whose insights the cards show: its frequency and its start.
  std::optional<std::pair<HistoricInsightsFrequency, double>> cardsPeriod_;
  bool offeredCloudUploads_ = false;
  std::shared_ptr<HistoricInsightTableViewCell> sizingCell_;
  std::vector<platform::NotificationCenter::Token> observers_;
  // A new day (midnight, a new time zone), also while the screen is behind another tab: a period
  // that held the moment seen last (lastSeen_) moves on to the new today's, asked for again.
  std::unique_ptr<DayChange::Observation> dayChangeObserver_;
  std::optional<platform::Date> lastSeen_;
  void followToday();
};

}  // namespace vantaline
