// ActivityDataManager: the one place where device days (Activity) and days read from the health
// store (HealthStoreActivities) are read together: the latest day, all days and the days of a
// range, merged to at most one day per calendar day; and the cloud synchronisation's bookkeeping
// for both sources. A transfer's days are written together in one transaction on the transfer
// writer's background queue.
//
// Reads run on the caller's thread with that thread's database; a database that cannot be opened
// is logged and answered as nothing (none, empty, false).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/ActivityVitalDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/HealthStoreActivities.h"

namespace vantaline {

class ActivityDataManager {
 public:
  static ActivityDataManager& shared();

  // Queues the days of the transferred models (with their measures) for writing; true exactly
  // when the list was not empty. `written` gets the write's answer after the commit.
  bool saveTransferredActivities(const std::vector<ActivityVitalDataModel>& models,
                                 const std::optional<platform::Dictionary>& deviceInfo,
                                 TransferWriter::Completion written = nullptr);

  // The day to show as the latest: the latest device day (unfiltered: of any date and steps;
  // otherwise before tomorrow with steps) against the latest health-store day with steps; on one
  // day the one with more steps (equal: the health-store day), else the later one.
  std::optional<ActivityReading> latestActivity(bool unfiltered);
  // Every day up to now, merged, in the asked order; none without a day.
  std::optional<std::vector<ActivityReading>> allActivities(bool ascending);
  // The days of [from's day, to's day], merged, in the asked order; none when from >= to or
  // neither source holds a day.
  std::optional<std::vector<ActivityReading>> activities(platform::Date from,
                                                         platform::Date to,
                                                         bool ascending);
  // The merge: with both lists non-empty, one reading per calendar day from from's day to to's
  // day (the device day with the most steps, unless the health-store day has more), in the asked
  // order; with one of them empty or none, the other unchanged; none when from >= to.
  std::optional<std::vector<ActivityReading>> mergedActivities(
      platform::Date from,
      platform::Date to,
      const std::optional<std::vector<Activity>>& activities,
      const std::optional<std::vector<HealthStoreActivity>>& appleHealthActivities,
      bool ascending = true);

  // The cloud dictionaries of the days waiting for upload (all when limit < 0), days at start 0
  // left out.
  platform::Array activitiesForUpload(int64_t limit, bool appleHealth);
  // Whether a device day waits for upload.
  bool hasUnsyncedActivities();
  // Marks the days named by the server's answers as uploaded, unless they changed after their
  // batch was read.
  void markUploaded(bool appleHealth, const platform::Array& records);
  // Stores downloaded days, each in its own write, replacing the stored day of its start unless
  // that one still waits for upload and changed after the cloud's copy did. False when the
  // database did not open or a day could not be written.
  bool saveDownloadedActivities(const platform::Array& downloaded, bool appleHealth);
  bool isAppleHealthActivityUnchanged(int64_t startDate,
                                      const platform::Dictionary& sample,
                                      bool exactMatch);
};

}  // namespace vantaline
