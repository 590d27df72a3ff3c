#include "ecg/EKGViewModel.h"

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "ecg/EKGDevice.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Date.h"
#include "ui/DateHelpers.h"
#include "ui/HistoryDates.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace ekgviewmodel {

constexpr const char* kDuetraModel = "RQ-4410T_E3";

std::string dateAndTime(int64_t milliseconds, int secondsFromGMT) {
  const platform::Date date(static_cast<double>(milliseconds / 1000));
  const std::string language = appLocalizedLanguage();
  const std::string time = convertTimeString(timeString(date, secondsFromGMT),
                                             UserProfileManager::is24HourTime(), language);
  const std::string day = reformatDateString(formatDate(date, secondsFromGMT, language, false),
                                             language, false, false, false, false);
  return day + ", " + time;
}

}  // namespace ekgviewmodel

void EKGViewModel::loadLatestReadings(bool forDuetraDevice) {
  if (!database_) {
    auto opened = platform::db::Database::open();
    if (opened)
      database_ = *opened;
  }
  if (!database_) {
    latestEKGReading.reset();
    if (forDuetraDevice)
      bpLatestReading.reset();
    return;
  }
  latestEKGReading = EKGRecord::latestRecord(forDuetraDevice, *database_);
  if (forDuetraDevice)
    bpLatestReading = BloodPressure::fetchLatestDuetraReading(*database_);
}

void EKGViewModel::loadTodayLatestReading() {
  latestEKGReadingForCurrentDate.reset();
  if (!database_) {
    auto opened = platform::db::Database::open();
    if (!opened)
      return;
    database_ = *opened;
  }
  const platform::Date now = platform::Clock::now();
  auto today = EKGRecord::records(milliseconds(startOfDay(now)), milliseconds(endOfDay(now)), false,
                                  *database_);
  if (today && !today->empty())
    latestEKGReadingForCurrentDate = today->front();
}

bool EKGViewModel::isLatestEKGLinkedToLatestBP() const {
  if (!latestEKGReading || !bpLatestReading)
    return false;
  const auto ekgID = bpLatestReading->ekgID();
  return ekgID && !ekgID->empty() && *ekgID == latestEKGReading->uuid();
}

bool EKGViewModel::isLatestBPNewerThanLatestEKG() const {
  if (!bpLatestReading || bpLatestReading->deviceModel() == ekgviewmodel::kDuetraModel)
    return false;
  return !latestEKGReading || latestEKGReading->measurementDate() < bpLatestReading->startDate();
}

std::string EKGViewModel::ekgDateTimeText(const std::optional<EKGRecord>& record) {
  return ekgviewmodel::dateAndTime(record ? record->measurementDate() : 0, 0);
}

std::string EKGViewModel::dateTimeText(const BloodPressure& reading) {
  const int64_t offset = BloodPressure::localDate(0, reading.timeZone()) / 1000;
  return ekgviewmodel::dateAndTime(reading.startDate(), static_cast<int>(offset));
}

}  // namespace vantaline
