#include "medication/history/DayMedicationHistoryViewModel.h"

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "base/TimeZoneOffset.h"
#include "data/Record.h"
#include "data/UploadFields.h"
#include "logging/LogManager.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "medication/MyDayViewModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "ui/HistoryDates.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace dayhistory {

std::string textOr(const platform::Dictionary& values, const char* key, std::string fallback) {
  const std::string* text = values.get(key).asString();
  return text ? *text : fallback;
}

std::string zoneOffsetText() {
  return std::to_string(platform::TimeZone::current().secondsFromGMT(platform::Clock::now()));
}

// The phone's offset at the moment when daylight saving then differs from now, else its present
// one.
std::string offsetText(platform::Date moment) {
  if (auto adjusted = timeZoneOffset(milliseconds(moment)))
    return std::to_string(*adjusted);
  return zoneOffsetText();
}

}  // namespace dayhistory

DayMedicationHistoryCellViewModel::DayMedicationHistoryCellViewModel()
    : updatedTimestamp(currentTimeMilliseconds()), timeZone(dayhistory::zoneOffsetText()) {}

DayMedicationHistoryCellViewModel::DayMedicationHistoryCellViewModel(
    const platform::Dictionary& dose)
    : DayMedicationHistoryCellViewModel() {
  medicationID = dayhistory::textOr(dose, "id", medicationID);
  medicineName = dayhistory::textOr(dose, "medicineName", medicineName);
  status = dayhistory::textOr(dose, "status", status);
  timeZone = dayhistory::textOr(dose, "timeZone", timeZone);
  const platform::Value consumed = dose.get("consumedTime");
  if (consumed.isInteger())
    consumedTime = consumed.longLongValue();
}

int DayMedicationHistoryCellViewModel::offsetSeconds(const std::string& timeZone) {
  constexpr int64_t kLimit = 18 * 3600;
  const int64_t seconds = Record::integerFromText(timeZone);
  return seconds < -kLimit || seconds > kLimit ? 0 : static_cast<int>(seconds);
}

std::string DayMedicationHistoryCellViewModel::consumedTimeText() const {
  const platform::Date at(static_cast<double>(consumedTime / 1000));
  return convertTimeString(timeString(at, offsetSeconds(timeZone)),
                           UserProfileManager::is24HourTime(), appLocalizedLanguage());
}

DayMedicationHistoryViewModel::DayMedicationHistoryViewModel()
    : selectedDate(platform::Clock::now()) {}

void DayMedicationHistoryViewModel::loadMedications(bool fromServer, Completion completion) {
  auto fill = [this](const std::optional<std::string>& error, const Completion& done) {
    medicationList.clear();
    auto& manager = MedicationManager::shared();
    const auto [from, to] = MedicationManager::dayBounds(selectedDate);
    if (auto scheduled = manager.scheduledMedications(selectedDate, true, true))
      for (const UserMedication& medication : *scheduled)
        for (const platform::Value& dose : manager.dayIntakeEntries(from, to, medication))
          medicationList.push_back(dose);
    if (done)
      done(error);
  };
  if (!fromServer) {
    fill(std::nullopt, completion);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  MedicationCloudServices::shared()->downloadMedicationReadings(
      [alive, fill, completion](const platform::Dictionary& answer) {
        auto error = MedicationCloudServices::shared()->localizedErrorMessage(answer);
        platform::DispatchQueue::main()->async([alive, fill, completion, error] {
          if (!alive.expired())
            fill(error, completion);
        });
      });
}

std::optional<MedicationReading> DayMedicationHistoryViewModel::selectedReading() const {
  const std::string readingId = dayhistory::textOr(selectedMedicine, "readingId", "");
  if (readingId.empty())
    return std::nullopt;
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  return MedicationReading::reading(readingId, **database);
}

platform::Dictionary DayMedicationHistoryViewModel::intakeRecord(MedicationReadingStatus status,
                                                                 platform::Date time) const {
  using platform::Value;
  const platform::Calendar calendar = platform::Calendar::current();
  const int hour = calendar.component(platform::Calendar::Component::hour, time);
  const int minute = calendar.component(platform::Calendar::Component::minute, time);
  const int64_t dayStart = MedicationManager::dayBounds(selectedDate).first;
  std::optional<int64_t> at;
  if (auto moment = calendar.dateBySettingHour(hour, minute, 0, calendar.startOfDay(selectedDate)))
    at = milliseconds(*moment);
  // The offset in force at the intake's moment: a dose taken after the change to summer time on
  // that very day carries the summer offset.
  const std::string offset =
      dayhistory::offsetText(at ? platform::Date(static_cast<double>(*at) / 1000) : selectedDate);
  const std::optional<MedicationReading> stored = selectedReading();
  UploadDictionaryBuilder out(11);
  auto addIntakeTime = [&out, &at](const char* key) {
    if (at)
      out.add(key, Value(*at));
  };
  if (stored) {
    const bool marks = status != MedicationReadingStatus::unconsumed;
    out.add("readingId", Value(stored->readingId()));
    out.add("transferTime", Value(marks ? int64_t{0} : stored->transferTime()));
    out.add("createdDate", Value(stored->createdDate()));
    out.add("medicineId", Value(stored->medicationId()));
    out.add("originalConsumedTime", Value(stored->originalConsumedTime()));
    out.add("timeZone", Value(offset));
    if (marks)
      addIntakeTime("consumedTime");
    else
      out.add("consumedTime", Value(stored->consumedTime()));
  } else {
    const std::string medicationId = dayhistory::textOr(selectedMedicine, "id", "");
    out.add("medicineId", Value(medicationId));
    addIntakeTime("consumedTime");
    out.add("createdDate", Value(currentTimeMilliseconds()));
    // Two doses skipped on the day, or taken at one minute, are two intakes.
    if (status == MedicationReadingStatus::skipped)
      out.add("originalConsumedTime",
              Value(MedicationManager::freeIntakeStart(medicationId, dayStart)));
    else if (at)
      out.add("originalConsumedTime", Value(MedicationManager::freeIntakeStart(medicationId, *at)));
    out.add("timeZone", Value(offset));
    const Value index = selectedMedicine.get("freqIndex");
    if (index.isInteger() && index.longLongValue() >= 0)
      out.add("freqIndex", Value(index.longLongValue()));
  }
  out.add("status", Value(std::string(rawValue(status))));
  out.add("platform", Value("ios"));
  addPhoneFields(out);
  return out.take();
}

void DayMedicationHistoryViewModel::updateIntake(MedicationReadingStatus status,
                                                 platform::Date time,
                                                 Answer answer) {
  const platform::Array records{platform::Value(intakeRecord(status, time))};
  const bool today = MedicationManager::dayBounds(selectedDate).first ==
                     MedicationManager::dayBounds(platform::Clock::now()).first;
  const platform::Dictionary dose = selectedMedicine;
  const MedicationReadingStatus asked = selectedMedicineStatus;
  MedicationCloudServices::shared()->postMedicationReadings(
      records, [status, today, dose, asked, answer](const platform::Dictionary& response) {
        const platform::Value success = response.get("success");
        if (status == MedicationReadingStatus::unconsumed && today && success.isBool() &&
            success.boolValue())
          MyDayViewModel::rescheduleReminder(dose);
        if (answer)
          answer(response, asked);
      });
}

}  // namespace vantaline
