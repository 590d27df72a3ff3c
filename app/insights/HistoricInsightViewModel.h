// HistoricInsightViewModel: the state of the historic insights screen: the period kind the user
// chose (the frequency) with the date chosen under each kind, the kind of insights the chosen date
// carries (the first of a month the monthly ones, the first day of a week the weekly ones, any
// other day the daily ones), the cards of the web service's answer and the tiles of averages shown
// above the cards on the daily view of a day that opens a week or a month.
//
// The tiles of one period are read from the database once and kept while that period stays
// chosen; a period whose bounds the calendar cannot compute, or a database that does not open,
// gives no tiles. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "insights/InsightManager.h"
#include "insights/InsightsViewModel.h"
#include "network/ProfileRequestType.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"

namespace vantaline {

// The kind of insights a date carries.
enum class HistoricInsightsViewType { daily, monthly, weekly };

// The tiles of a period: each inner list is one tile, one vital with its averages.
struct HistoricInsightVitalTiles {
  std::optional<std::vector<std::vector<AverageOfReadings>>> readings;
};

class HistoricInsightViewModel {
 public:
  // The region code of the selected country (none without one), frequency daily, all three dates
  // now.
  HistoricInsightViewModel();
  explicit HistoricInsightViewModel(std::optional<std::string> regionName);

  HistoricInsightsViewType insightsViewType = HistoricInsightsViewType::daily;
  std::vector<InsightCellViewModel> cellModels;
  std::optional<HistoricInsightVitalTiles> vitalTiles;
  const std::optional<std::string> regionName;
  HistoricInsightsFrequency selectedFrequency = HistoricInsightsFrequency::daily;
  platform::Date dailySelectedDate;
  platform::Date weeklySelectedDate;
  platform::Date monthlySelectedDate;

  // The date chosen under the current frequency; now under none.
  platform::Date selectedDate() const;
  // Stores the date as the current frequency's; dropped under none.
  void setSelectedDate(platform::Date date);
  // The kind of insights of the date: with isUTC false its local start of day is judged in the
  // current zone, else the date itself in UTC.
  void updateInsightsViewType(platform::Date date, bool isUTC);
  // The tiles of the period of that kind that ends at the start of the selected date's day (a day,
  // 7 days or a month long), stored in `vitalTiles` and returned.
  std::optional<HistoricInsightVitalTiles> vitalTilesFor(HistoricInsightsViewType kind);
  // The tiles row shows: daily frequency, a weekly or monthly date, and at least one tile.
  bool showsVitalTiles();
  // The tiles row's height for row 0 of section 0 when it shows, else automatic (-1).
  double rowHeight(platform::ui::IndexPath indexPath);
  // "Yesterday", the week's title, or the name of the month before the selected date.
  std::string selectedPeriodTitle() const;
  // The cards of the insight dictionaries, built-in insights left out.
  void buildCellModels(const platform::Array& insights);
  // Fills the cards from a historical-insights answer, then calls the completion with it.
  void handleHistoricalInsightsResponse(
      const platform::Dictionary& response,
      const std::function<void(const platform::Dictionary&)>& completion);
  // Stores an unread insight's creation date (whole seconds) under "createDateOfNewInsight",
  // then calls the completion.
  void handleNewInsightStatusResponse(const platform::Dictionary& response,
                                      const std::function<void()>& completion);
  // The average systolic and diastolic pressure of the readings in [from, to), rounded to whole
  // numbers; 0 and 0 without readings.
  static std::pair<int64_t, int64_t> averageBloodPressure(platform::Date from, platform::Date to);

 private:
  struct TilesOfPeriod {
    platform::Date start;
    platform::Date end;
    std::optional<HistoricInsightVitalTiles> tiles;
  };
  std::optional<TilesOfPeriod> tilesOfPeriod_;
};

}  // namespace vantaline
