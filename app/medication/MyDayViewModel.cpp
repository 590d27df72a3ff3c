/*
 * Builds today's dose list and turns a tapped state into the intake record posted to the cloud.
 * fetchData fixes the day's bounds and, at once or after a download, has loadDay rebuild
 * medicineList from the scheduled medications. For a state change, updateIntake posts what
 * intakeRecord makes of selectedMedicine, so that member must be set before the call; the dose
 * passed in is merely handed back with the answer. Reminders are refiled as a whole through
 * MedicationManager, from loadDay and from rescheduleReminder.
 */
#include "medication/MyDayViewModel.h"

#include "analytics/WQNotifications.h"
#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "data/UploadFields.h"
#include "logging/LogManager.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "medication/MyDayView.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "screen/BaseViewController.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace myday {

using platform::Dictionary;
using platform::Value;

// The offset is in seconds and is the one in force now, daylight saving included: two hours ahead
// of GMT gives "7200", five behind "-18000".
std::string zoneOffsetText() {
  return std::to_string(platform::TimeZone::current().secondsFromGMT(platform::Clock::now()));
}

// An absent key and a value that is not a string both give empty text, so callers need to test for
// emptiness alone.
std::string textOf(const Dictionary& values, const char* key) {
  const std::string* text = values.get(key).asString();
  return text ? *text : std::string();
}

// Also false when there is no top controller, since casting a null pointer gives null.
bool topScreenIsBase() {
  return std::dynamic_pointer_cast<BaseViewController>(
             topViewController(keyWindowRootViewController())) != nullptr;
}

}  // namespace myday

MyDayViewModel::MyDayViewModel() {
  fetchData(false);
}

void MyDayViewModel::fetchData(bool fromServer, FetchCompletion completion) {
  // The bounds are fixed here and captured below, so the period loaded is the one downloaded even
  // when the answer arrives after midnight.
  const auto [from, to] = MedicationManager::dayBounds(platform::Clock::now());
  if (!fromServer) {
    loadDay(from, to);
    if (completion)
      completion(std::nullopt);
    return;
  }
  // The download's period is inclusive: it ends at today's last millisecond.
  MedicationCloudServices::shared()->downloadProcessedMedicationReadings(
      from, to - 1,
      [this, alive = std::weak_ptr<bool>(alive_), from = from, to = to,
       completion = std::move(completion)](const platform::Dictionary& answer) {
        // The callback holds a bare this, so the weak flag is tested before any member is touched.
        // When the model is gone, the completion is not run either.
        if (alive.expired())
          return;
        if (myday::topScreenIsBase())
          if (auto text = MedicationCloudServices::shared()->localizedErrorMessage(answer)) {
            if (completion)
              completion(text);
            return;
          }
        // The flag is tested a second time inside the block, because the model can go away while
        // the block waits its turn on the main queue.
        platform::DispatchQueue::main()->async([this, alive, from, to] {
          if (!alive.expired())
            loadDay(from, to);
        });
        if (completion)
          completion(std::nullopt);
      });
}

void MyDayViewModel::loadDay(int64_t from, int64_t to) {
  medicineList.clear();
  auto& manager = MedicationManager::shared();
  const auto scheduled = manager.scheduledMedications(platform::Clock::now(), false, false);
  if (!scheduled)
    return;  // the database did not open (logged): an empty day
  for (const UserMedication& medication : *scheduled)
    for (const platform::Value& dose : manager.dayIntakeEntries(from, to, medication))
      medicineList.push_back(dose);
  // Gathers the taken doses from the finished list; entries that are not dictionaries are passed
  // over. The reminders are then refiled only if one of these doses is still to come, so other
  // loads leave them alone.
  platform::Array taken;
  for (const platform::Value& dose : medicineList)
    if (const platform::Dictionary* values = dose.asDictionary())
      if (isConsumedDoseWithReminder(*values))
        taken.push_back(dose);
  // A dose taken before its time withdraws that time's ring of today: the reminders are filed
  // afresh, the filing leaving out the rings of the doses already taken.
  if (!MedicationManager::upcomingEntries(taken).empty())
    manager.checkPendingReminders();
}

std::optional<std::string> MyDayViewModel::dayTitle() const {
  if (medicineList.empty())
    return std::nullopt;
  const std::string language = appLocalizedLanguage();
  const platform::Date start = platform::Calendar::current().startOfDay(platform::Clock::now());
  // The offset is the one at midnight, not the present one. On a day when the clocks go back from
  // 7200 to 3600, the later offset would put midnight at 23:00 and show the day before.
  const std::string date = reformatDateString(
      formatDate(start, platform::TimeZone::current().secondsFromGMT(start), language, false),
      language, false, false, false, false);
  return localized("medication_my_day_label") + " - " + date;
}

