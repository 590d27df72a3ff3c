// HealthStoreActivities: the days of activity read from the health store, as the activity lists
// and the cloud synchronisation of activity ask for them. The health feature, above the vitals,
// keeps those days and answers; the composition root installs its answer, and a holder without
// one fails (MissingServiceError).
//
// HealthStoreActivity is one such day as the lists see it: its start, its three measures and its
// offset from GMT.
// ActivityReading is one day of a merged list: a device day or a health-store day, told apart by
// type. Both belong to the thread that read them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Value.h"
#include "ui/ServiceHolder.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityBase.h"

namespace vantaline {

struct HealthStoreActivity {
  int64_t startDate = 0;
  std::optional<AppleHealthActivitySteps> steps;
  std::optional<AppleHealthActivityDistance> distance;
  std::optional<AppleHealthActivityCaloriesBurned> caloriesBurned;
  // The day's offset from GMT in seconds, as text.
  std::string timeZone;

  std::optional<double> stepsCount() const {
    return steps ? std::optional<double>(steps->measurement()) : std::nullopt;
  }
};

using ActivityReading = std::variant<Activity, HealthStoreActivity>;

// The start of a reading's day record and its steps (none without a steps measure).
int64_t readingStartDate(const ActivityReading& reading);
std::optional<double> readingSteps(const ActivityReading& reading);

class HealthStoreActivities : public ServiceHolder<HealthStoreActivities> {
 public:
  static constexpr const char* serviceName = "HealthStoreActivities";

  virtual ~HealthStoreActivities() = default;

  // Every stored day by start; empty without one or without a database.
  virtual std::vector<HealthStoreActivity> all(bool ascending) = 0;
  // The latest day whose steps are above 0.
  virtual std::optional<HealthStoreActivity> latestWithSteps() = 0;
  // The days starting in [from, to) (ms), by start.
  virtual std::vector<HealthStoreActivity> records(int64_t from, int64_t to, bool ascending) = 0;

  // The cloud dictionaries of the days waiting for upload (all when limit < 0), days at start 0
  // left out.
  virtual platform::Array forUpload(int64_t limit) = 0;
  // Marks the days the server's answers name ("measurementDateFrom") as uploaded, unless they
  // changed after their batch was read.
  virtual void markUploaded(const platform::Array& results) = 0;
  // Stores downloaded days marked "AH", each in its own write; a stored day still waiting for
  // upload that changed after the cloud's copy is kept. False when the database did not open or a
  // day could not be written.
  virtual bool saveDownloaded(const platform::Array& downloaded) = 0;
  // Whether the day the import assembled equals the stored day of that start (timestamps aside);
  // false without a stored day.
  virtual bool isUnchanged(int64_t startDate, const platform::Dictionary& sample, bool exact) = 0;

  // The app is not linked with the health store, or the health store reported errors: the
  // dashboard offers to link it.
  virtual bool needsLinking() = 0;
};

}  // namespace vantaline
