// InsightsViewModel: the insight cards built from the stored insights, the insight request that
// stores its answer before handing it back, the fetched-today bookkeeping
// ("UserInsightsFetchLastTimeStamp": local midnight of the day of the last successful fetch, in
// milliseconds, as a decimal text) and the pick of the dashboard banner's insight.
// InsightCellViewModel: the display data of one card. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "insights/UserInsight.h"
#include "platform/foundation/Value.h"

namespace vantaline {

// How an insights screen was opened: pushed from the dashboard's strip, or presented.
enum class InsightsViewType { normal = 0, present = 1 };

class InsightCellViewModel {
 public:
  InsightCellViewModel() = default;
  explicit InsightCellViewModel(const UserInsight& insight);

  std::optional<std::string> message;
  // The name of the card's icon image.
  std::optional<std::string> image;
  std::optional<bool> isDefault;
  std::optional<std::string> title;
  std::optional<int64_t> type;
};

class InsightsViewModel : public std::enable_shared_from_this<InsightsViewModel> {
 public:
  using Completion = std::function<void(const platform::Dictionary&)>;

  // The view model every screen without its own shares; made on first use, never released.
  static const std::shared_ptr<InsightsViewModel>& shared();
  // Loads the cards at once.
  InsightsViewModel();

  // Sends the insight request; a successful answer's insights are stored (one record per type,
  // a later one replacing an earlier one) before the answer goes to the completion.
  static void requestInsight(Completion completion);

  // True when the selected country's region is "EU": one card only, the one at
  // activityInsightIndex.
  static bool isEURegion();

  // Rebuilds the cards from the stored insights sorted by type; with nothing stored (or a
  // database that does not open) the cards stay as they are. In an EU country the one card at
  // activityInsightIndex, none when fewer insights are stored.
  void loadCellModels();
  // requestInsight, then on success the fetch day is saved; the cards are reloaded whatever the
  // answer, then the completion gets it.
  void fetchInsights(Completion completion);
  static void saveInsightsFetchDay();
  static bool isInsightsFetchedToday();
  // The stored type-0 insight unless it is a default one or has no creation date; none when
  // nothing is stored or the database does not open.
  std::optional<UserInsight> latestBannerInsight() const;

  InsightsViewType viewType = InsightsViewType::present;
  // The card shown first, then the one the user paged to.
  int selectedIndex = 0;
  // The position, in the type-sorted insights, of the one card of an EU country.
  int activityInsightIndex = 1;
  std::vector<InsightCellViewModel> cellModels;
};

}  // namespace vantaline