std::optional<MedicationReading> MyDayViewModel::selectedReading() const {
  // A dose that is only planned carries no readingId, so it gives none without opening the
  // database.
  const std::string readingId = myday::textOf(selectedMedicine, "readingId");
  if (readingId.empty())
    return std::nullopt;
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Medication: the selected intake was not read");
    return std::nullopt;
  }
  return MedicationReading::reading(readingId, **database);
}

platform::Dictionary MyDayViewModel::intakeRecord(MedicationReadingStatus status) const {
  using platform::Value;
  const int64_t now = currentTimeMilliseconds();
  // Taking or skipping stamps the present time and sets transferTime to 0; another status keeps
  // both stored values. A dose taken at 08:05 and undone at 09:00 is sent with 08:05, and skipped
  // at 09:10 it is sent with 09:10.
  const bool marks =
      status == MedicationReadingStatus::consumed || status == MedicationReadingStatus::skipped;
  UploadDictionaryBuilder out(11);
  if (auto reading = selectedReading()) {
    out.add("readingId", Value(reading->readingId()));
    out.add("transferTime", Value(marks ? int64_t{0} : reading->transferTime()));
    out.add("createdDate", Value(reading->createdDate()));
    out.add("medicineId", Value(reading->medicationId()));
    out.add("originalConsumedTime", Value(reading->originalConsumedTime()));
    out.add("timeZone", Value(myday::zoneOffsetText()));
    out.add("consumedTime", Value(marks ? now : reading->consumedTime()));
    out.add("status", Value(std::string(rawValue(status))));
  } else {
    // For a dose without a stored intake, the search for a free start begins at midnight for a
    // skip and at the present moment otherwise. No readingId is sent in this case.
    const int64_t todayStart = MedicationManager::dayBounds(platform::Clock::now()).first;
    const std::string medicationId = myday::textOf(selectedMedicine, "id");
    out.add("medicineId", Value(medicationId));
    out.add("consumedTime", Value(now));
    out.add("createdDate", Value(now));
    // A second dose skipped today is an intake of its own, not the first one's again.
    out.add("originalConsumedTime",
            Value(MedicationManager::freeIntakeStart(
                medicationId, status == MedicationReadingStatus::skipped ? todayStart : now)));
    out.add("timeZone", Value(myday::zoneOffsetText()));
    out.add("status", Value(std::string(rawValue(status))));
    // Index 0 is a valid dose of the day and is sent; a missing, non-integer or negative index is
    // left out.
    const Value index = selectedMedicine.get("freqIndex");
    if (index.isInteger() && index.longLongValue() >= 0)
      out.add("freqIndex", Value(index.longLongValue()));
  }
  out.add("platform", Value("ios"));
  addPhoneFields(out);
  return out.take();
}

// The view is held weakly, so a pending request does not keep a closed page alive; the record is
// still posted, and its answer is then dropped here.
void MyDayViewModel::updateIntake(MedicationReadingStatus status,
                                  const std::weak_ptr<MyDayView>& view,
                                  const platform::Dictionary& dose) {
  updateIntake(status, dose,
               [view](MedicationReadingStatus status, const platform::Dictionary& dose,
                      const platform::Dictionary& answer) {
                 if (auto shown = view.lock())
                   shown->finishIntakeUpdate(status, dose, answer);
               });
}

void MyDayViewModel::updateIntake(MedicationReadingStatus status,
                                  const platform::Dictionary& dose,
                                  IntakeAnswer answer) {
  // The record is built before the request starts, so a later change of selectedMedicine cannot
  // alter it. The callback holds copies and no pointer to the model, so it does not depend on the
  // model's lifetime.
  const platform::Array records{platform::Value(intakeRecord(status))};
  MedicationCloudServices::shared()->postMedicationReadings(
      records, [status, dose, answer = std::move(answer)](const platform::Dictionary& response) {
        if (answer)
          answer(status, dose, response);
      });
}

void MyDayViewModel::rescheduleReminder(const platform::Dictionary& dose) {
  auto time = dose.get("reminderTime").objectAs<ReminderTime>();
  if (!time || !dose.get("id").asString())
    return;
  // A time equal to now counts as past: a 20:00 dose undone at 19:30 is filed again, at 20:00
  // sharp it is not.
  if (currentTimeMilliseconds() >= MedicationManager::todayAt(*time))
    return;
  // The undone intake is stored: filed afresh, the reminders ring today's time again, as the
  // scheduler files them, within the medication's dates and the centre's room, and leave a time
  // the paired watch delivers to the watch.
  MedicationManager::shared().checkPendingReminders();
}

// A dose can lack a reminder in two ways, as an empty string or as an absent value, and both must
// be ruled out before the status counts.
bool MyDayViewModel::isConsumedDoseWithReminder(const platform::Dictionary& dose) {
  const platform::Value reminder = dose.get("reminderTime");
  if (const std::string* text = reminder.asString(); text && text->empty())
    return false;
  if (reminder.isAbsent())
    return false;
  return myday::textOf(dose, "status") == "consumed";
}

}  // namespace vantaline
