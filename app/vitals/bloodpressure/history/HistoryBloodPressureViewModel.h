// HistoryBloodPressureViewModel: the model behind the blood-pressure history screens. It owns the
// period (fetchType with readingStartDate and readingEndDate), loads the period's readings, daily
// tags and symptoms, pages the readings of the EXTENDED screen (50 a page, newest first from
// bpReadingsList into `readings`, kept oldest first), computes the list averages, moves the period
// and builds the readings list by day (historyReadings) and the graphs' data. Every load ends with
// "updateHistoryBloodPressureView" (object: the view model), also when nothing was found.
//
// Start (create()): a region whose history type is not STANDARD starts on `all` and loads nothing
// until the screen asks; a STANDARD region loads the current week. There a day, week or month
// shown while it is the current one moves to the new current one at each day change (midnight,
// another day on a return to the foreground, a change of time zone) and loads it; a period the
// user stepped back to stays.
//
// Loading: `all` reads every valid reading in the background; only the newest request's answer
// is applied (a period chosen meanwhile is not overwritten). Other periods read synchronously.
//
// Days: a reading belongs to the calendar day of its own offset, a tag or symptom record to the
// day of the device's zone at its time; one integer key (days since 1970 at that wall clock) joins
// them. Groups are newest day first, readings newest first, then at most one symptom (only in a
// group without readings) and at most one tag row. A day with only tags or symptoms gets a group
// when it lies within the loaded readings' span (all of it when every reading is loaded); a day
// with nothing to show gets none.
//
// Paging: a page starts after the readings already taken from bpReadingsList, so a deletion never
// makes a later page skip a reading; asked past the end it gives the whole list.
//
// Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "history/CurrentPeriodWatch.h"
#include "platform/db/Object.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/UiTypes.h"
#include "ui/HistoryDates.h"
#include "ui/HistoryExtendedViewType.h"
#include "vitals/bloodpressure/UserDailyTags.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/history/BloodPressureHistoryViewType.h"

namespace vantaline {

// A day's routine-tag row: the day record's startDate (ms) and its tag images by routine id.
class HistoryUserTag {
 public:
  int64_t date = 0;
  std::vector<std::string> tags;
};

// A symptom-diary record of a day (a "Symptoms" record) as the list shows it.
class HistorySymptom {
 public:
  explicit HistorySymptom(platform::db::Object record) : record(std::move(record)) {}
  platform::db::Object record;
  int64_t createdDate() const { return record.value("createdDate").longLongValue(); }
  // Its offset from GMT in seconds when the record carries one.
  std::optional<int> timeZone() const;
};

using HistoryItem = std::variant<BloodPressure, HistorySymptom, HistoryUserTag>;

class HistoryBloodPressureViewModel : public BloodPressureDashboardViewModel {
 public:
  static constexpr size_t kPageSize = 50;

  // A view model started as described above.
  static std::shared_ptr<HistoryBloodPressureViewModel> create();
  ~HistoryBloodPressureViewModel() override = default;

  const float HEADER_VIEW_HEIGHT = 30;
  std::map<std::string, std::string> routineItems;
  std::map<std::string, int64_t> routineModelItems;
  bool allNotesOn = false;
  int64_t bpSysAverage = 0;
  int64_t bpDiaAverage = 0;
  std::vector<BloodPressure> bpReadingsList;
  std::vector<BloodPressure> filteredBpReadingsList;
  bool isPaging = false;
  int64_t pageIndex = 0;
  std::optional<platform::ui::IndexPath> expandedCellIndexPath;
  std::vector<platform::ui::IndexPath> expandedNotesCellIndexPaths;
  std::optional<std::vector<TutorialOverlayDetailItem>> historyTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> historyTutorialOverlayObserver;
  std::optional<std::vector<TutorialOverlayDetailItem>> bpHistoryTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> bpHistoryTutorialOverlayObserver;
  std::vector<UserDailyTags> dailyTags;
  std::vector<HistorySymptom> dailySymptoms;
  std::vector<std::vector<HistoryItem>> historyReadings;
  ReadingFetchType fetchType = ReadingFetchType::weekly;
  HistoryExtendedViewType extendedViewType = HistoryExtendedViewType::chart;
  std::optional<platform::ui::IndexPath> selectedIndexPath;
  bool scrollToLatest = false;
  bool isShowingGraph = true;

