// VitalDataManager: the one place where the readings of a device transfer enter the database,
// and the switchboard through which the cloud synchronisation reaches the record managers.
//
// saveTransferredData() hands every kind of a transfer dictionary to the manager that owns its
// records; the managers write on the transfer writer's background queue (one transaction per
// batch), so the caller's (main) queue never writes. It answers once every write has committed or
// failed: a failure when any write failed (the caller keeps its resume point and may save the
// same transfer again), otherwise whether the transfer brought data (a list that was not empty),
// not whether a reading was new; for blood pressure, whether the commit wrote a new reading. What
// follows a stored kind (its reminder cancel, the transfer count, "activityDataUpdated") happens
// only after its write committed.
//
// The kinds of stored data and the managers that own them are one table (VitalDataManager.cpp):
// the transfer keys, the uploads, their results and the downloads all go through it.
//
// The synchronisation's lookups, results and downloads run on the caller's thread (blood-pressure
// downloads are written on the background queue); a download never overwrites a local change
// that is newer and not uploaded yet. The
// screens' manual saves and history fetches run on the same background queue as the transfer
// writes and answer later.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/VitalDataCategory.h"
#include "data/BloodOxygen.h"
#include "data/BloodPressureVitalDataModel.h"
#include "data/PPWDataModel.h"
#include "data/Temperature.h"
#include "data/TransferWriter.h"
#include "data/VitalDataServices.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

// Keys of the transfer dictionary. Each holds the models of its kind as a TransferredModels list
// (TransferredModels.h); the temperature key holds one TransferredModel.
inline constexpr const char* VELMOVitalDataBloodPressureKey = "VELMOVitalDataBloodPressureKey";
inline constexpr const char* VELMOVitalDataActivityKey = "VELMOVitalDataActivityKey";
inline constexpr const char* VELMOVitalDataSleepKey = "VELMOVitalDataSleepKey";
inline constexpr const char* VELMOVitalDataRecordKey = "VELMOVitalDataRecordKey";
inline constexpr const char* VELMOVitalDataWeightKey = "VELMOVitalDataWeightKey";
inline constexpr const char* VELMOVitalDataTemperatureKey = "VELMOVitalDataTemperatureKey";
inline constexpr const char* VELMOVitalDataPulseOximeterKey = "VELMOVitalDataPulseOximeterKey";
inline constexpr const char* VELMOVitalDataPPWKey = "VELMOVitalDataPPWKey";

class VitalDataManager {
 public:
  static VitalDataManager& shared();

  // The app's other parts as this manager asks them; services() throws MissingServiceError when
  // none were installed.
  void setServices(std::shared_ptr<VitalDataServices> services);
  std::shared_ptr<VitalDataServices> services() const;

  // Stores every kind of the transfer. Called on the main queue; the writes run on the background
  // queue, and `completion` runs once on the main queue after all of them: an error when a write
  // failed, else true when the transfer brought data.
  void saveTransferredData(const platform::Dictionary& data,
                           const std::optional<platform::Dictionary>& deviceInfo,
                           bool readAllData,
                           std::function<void(platform::Result<bool>)> completion);

  // What follows the write of a transfer's blood-pressure readings: when `saved` (a reading was
  // new and stored), counts the transfer and cancels the measure reminder; in any case tells a
  // telehealth device's user that the transfer is done.
  void finishBloodPressureSave(bool saved,
                               const std::optional<platform::Dictionary>& deviceInfo,
                               const std::vector<BloodPressureVitalDataModel>& readings);

  // Queues the pulse-wave data for writing (one batch; a series replaces the stored one of its
  // start) when cloud sync is enabled; true unless the list is empty (also when cloud sync is off
  // and nothing is stored). `written` gets the write's answer. Each series carries the user slot
  // its samples name; the device information is not needed for it.
  bool savePulseWaveData(const std::vector<PPWDataModel>& data,
                         const platform::Dictionary& deviceInfo,
                         TransferWriter::Completion written = nullptr);

  // Stores a record handed over whole: a Weight for `weight`; the stored record, or nothing when
  // the write failed or the category stores nothing this way.
  std::any makeRecord(const std::any& item, VitalDataCategory category);

  // Saves a manually entered reading on the background queue; when the write is done, cancels
  // the reading's reminder (0.6 s later) if it committed, then calls `completion` once, on the
  // background queue, with whether the reading was stored.
  void saveManualReading(const BloodPressure& record, std::function<void(bool)> completion);
  void saveManualReading(const BloodOxygen& record, std::function<void(bool)> completion);
  void saveManualReading(const Temperature& record, std::function<void(bool)> completion);

  // True for a reading of the older app generation ("TD") in the regions that had it.
  bool isOlderAppReading(const std::optional<std::string>& app);

  // Copies of the readings, each reading of the combined blood-pressure and ECG monitor given
  // the uuid of the latest ECG recording of that monitor when it began between 999 ms before
  // and 116 s after the recording began. Writes nothing.
  std::vector<BloodPressureVitalDataModel> linkCombinedMonitorECG(
      const std::vector<BloodPressureVitalDataModel>& readings,
      const std::optional<platform::Dictionary>& deviceInfo);

  // The records of a category waiting for upload (alternate: the Apple Health ones; flag: the
  // historic ones), empty when none or when the category has no source.
  platform::Array pendingRecords(VitalDataCategory category,
                                 bool alternate,
                                 bool flag,
                                 int64_t limit);
  // Hands the server's answers for an upload to the category's manager.
  void applySyncResult(VitalDataCategory category,
                       bool alternate,
                       bool flag,
                       const platform::Array& records);
  // Hands records downloaded from the cloud to the category's manager for storing. `stored`, when
  // given, runs once after the records were written (for blood pressure on the main queue, after
  // the background write; for the other kinds at once), with whether the write committed.
  void saveDownloadedRecords(const platform::Array& records,
                             VitalDataCategory category,
                             bool appleHealth,
                             std::function<void(bool)> stored = nullptr);
  // Posts "bloodPressureSyncCompleted" / "weightSyncCompleted" on the main queue.
  void postDataChangedNotifications(const std::vector<VitalDataCategory>& categories);
  // Starts the upload of everything pending after a transfer.
  void syncPendingData();
  // Starts the upload of the pending historic readings.
  void syncPendingReadingUpdates();
  // True when any kind has records waiting for upload.
  bool hasUnsyncedData();
  // Whether records of the category wait for upload (flag: the historic ones).
  bool hasPendingRecords(VitalDataCategory category, bool flag, bool alternate = false);

  // Elements [p*s, (p+1)*s) of the list; a page past the end gives the whole list.
  static platform::Array page(int64_t index, const platform::Array& list, int64_t size);

  // The valid readings of a history screen (BloodPressure, Temperature or BloodOxygen), read on
  // the background queue and handed to `completion` on the main queue, sorted by local
  // measurement time (oldest first when ascending).
  template <typename Reading>
  void fetchReadings(bool ascending, std::function<void(std::vector<Reading>)> completion);

  // Sets "visitedBPMesurmentOnboardingFlow" once any blood-pressure reading, valid or deleted,
  // is stored; never sets it back.
  void updateBloodPressureOnboardingFlag();

 private:
  VitalDataManager();
  mutable std::mutex mutex_;
  std::shared_ptr<VitalDataServices> services_;
};

}  // namespace vantaline
