#include "medication/history/DayMedicationHistoryViewModel.h"

#include "base/Milliseconds.h"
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

namespace vantaline {

namespace dayhistory {

std::string textOr(const platform::Dictionary& values, const char* key, std::string fallback) {
  const std::string* text = values.get(key).asString();
  return text ? *text : fallback;
}

std::string zoneOffsetText() {
  return std::to_string(platform::TimeZone::current().secondsFromGMT(platform::Clock::now()));
}

}  // namespace dayhistory

DayMedicationHistoryCellViewModel::DayMedicationHistoryCellViewModel(
    const platform::Dictionary& dose)
    : medicationID(dayhistory::textOr(dose, "id", "")),
      medicineName(dayhistory::textOr(dose, "medicineName", "")),
      status(dayhistory::textOr(dose, "status", "unconsumed")),
      timeZone(dayhistory::textOr(dose, "timeZone", "")) {
  const platform::Value consumed = dose.get("consumedTime");
  if (consumed.isInteger())
    consumedTime = consumed.longLongValue();
}

DayMedicationHistoryViewModel::DayMedicationHistoryViewModel()
    : selectedDate(platform::Clock::now()) {}

void DayMedicationHistoryViewModel::loadDayMedications(bool fetchFromCloud, Completion completion) {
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
  if (!fetchFromCloud) {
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

platform::Dictionary DayMedicationHistoryViewModel::intakeRecord(MedicationReadingStatus status,
                                                                 platform::Date time) const {
  using platform::Value;
  const platform::Calendar calendar = platform::Calendar::current();
  const int hour = calendar.component(platform::Calendar::Component::hour, time);
  const int minute = calendar.component(platform::Calendar::Component::minute, time);
  const platform::Date day = calendar.startOfDay(selectedDate);
  const int64_t at = milliseconds(calendar.dateBySettingHour(hour, minute, 0, day).value_or(day));
  std::optional<MedicationReading> stored;
  const std::string readingId = dayhistory::textOr(selectedMedicine, "readingId", "");
  if (!readingId.empty())
    if (auto database = platform::db::Database::open())
      stored = MedicationReading::reading(readingId, **database);
  UploadDictionaryBuilder out(11);
  if (stored) {
    const bool marks = status != MedicationReadingStatus::unconsumed;
    out.add("readingId", Value(stored->readingId()));
    out.add("transferTime", Value(marks ? int64_t{0} : stored->transferTime()));
    out.add("createdDate", Value(stored->createdDate()));
    out.add("medicineId", Value(stored->medicationId()));
    out.add("originalConsumedTime", Value(stored->originalConsumedTime()));
    out.add("timeZone", Value(dayhistory::zoneOffsetText()));
    out.add("consumedTime", Value(marks ? at : stored->consumedTime()));
  } else {
    out.add("medicineId", Value(dayhistory::textOr(selectedMedicine, "id", "")));
    out.add("consumedTime", Value(at));
    out.add("createdDate", Value(currentTimeMilliseconds()));
    out.add("originalConsumedTime", Value(at));
    out.add("timeZone", Value(dayhistory::zoneOffsetText()));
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
