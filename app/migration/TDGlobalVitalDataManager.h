// TDGlobalVitalDataManager: copies the older app's stored readings of one vital at a time into
// this app's database. It asks the older app's framework how many values the vital has, reads
// them in pages of 100 (the framework gives one value per measured quantity), groups each page's
// values into readings, maps them to records and stores them, reports the readings saved so far
// and starts the upload for cloud users.
//
// Resume state, in user defaults: the vital being copied ("tdGlobalCurrentCopyingVital"), the
// values of it stored so far ("tdGlobalNumberOfRecordsSavedForCurrentVital", the next run's
// offset; removed when the vital is done) and the readings stored so far of all vitals
// ("tdGlobalTotalNumberOfVitalDataSaved"). Both counters move only after the page's records are
// committed, so an interruption at any point resumes without losing or doubling a reading.
//
// A reading whose values straddle a page end is stored once, from the next page: the page after
// starts at its first value again. A page shorter than asked for is the store's last, whatever
// the count said. Readings already stored (same measurement local time) are skipped by the store
// and still count as saved.
//
// Requests go out from the calling thread; answers, grouping and stores run on the framework's
// and the store's threads, one step after another. Every completion is called exactly once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/VitalDataCategory.h"
#include "migration/TDGlobalVitalDataMapper.h"
#include "migration/TandryWrapper.h"
#include "platform/foundation/Error.h"

namespace vantaline {

// What hears the copy's progress: the readings stored so far, all vitals together.
class TDGlobalVitalDataManagerProtocol {
 public:
  virtual ~TDGlobalVitalDataManagerProtocol() = default;
  virtual void updateMigrationProgress(int64_t savedReadings) = 0;
};

class TDGlobalVitalDataManager : public MBRTOnGetVitalDataCompletedDelegate,
                                 public std::enable_shared_from_this<TDGlobalVitalDataManager> {
 public:
  using CountCompletion =
      std::function<void(std::optional<int64_t>, const std::optional<platform::Error>&)>;
  using Completion = std::function<void(const std::optional<platform::Error>&)>;
  using Group = std::vector<VitalDataForMigration>;

  static constexpr int64_t pageSize = 100;
  static constexpr const char* currentCopyingVitalKey = "tdGlobalCurrentCopyingVital";
  static constexpr const char* savedForCurrentVitalKey =
      "tdGlobalNumberOfRecordsSavedForCurrentVital";
  static constexpr const char* totalSavedKey = "tdGlobalTotalNumberOfVitalDataSaved";

  static std::shared_ptr<TDGlobalVitalDataManager> create();

  // The index id that stands for one reading of the vital; none for other vitals.
  static std::optional<uint32_t> vitalDataIndex(VitalDataCategory category);
  // The application id the framework is asked with: the app bundle's identifier.
  static std::string applicationId();

  // Counts the readings of the vitals (one representative value each) over the device types. A
  // refused request answers at once with fetchVitalDataCountFailed.
  void fetchVitalDataCount(const std::vector<VitalDataCategory>& categories,
                           const std::vector<std::string>& deviceTypes,
                           CountCompletion completion);
  // Counts every value of the device types.
  void fetchVitalDataCount(const std::vector<std::string>& deviceTypes, CountCompletion completion);
  // Copies one vital, resuming after its stored values; the completion gets no error when the
  // vital is done (also with nothing to copy), fetchVitalDataFailed when the older app's
  // framework failed, or saveVitalDataFailed when a page's readings were not stored (the resume
  // counters then still stand before that page).
  void copyVitalData(VitalDataCategory category,
                     std::vector<std::string> deviceTypes,
                     Completion completion);
  // Tells the delegate the readings saved so far; nothing without one.
  void updateMigrationProgress();
  // After a page was stored: the page counted, progress, upload, then the next page or the
  // vital's end. Nothing while no vital is being copied.
  void finishSavingCurrentVital();

  // The readings of a page: values of one start second are grouped by serial id and sequence
  // number, their times turned into milliseconds, the k-th reading of a second k-1 ms after the
  // first.
  static std::vector<Group> groupPage(std::vector<VitalDataForMigration> values);

  std::weak_ptr<TDGlobalVitalDataManagerProtocol> delegate;

  void onGetVitalDataCountForMigrationCompleted(
      int64_t count,
      const std::optional<platform::Error>& error) override;
  void onGetVitalDataForMigrationCompleted(
      const std::optional<std::vector<VitalDataForMigration>>& values,
      const std::optional<platform::Error>& error) override;

 private:
  TDGlobalVitalDataManager() = default;
  void sendCount(const Condition& condition, CountCompletion completion);
  void fetchNextPage(const std::vector<std::string>& deviceTypes);
  void saveGroupedRecords(size_t pageValues);
  // Maps the page's complete readings and hands them to the vital's store, which answers after
  // its commit (or with its error).
  void storeMapped(const std::vector<Group>& groups, int64_t savedAfter);
  // Moves the resume counters past the stored page.
  void commitPage();
  void endVital(const std::optional<platform::Error>& error);

  struct PendingCount {
    uint64_t id;
    CountCompletion completion;
  };
  std::mutex countMutex_;
  std::deque<PendingCount> countCompletions_;
  uint64_t nextCountId_ = 0;

  Completion getVitalDataCompletion_;
  int64_t localOffset_ = 0;
  std::vector<Group> groupedRecords_;
  VitalDataCategory currentVitalCategory_ = VitalDataCategory::bloodPressure;
  std::vector<std::string> currentVitalDevices_;
  int64_t currentVitalTotalRecordsCount_ = 0;
  std::vector<VitalDataForMigration> localRecords_;
  TDGlobalVitalDataMapper vitalDataMapper_;
  bool lastPageSaved_ = false;
  // The counters a page moves to once its readings are stored.
  struct PendingCommit {
    int64_t savedAfter;
    int64_t readings;
  };
  std::optional<PendingCommit> pendingCommit_;
};

}  // namespace vantaline
