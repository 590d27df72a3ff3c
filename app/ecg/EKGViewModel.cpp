#include "ecg/EKGViewModel.h"

#include <cctype>
#include <cmath>

#include "RitmovaKitLite.h"
#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace vantaline {

namespace ekgviewmodel {

constexpr const char* kDuetraModel = "RQ-4410T_E3";

std::string dateAndTime(int64_t milliseconds, int secondsFromGMT) {
  return dateAndTimeText(platform::Date(static_cast<double>(milliseconds / 1000)), secondsFromGMT);
}

// Styles the first occurrence of `part` in the text, ignoring ASCII case; nothing when absent.
void styleFirst(platform::graphics::AttributedString& text,
                const std::string& part,
                const platform::graphics::TextAttributes& attributes) {
  if (part.empty())
    return;
  const std::string whole = text.string();
  auto lower = [](unsigned char c) { return std::tolower(c); };
  auto found = std::search(whole.begin(), whole.end(), part.begin(), part.end(),
                           [&](char a, char b) { return lower(a) == lower(b); });
  if (found != whole.end())
    text.setAttributes(static_cast<size_t>(found - whole.begin()), part.size(), attributes);
}

std::shared_ptr<platform::db::Database> open() {
  auto opened = platform::db::Database::open();
  if (!opened) {
    platform::Log::write(
        platform::LogLevel::Error, "EKGViewModel",
        "The database could not be opened: " + opened.error().localizedDescription());
    return nullptr;
  }
  return *opened;
}

}  // namespace ekgviewmodel

void EKGViewModel::loadLatestReadings(bool forDuetraDevice) {
  if (!database_)
    database_ = ekgviewmodel::open();
  if (!database_) {
    latestEKGReading.reset();
    if (forDuetraDevice)
      bpLatestReading.reset();
    return;
  }
  latestEKGReading = EKGRecord::latestRecord(forDuetraDevice, *database_);
  if (latestEKGReading)
    EKGDataManager::shared().prepareEKGFiles(*latestEKGReading);
  if (forDuetraDevice)
    bpLatestReading = BloodPressure::fetchLatestDuetraReading(*database_);
}

void EKGViewModel::loadLatestEKGReadingForCurrentDate() {
  latestEKGReadingForCurrentDate.reset();
  if (!database_)
    database_ = ekgviewmodel::open();
  if (!database_)
    return;
  const platform::Date now = platform::Clock::now();
  auto today = EKGRecord::records(milliseconds(startOfDay(now)), milliseconds(endOfDay(now)), false,
                                  *database_);
  if (today && !today->empty()) {
    latestEKGReadingForCurrentDate = today->front();
    EKGDataManager::shared().prepareEKGFiles(*latestEKGReadingForCurrentDate);
  }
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
  if (!record)
    return ekgviewmodel::dateAndTime(0, 0);
  return ekgviewmodel::dateAndTime(record->measurementDate(),
                                   static_cast<int>(integerValue(record->timeZone())));
}

std::string EKGViewModel::dateTimeText(const BloodPressure& reading) {
  const int64_t offset = BloodPressure::localDate(0, reading.timeZone()) / 1000;
  return ekgviewmodel::dateAndTime(reading.startDate(), static_cast<int>(offset));
}

platform::graphics::AttributedString EKGViewModel::determinationText(
    const EKGRecord& record) const {
  std::string title;
  std::optional<platform::graphics::Color> color;
  if (auto kit = EKGConnectivityManager::shared().kitRecord(record)) {
    if (auto evaluation = kit->evaluationResult()) {
      title = capitalizedWords(evaluation->algorithmResultTitle());
      color = evaluation->algorithmResultColor();
    }
  }
  const std::string label = localized("def_ekg") + colonString;
  platform::graphics::AttributedString text(label + " " + title);
  ekgviewmodel::styleFirst(text, label,
                           {fontNamed("Lato-Bold", 13), platform::graphics::Color::black()});
  if (color)
    ekgviewmodel::styleFirst(text, title, {fontNamed("Lato-Bold", 13), *color});
  return text;
}

platform::graphics::AttributedString EKGViewModel::averageHeartRateText(
    const EKGEvaluation& evaluation,
    const std::string& valueColorHex) {
  const double rate = evaluation.averageHeartRate();
  const long rounded = std::isfinite(rate) ? std::lround(rate) : 0;
  const std::string digits = std::to_string(rounded);
  const bool hidden =
      !std::isfinite(rate) || rounded < 1 || EKGDataManager::isTooShortOrUnreadable(evaluation);
  const std::string unit = localized("def_bpm_title");
  platform::graphics::AttributedString text((hidden ? std::string("---") : digits) + " " + unit);
  if (!hidden)
    ekgviewmodel::styleFirst(text, digits,
                             {fontNamed("Lato-Regular", 26), colorFromHexString(valueColorHex, 1)});
  ekgviewmodel::styleFirst(text, unit,
                           {fontNamed("Lato-Regular", 11), platform::graphics::Color::black()});
  return text;
}

void EKGViewModel::getNextTutorialOverlay(TutorialFetchType fetchType, bool isDismissed) {
  if (bloodPressureEKGTutorialOverlays && !bloodPressureEKGTutorialOverlays->empty()) {
    const std::string name = bloodPressureEKGTutorialOverlays->back().name;
    popNextTutorialOverlay(bloodPressureEKGTutorialOverlays, tutorialOverlayObserver);
    if (fetchType == TutorialFetchType::data && isDismissed)
      platform::UserDefaults::standard()->setBool(true, name);
    return;
  }
  tutorialOverlayObserver.publish(std::nullopt);
  platform::DispatchQueue::main()->async(
      [] { platform::NotificationCenter::defaultCenter().post(notificationname::overlayEnded()); });
}

}  // namespace vantaline
