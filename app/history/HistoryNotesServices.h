// HistoryNotesServices: what the note editor asks of the blood-pressure records and the
// synchronisation, which sit above the history parts. The composition root installs the app's
// answers; a holder without them fails (MissingServiceError).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ReminderNotificationModel.h"
#include "base/VitalDataCategory.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class HistoryNotesServices : public ServiceHolder<HistoryNotesServices> {
 public:
  static constexpr const char* serviceName = "HistoryNotesServices";

  virtual ~HistoryNotesServices() = default;

  // In one silent write on the default database: the blood-pressure reading of that start
  // (milliseconds since 1970) gets the notes and is marked for upload. False when the database
  // does not open, the reading is not stored or the write fails.
  virtual bool updateBloodPressureNotes(int64_t startDate, const std::string& notes) = 0;
  // Uploads the blood-pressure readings, then posts their data-changed notifications and calls
  // the completion (on any queue).
  virtual void uploadBloodPressure(std::function<void()> completion) = 0;
  // Starts the upload of the categories with the HTTP method.
  virtual void syncVitalData(const std::vector<VitalDataCategory>& categories,
                             const std::string& httpMethod) = 0;
  // Starts the upload of the signed-in user's profile.
  virtual void syncProfile() = 0;
  // Tells the reminders (0.6 s later) that a manual reading of the type was saved or not.
  virtual void reminderSyncActionCancel(ReminderType type, bool savedAnyNewReading) = 0;
};

}  // namespace vantaline
