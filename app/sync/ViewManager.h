// ViewManager: the process-wide holder of the user's availability flags (ECG cloud features,
// rewards, medication, insights, care team), which refreshAvailableTabs recomputes, and of the
// history screens' remembered choices, kept in the standard user defaults under keys named like
// the properties below. Main thread only.
#pragma once

#include <cstdint>

namespace vantaline {

class ViewManager {
 public:
  static ViewManager& shared();

  bool isEKGAvailable = false;
  bool isPremiumReportAvailable = false;
  bool isRewardAvailable = false;
  bool isMedicationAvailable = true;
  bool isInsightAvailable = false;
  bool isCareTeamAvailable = false;
  // The selected tab and side-menu entry.
  std::intptr_t tabIndex = 0;
  std::intptr_t menuTabIndex = 0;

  // ECG, medication, insights and the extended report follow the CloudUser feature (false without
  // one); care team and rewards become true. With restartEKGSync and the ECG available, the ECG
  // download cursor is forgotten and the ECG upload started.
  void refreshAvailableTabs(bool restartEKGSync);

  // For every entry of the history option table, removes the user defaults
  // <kind> + "HistoryViewTypeList" and <kind> + "HistorySelectedGraphChoice". A missing or
  // unreadable table removes nothing.
  void resetHistoryViewChoices();

  // The reading range last chosen on a vital's history graph (ReadingFetchType raw value); 0 when
  // none.
#define VANTALINE_HISTORY_CHOICE(name) \
  int64_t name() const;                \
  void set_##name(int64_t value);
  VANTALINE_HISTORY_CHOICE(bpHistorySelectedGraphChoice)
  VANTALINE_HISTORY_CHOICE(weightHistorySelectedGraphChoice)
  VANTALINE_HISTORY_CHOICE(activityHistorySelectedGraphChoice)
  VANTALINE_HISTORY_CHOICE(sleepHistorySelectedGraphChoice)
  VANTALINE_HISTORY_CHOICE(oxygenHistorySelectedGraphChoice)
  VANTALINE_HISTORY_CHOICE(temperatureHistorySelectedGraphChoice)
  VANTALINE_HISTORY_CHOICE(ekgHistorySelectedGraphChoice)
  VANTALINE_HISTORY_CHOICE(cardiogramHistorySelectedGraphChoice)
#undef VANTALINE_HISTORY_CHOICE

  // True when the vital's history shows the list instead of the graph.
#define VANTALINE_HISTORY_VIEW_TYPE(name) \
  bool name() const;                      \
  void set_##name(bool value);
  VANTALINE_HISTORY_VIEW_TYPE(bpHistoryViewTypeList)
  VANTALINE_HISTORY_VIEW_TYPE(weightHistoryViewTypeList)
  VANTALINE_HISTORY_VIEW_TYPE(activityHistoryViewTypeList)
  VANTALINE_HISTORY_VIEW_TYPE(sleepHistoryViewTypeList)
  VANTALINE_HISTORY_VIEW_TYPE(oxygenHistoryViewTypeList)
  VANTALINE_HISTORY_VIEW_TYPE(temperatureHistoryViewTypeList)
#undef VANTALINE_HISTORY_VIEW_TYPE
};

}  // namespace vantaline
