// SleepDataManager: the store side of the nights for the rest of the app. It keeps no state and
// runs on the caller's thread with that thread's default database.
//
// A transfer's nights are written together in one silent transaction on the transfer writer's
// queue (a stored night of the same start is replaced) and the transfer answers after the
// commit. Downloaded nights are written silently, each replacing the stored night of its start
// (keeping the stored night's health-store mark and stamps) unless that one holds a local change
// not uploaded yet and newer than the cloud's copy; a dictionary without an integer
// "measurementDateFrom" is skipped and logged. The upload hands out the cloud dictionaries of the
// nights waiting for upload (SleepDBRepository), and marking stamps only nights handed out and
// unchanged since. A database that cannot be opened is logged and answered as nothing (empty,
// false, 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/SleepVitalDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

class SleepDBRepository;

// What a download's save brought: how many nights were written, how many should have been (the
// usable dictionaries less the nights kept for their newer local change).
struct SleepDownloadSave {
  size_t written = 0;
  size_t expected = 0;
  bool committed() const { return written >= expected; }
};

class SleepDataManager {
 public:
  static SleepDataManager& shared();

  // Queues the nights of the transferred models for writing; true exactly when the list was not
  // empty. `written` gets the write's answer (TransferWriter::Completion).
  bool saveTransferredSleep(const std::vector<SleepVitalDataModel>& models,
                            const std::optional<platform::Dictionary>& deviceInfo,
                            TransferWriter::Completion written = nullptr);

  // The repository's nights waiting for upload since S: all (limit < 0) or the first `limit` in
  // the database's order; none when the repository's answer is no list of nights.
  static std::optional<std::vector<Sleep>>
  fetchUnsyncedSleepRecords(int64_t limit, int64_t since, const SleepDBRepository& repository);
  // The upload dictionaries of the nights waiting for upload (negative limit: all), each
  // remembered as handed out.
  platform::Array unsyncedSleepRecordDictionaries(int64_t limit);
  bool hasUnsyncedSleepRecords();
  // Stamps (syncTimestamp now) the nights named by the answers' integer "measurementDateFrom"
  // that were handed out and are unchanged since.
  void markSleepRecordsSynced(const platform::Array& results);

  // Stores downloaded nights (see above); `markForUpload` is accepted for the callers' sake: a
  // night taken from the cloud is stored as synchronised.
  SleepDownloadSave saveDownloadedSleepRecords(const platform::Array& downloaded,
                                               bool markForUpload);

  // The nights that end between the two dates (see Sleep::fetch), by local start; empty when
  // none.
  std::vector<Sleep> fetchSleepRecords(platform::Date from, platform::Date to, bool ascending);

 private:
  SleepDataManager() = default;
};

}  // namespace vantaline