  // --- Period and loading ---
  // Stores the type; unless yearly, loads the routines, sets the period and loads it.
  virtual void selectFetchType(ReadingFetchType type);
  // The period of the type at the current moment (all and yearly: unchanged; custom: the custom
  // range where set).
  void updateDateRange(ReadingFetchType type);
  void loadReadings() override;
  void didLoadReadings();
  void loadDailySymptoms();
  virtual void resetPaging();
  virtual void loadNextPage();
  void computeListAverages();
  void showNextPeriod();
  void showPreviousPeriod();
  // The period's header text in the app language.
  virtual std::string dateRangeText();

  // --- Readings list (days) ---
  void loadRoutines();
  // The day keys of the readings, tags and symptoms loaded.
  std::set<int64_t> dayKeys() const;
  virtual void prepareHistoryReadings();
  // After loadNextPage(): rebuilds the last day and adds the older days the page brought.
  void appendHistoryReadings();
  void addDaySymptom(int64_t dayKey, std::vector<HistoryItem>& group);
  void addDayTags(int64_t dayKey, std::vector<HistoryItem>& group);
  std::string sectionTitle(size_t section) const;
  virtual std::optional<HistoryItem> reading(const platform::ui::IndexPath& indexPath) const;

  // --- Editing and state ---
  virtual void deleteReading(const BloodPressure& reading);
  virtual void expandAllNotes(bool expand);
  void toggleNotesExpansion(const platform::ui::IndexPath& indexPath, bool keepExpanded);
  // A row that leaves the list takes its opened note and sub-readings with it; the rows under
  // it in its section move up one, and with `sectionGone` the sections after it move up one.
  void forgetExpandedRow(const platform::ui::IndexPath& removed, bool sectionGone);
  bool hasReadingsFromSeveralDevices() const;
  void showNextHistoryTutorialOverlay();
  void showNextBPHistoryTutorialOverlay();

  // --- Graph data ---
  double maximumValue(bool isPulse) override;
  double minimumValue(bool isPulse) override;
  std::vector<platform::charts::Highlight> highlights(bool isPulse) override;
  std::vector<platform::charts::EntryPtr> chartEntries(DataSetType type) override;
  XValueFormat xValueFormat() override;
  void calculateAverage(bool refresh, AverageCompletion completion) override;
  using BloodPressureDashboardViewModel::calculateAverage;
  // The value in decimal digits, "--" for 0 and -1, in the font and colour.
  static platform::graphics::AttributedString attributedValue(
      int64_t value,
      const platform::graphics::Color& color,
      const platform::graphics::Font& font);

  // Sorts by measurementLocalDate, keeping the order of equal times.
  static void sortByLocalDate(std::vector<BloodPressure>& list, bool newestFirst);

  // The calendar day of a reading at its own offset, of a record time (ms) in the device's zone.
  static int64_t dayKey(const BloodPressure& reading);
  static int64_t deviceDayKey(int64_t milliseconds);

 protected:
  HistoryBloodPressureViewModel();
  // The start: `all` or the current week (see above).
  virtual void start();
  // The readings the averages and the y range read: `readings` for STANDARD, else bpReadingsList.
  const std::vector<BloodPressure>& sourceReadings() const;

 private:
  // Appends the groups of the days up to `upTo` (all days when none), newest first.
  void appendDays(std::optional<int64_t> upTo);
  void indexDays();
  struct TooltipContext {
    std::string language;
    std::optional<bool> is24Hour;
  };
  platform::graphics::AttributedString tooltip(const BloodPressure& reading,
                                               DataSetType type,
                                               const platform::graphics::Color& valueColor,
                                               const TooltipContext& context) const;

  uint64_t loadGeneration_ = 0;
  std::unique_ptr<CurrentPeriodWatch> currentPeriodWatch_;
  // Readings of bpReadingsList already taken into pages.
  size_t pagedCount_ = 0;
  // The first symptom and tag record of each day, and the routine keys switched off.
  std::unordered_map<int64_t, size_t> firstSymptomOfDay_;
  std::unordered_map<int64_t, size_t> firstTagsOfDay_;
  std::set<std::string> disabledRoutineKeys_;
};

// The label kind of a reading in the connected-device dialog: 0 Quorel, 1 nocturnal, 2 AFib
// mode, 3 none.
int deviceDialogReadingKind(const BloodPressure& reading);

}  // namespace vantaline
