// ActivityDataManager: stores the activity records of device transfers and answers the cloud
// synchronisation for them. A transfer's records are written together in one transaction on the
// transfer writer's background queue.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/ActivityVitalDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "vitals/activity/Activity.h"

namespace vantaline {

class ActivityDataManager {
 public:
  static ActivityDataManager& shared();

  // The record of one transferred model, not yet stored.
  static Activity makeRecord(const ActivityVitalDataModel& model);

  // Queues the records of the transferred models for writing; true exactly when the list was not
  // empty. `written` gets the write's answer (TransferWriter::Completion).
  bool saveTransferredActivities(const std::vector<ActivityVitalDataModel>& models,
                                 const std::optional<platform::Dictionary>& deviceInfo,
                                 TransferWriter::Completion written = nullptr);

  // Records waiting for upload, latest first (all when limit < 0).
  platform::Array forUpload(int64_t limit);
  bool hasUnsynced();
  // Marks the records named by the server's answers ("measurementDateFrom") as synchronised,
  // unless they changed since they were handed out for upload. Activities read from the health
  // store (appleHealth) are not kept here, so their answers mark nothing.
  void markSynced(const platform::Array& results, bool appleHealth);

  // The record of one downloaded day, taken from the cloud (not stored).
  static Activity makeRecord(const platform::Dictionary& cloudRecord);
  // Stores downloaded days, each replacing the stored day with its start unless that one holds a
  // local change not uploaded yet. Days read from the health store (appleHealth) are not kept
  // here and are not stored.
  void saveAppleHealthActivities(const platform::Array& downloaded, bool appleHealth);

  // The newest stored day (by its start), from a device: the health store's days are not kept
  // here, so `includeAppleHealth` adds none. None without a day, or when the database cannot be
  // opened (logged).
  std::optional<Activity> latestActivity(bool includeAppleHealth);
  // The newest stored day whose start lies in [from, to); none without one.
  std::optional<Activity> latestActivity(platform::Date from, platform::Date to);
};

}  // namespace vantaline
