// HistoryWeightViewModel: the model behind the compact weight history. It owns the shown period
// (a week, a month or a custom range), loads the period's weight readings, hands them to the
// graph's view model and groups them into one section per day for the readings list.
//
// Days: a reading belongs to the day of its own offset (its stored time-zone text read as whole
// seconds, 0 when it is not a number), whatever the phone's zone. Sections run newest day first,
// readings of a day newest first.
//
// A week or month shown while it is the current one moves to the new current one at each day
// change (midnight, another day on a return to the foreground, a change of time zone), and the
// screen is told through periodMovedToToday (without one the model loads it); a period the user
// stepped back to, and a custom range, stay.
//
// The period's dates are always set; next never moves into the future, previous has no limit;
// both record their analytics action even when the period does not move. A custom range is
// kept in user defaults under "weightHistoryCustomMonthStartDate" and
// "weightHistoryCustomMonthEndDate" (milliseconds since 1970).
//
// Main thread; the database reads run on the calling thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserGoals.h"
#include "data/Weight.h"
#include "history/CurrentPeriodWatch.h"
#include "platform/db/Database.h"
#include "platform/db/Object.h"
#include "platform/foundation/Date.h"
#include "platform/ui/UiTypes.h"
#include "ui/HistoryDates.h"
#include "vitals/weight/WeightGraphViewModel.h"

namespace vantaline {

class HistoryWeightViewModel {
 public:
  static constexpr const char* kCustomStartKey = "weightHistoryCustomMonthStartDate";
  static constexpr const char* kCustomEndKey = "weightHistoryCustomMonthEndDate";

  // The current week, loaded; then the goals record.
  HistoryWeightViewModel();
  virtual ~HistoryWeightViewModel() = default;

  std::optional<UserGoals> userGoals;
  // The period's readings, oldest first.
  std::vector<Weight> readingsArr;
  // One list per day, newest day first, each newest first.
  std::vector<std::vector<Weight>> weightReadings;
  platform::Date readingStartDate;
  std::shared_ptr<WeightGraphViewModel> graphViewModel = std::make_shared<WeightGraphViewModel>();
  platform::Date readingEndDate;
  ReadingFetchType readingType = ReadingFetchType::weekly;
  // Shows the period after it moved to the new current one (the screen reloads).
  std::function<void()> periodMovedToToday;

  // Weekly and monthly periods around now; other kinds leave the dates as they are.
  void setPeriodDates(ReadingFetchType type);
  virtual void loadReadings();
  std::optional<Weight> item(const platform::ui::IndexPath& indexPath) const;
  std::string sectionTitle(int section) const;
  std::string periodText() const;
  void showNextPeriod();
  void showPreviousPeriod();
  void setCustomDateRange(platform::Date start, platform::Date end);

  // The day text of a reading at its own offset in the app language.
  static std::string dayText(const Weight& reading);

 private:
  // The thread's database stays open while its readings are shown: a record whose database
  // closed counts as gone, and the graph's date labels leave gone records out.
  std::shared_ptr<platform::db::Database> database_;
  CurrentPeriodWatch currentPeriodWatch_;
};

}  // namespace vantaline
