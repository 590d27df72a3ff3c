// MedicationManager: the one keeper of medication data outside the screens. It answers which
// medications are due on a day and the intake entries of a medication over a period (one per
// stored intake, or one placeholder per planned dose when the period has none); it keeps the
// medicine list (the bundled file, or a newer version the cloud offers, downloaded once per
// version into Documents); it gives the synchronisation its upload lists and handles the accepted
// uploads; and it rebuilds the medication reminders.
//
// Days are half open: from local midnight up to the next day's midnight, so that every moment
// belongs to exactly one day.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analytics/WQNotifications.h"
#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "medication/MedicationReading.h"
#include "medication/UserMedication.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class MedicationManager {
 public:
  static MedicationManager& shared();

  // --- Day reading. The bounds of the local day of a date: [start, next day's start), ms.
  static std::pair<int64_t, int64_t> dayBounds(platform::Date date);
  // The medications scheduled on the day (an enabled weekday), with `taken` also those that have
  // intakes that day, each once, by updatedTimestamp. None when the database does not open.
  std::optional<std::vector<UserMedication>> scheduledMedications(platform::Date day,
                                                                  bool taken = true,
                                                                  bool deleted = false);
  // Whether the medication's dates reach the day and the day's weekday is an enabled reminder day
  // (deleted or not).
  static bool isScheduledOn(const UserMedication& medication, platform::Date day);
  // The medications that have intakes on that day, each once.
  std::vector<UserMedication> medicationsWithReadings(platform::Date day);
  // The most doses a day plans (a schedule offers ten; a larger count from the cloud is cut).
  static constexpr int64_t kMostDosesADay = 100;
  // The intake entries of the medication in [from, to) ms: one per stored intake, else one
  // placeholder per planned dose ("freqIndex" 1...frequencyDay, at most kMostDosesADay).
  platform::Array dayIntakeEntries(int64_t from, int64_t to, const UserMedication& medication);
  static platform::Dictionary intakeEntry(const MedicationReading& reading,
                                          size_t index,
                                          const UserMedication& medication,
                                          int64_t frequencyIndex,
                                          bool omitFrequencyIndex);
  static std::optional<ReminderTime> reminderTime(const UserMedication& medication, size_t index);
  // The first-intake time (ms) of a new intake of the medication: `wanted`, or the first
  // millisecond after it that no stored intake of the medication is keyed by. An intake is known
  // by its medication and this time, so two doses marked at one moment (both skipped on a day,
  // both taken at one minute) stay two intakes.
  static int64_t freeIntakeStart(const std::string& medicationId, int64_t wanted);
  // The entries whose reminder time of today lies after now.
  static platform::Array upcomingEntries(const platform::Array& entries);
  // The identifiers today's reminders of the entries were filed under: the one-off form of today
  // for a medication with an end date, else the daily or the weekday form (walking stops at an
  // entry without an id or reminder time).
  static std::vector<std::optional<std::string>> todayNotificationIdentifiers(
      const platform::Array& entries);
  // "reminder_<id>_<weekday 1-7>_<h>_<m>"; none (and "Default" logged) for a name that is not one
  // of the seven lower-case weekdays.
  static std::optional<std::string> notificationIdentifier(const std::string& medicationId,
                                                           const std::string& day,
                                                           int64_t hour,
                                                           int64_t minute);
  // The identifier of a reminder filed on every day: "reminder_<id>_<h>_<m>".
  static std::string dailyNotificationIdentifier(const std::string& medicationId,
                                                 int64_t hour,
                                                 int64_t minute);
  // Whether all seven weekdays of the medication are on (its reminders are filed daily).
  static bool remindsEveryDay(const UserMedication& medication);
  // The moment of the time's hour and minute today (a stored time carries the day it was set).
  static int64_t todayAt(const ReminderTime& time);
  static std::optional<ReminderDay> reminderDay(const std::vector<ReminderDay>& days,
                                                const ReminderDay& matching);
  static std::vector<ReminderTime> reminderTimes(const std::vector<ReminderTime>& times,
                                                 const ReminderTime& matching);

  // The medications active now, by start date in the given direction.
  std::vector<UserMedication> activeMedications(bool ascending);
  // The number of the medication's reminder times the paired watch delivers (switched on).
  int64_t enabledReminderTimeCount(const UserMedication& medication);

  // --- Synchronisation.
  // Upload dictionaries of the records waiting for upload, in database order (all when limit <
  // 0); each record handed out is remembered with its change time.
  platform::Array medicationReadingsForUpload(int64_t limit);
  platform::Array userMedicationsForUpload(int64_t limit);
  // An accepted upload of intakes: each one named by "readingId" is deleted here (the answer
  // brings the cloud's copy), unless it changed since it was handed out.
  void deleteUploadedReadings(const platform::Array& results);
  // An accepted upload of medications: the schedule the answer names ("medicineId" and
  // "startDate") counts as synchronised, unless it changed since it was handed out.
  void markMedicationsSynced(const platform::Array& results);
  // Downloaded intakes: when the selected day is today, the day's intakes of the medications
  // named are cleared first; then each is stored as synchronised. False when the intakes could
  // not be written.
  bool saveDownloadedReadings(const platform::Array& records);
  // Stores downloaded intakes as synchronised, clearing nothing; false when they could not be
  // written.
  bool storeDownloadedReadings(const platform::Array& records);
  // Asks the synchronisation to upload the medication details (set by the synchronisation).
  std::function<void()> requestMedicationDetailsSync;

  // --- Reminders.
  // Removes every pending request whose identifier holds "reminder", then schedules those of
  // the active medications. A medication just saved (`saved`, not stored until the cloud's
  // answer comes back through the synchronisation) takes the place of the stored one of its id,
  // and is left out when it is not active.
  void checkPendingReminders(std::optional<UserMedication> saved = std::nullopt);
  void scheduleRemindersForActiveMedications(
      bool schedule,
      const std::optional<UserMedication>& saved = std::nullopt);
  // checkPendingReminders with a schedule just saved by an editor: its id, start and end (ms, 0
  // none), weekdays and reminder times (with their watch flags).
  void checkPendingReminders(const std::string& id,
                             int64_t startDate,
                             int64_t endDate,
                             const std::vector<ReminderDay>& days,
                             const std::vector<ReminderTime>& times);
  // Each reminder time of a medication without an end date on its repeating request, except a
  // time whose dose of today was already taken before it: that one rings once on each of its
  // next days from tomorrow on instead (followingReminderCount of them). A medication with an
  // end date rings once on each of its days from now to the end. The one-off rings of all the
  // medications are filed soonest first, within the centre's room for pending requests.
  void scheduleReminders(const std::vector<UserMedication>& medications);
  // The hour and minute of the medication's reminder times whose dose of today was taken before
  // the time (its ring of today is withdrawn).
  std::set<std::pair<int, int>> timesTakenEarlyToday(const UserMedication& medication,
                                                     platform::Date now);
  // Downloaded reminders of type "medication" become one medication: the first one's fields,
  // the distinct first times of all, and every weekday any of them is on. Stored, uploaded and
  // the reminders rebuilt. An empty list changes nothing. False when the medication could not be
  // written.
  bool mergeDownloadedMedicationReminders(const platform::Array& reminders);

  // --- Medicine list.
  // A copy of the loaded list (empty until the first load finishes).
  platform::Array medicineList() const;
  // Loads the downloaded file of the stored version, else the bundled one, in the background;
  // the list is replaced on the main queue.
  void loadMedicineList();
  // Downloads the offered version unless it is the stored one or already on its way. Versions
  // are file names: only [A-Za-z0-9._-] is accepted.
  void downloadMedicineListIfNeeded(const std::string& version);
  std::optional<std::string> storedMedicineFileVersion() const;
  std::optional<std::string> medicineFileURL(const std::string& version) const;
  // The file of the stored version, when it exists.
  std::optional<std::string> downloadedMedicineFileURL() const;
  std::optional<std::string> appBundleMedicineFileURL() const;
  void readMedicineFile(const std::optional<std::string>& path);
  void parseMedicineFile(const std::string& path);
  void downloadMedicineFile(const std::optional<std::string>& address, const std::string& version);
  void storeMedicineFile(const std::optional<platform::Data>& bytes, const std::string& version);
  void deleteMedicineFile(const std::optional<std::string>& version);
  std::optional<std::string> downloadingMedicineFileVersion() const;

  // The day the medication screens work on.
  platform::Date selectedDate;

  // Tests: back to a new manager's state.
  void resetForTesting();

 private:
  MedicationManager();
  std::string medicineListName() const;
  // The one-off rings of the medication at hour:minute on its days from today (from tomorrow
  // when asked) up to its end date, or the next followingReminderCount days without one.
  static void appendOneTimeRings(const UserMedication& medication,
                                 int hour,
                                 int minute,
                                 bool fromTomorrow,
                                 platform::Date now,
                                 std::vector<WQNotifications::OneTimeRing>& rings);

  mutable std::mutex mutex_;
  platform::Array medicineList_;
  std::optional<std::string> downloadingMedicineFileVersion_;
};

}  // namespace vantaline
