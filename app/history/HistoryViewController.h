// HistoryViewController: the history screens' shared state that other parts of the app clear: the
// custom date ranges saved per vital (user defaults whose keys end in "HistoryCustomStartDate" or
// "HistoryCustomEndDate", such as "bpHistoryCustomStartDate").
#pragma once

namespace vantaline {

class HistoryViewController {
 public:
  // Removes every saved custom date range and synchronises.
  static void clearCustomDateRanges();
};

}  // namespace vantaline
