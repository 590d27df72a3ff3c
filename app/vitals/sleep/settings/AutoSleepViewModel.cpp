/*
 * Carries the sleep hours between the stored watch record and the values the screen edits. load()
 * fixes the clock mode once and converts both stored hours with it. storedHour() and save()
 * convert back using that same twelveHourMode, so the hours return in the clock they were shown
 * in. A successful save() raises isUpdated, the flag that syncIfUpdated() waits for.
 */
#include "vitals/sleep/settings/AutoSleepViewModel.h"

#include "base/TimeFormat.h"
#include "history/HistoryNotesServices.h"
#include "platform/foundation/Log.h"
#include "screen/BaseViewController.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace autosleepmodel {

// A record that only converts hours in the given clock.
UserWatchSettings clock(bool twelveHour) {
  UserWatchSettings converter;
  converter.setIs24Hour(!twelveHour);
  return converter;
}

}  // namespace autosleepmodel

bool AutoSleepViewModel::isTwelveHourMode() {
  const auto answer = UserProfileManager::is24HourTime();
  return answer ? !*answer : is12HourTimeFormat();
}

std::shared_ptr<AutoSleepViewModel> AutoSleepViewModel::load() {
  auto model = std::make_shared<AutoSleepViewModel>();
  model->twelveHourMode = isTwelveHourMode();
  const auto converter = autosleepmodel::clock(model->twelveHourMode);
  // These defaults are 24-hour values because they pass through the same conversion as stored
  // hours: in 12-hour mode 21 is shown as 9 with the PM meridian.
  int64_t start = 21, stop = 7;
  if (auto stored = UserWatchSettings::find(UserProfileManager::currentUserEmail())) {
    start = stored->sleepStartTime();
    stop = stored->sleepStopTime();
    model->autoSleepStatus = stored->isAutoSleep();
  }
  model->sleepStartTime = converter.displayHour(start);
  model->sleepEndTime = converter.displayHour(stop);
  model->startTimeMeridian = converter.meridian(start);
  model->stopTimeMeridian = converter.meridian(stop);
  return model;
}

int64_t AutoSleepViewModel::storedHour(int64_t hour, bool isAM) const {
  return autosleepmodel::clock(twelveHourMode).watchHour(hour, isAM);
}

bool AutoSleepViewModel::save() {
  const std::string email = UserProfileManager::currentUserEmail();
  // Starting from the stored record keeps its other settings; only the two hours and the switch
  // are overwritten.
  UserWatchSettings record = UserWatchSettings::find(email).value_or(UserWatchSettings());
  record.setSleepStartTime(storedHour(sleepStartTime, startTimeMeridian.isAM));
  record.setSleepStopTime(storedHour(sleepEndTime, stopTimeMeridian.isAM));
  record.setIsAutoSleep(autoSleepStatus);
  if (!UserProfileManager::saveUserWatchSettings(std::move(record))) {
    platform::Log::write(platform::LogLevel::Error, "AutoSleepViewModel",
                         "the automatic sleep settings could not be stored");
    return false;
  }
  isUpdated = true;
  return true;
}

void AutoSleepViewModel::syncIfUpdated() {
  if (!isUpdated)
    return;
  // Without services the profile sync is skipped, but the watch transfer still starts.
  if (auto services = HistoryNotesServices::shared())
    services->syncProfile();
  BaseViewController::startWatchDataTransfer();
}

}  // namespace vantaline
