/*
 * Turns the stored morning and evening windows into dates, checks and saves edited ones, and works
 * out which measurement day a moment falls in. A four-row table, indexed by the enum, supplies raw
 * names and fallback times, and loops over it drive loading, collecting and checking alike.
 * Collecting builds a record from the chosen dates, and the check judges a record by itself,
 * without an instance. Saving stores the record, posts the reload notifications and may then start
 * the installed profile upload. Saving does not run the check, so a caller that wants ordered
 * windows has to run it first.
 */
#include "vitals/bloodpressure/dashboard/MorningEveningViewModel.h"

#include <array>
#include <utility>

#include "base/NotificationExtensions.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NotificationCenter.h"
#include "screen/BaseViewController.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

// One minute less than the 1440 of a day. A morning start at 03:00 (180) allows an evening end up
// to 02:59 of the next day (1440 + 179 = 1619), as 1619 - 180 = 1439.
constexpr int kMaximumSpanMinutes = 1439;

struct TypeInfo {
  MorningEveningType type;
  const char* raw;
  HourMinute fallback;
};

// Without a stored choice the pop-up offers the windows that then apply to the readings and
// the dashboard's averages: the morning from midnight to 11:59, the evening from noon to 23:59.
constexpr std::array<TypeInfo, 4> kTypes{{
    {MorningEveningType::morningStartTime, "morningStartTime", {0, 0}},
    {MorningEveningType::morningEndTime, "morningEndTime", {11, 59}},
    {MorningEveningType::eveningStartTime, "eveningStartTime", {12, 0}},
    {MorningEveningType::eveningEndTime, "eveningEndTime", {23, 59}},
}};

// The enum value is the index, with no range check, so the rows must stay in the order in which
// the enumerators are declared.
const TypeInfo& info(MorningEveningType type) {
  return kTypes[static_cast<size_t>(type)];
}

HourMinute storedTime(const UserTimePref& p, MorningEveningType type) {
  switch (type) {
    case MorningEveningType::morningStartTime:
      return {static_cast<int>(p.morningStartHours()), static_cast<int>(p.morningStartMinutes())};
    case MorningEveningType::morningEndTime:
      return {static_cast<int>(p.morningEndHours()), static_cast<int>(p.morningEndMinutes())};
    case MorningEveningType::eveningStartTime:
      return {static_cast<int>(p.eveningStartHours()), static_cast<int>(p.eveningStartMinutes())};
    case MorningEveningType::eveningEndTime:
      return {static_cast<int>(p.eveningEndHours()), static_cast<int>(p.eveningEndMinutes())};
  }
  return {};
}

void setStoredTime(UserTimePref& p, MorningEveningType type, HourMinute time) {
  switch (type) {
    case MorningEveningType::morningStartTime:
      p.setMorningStartHours(time.hour);
      p.setMorningStartMinutes(time.minute);
      break;
    case MorningEveningType::morningEndTime:
      p.setMorningEndHours(time.hour);
      p.setMorningEndMinutes(time.minute);
      break;
    case MorningEveningType::eveningStartTime:
      p.setEveningStartHours(time.hour);
      p.setEveningStartMinutes(time.minute);
      break;
    case MorningEveningType::eveningEndTime:
      p.setEveningEndHours(time.hour);
      p.setEveningEndMinutes(time.minute);
      break;
  }
}

}  // namespace

namespace morningevening {
// A function-local static is built on first use, so an upload can be installed during static
// initialisation, whatever the order of the other statics.
MorningEveningViewModel::ProfileUpload& profileUpload() {
  static MorningEveningViewModel::ProfileUpload installed;
  return installed;
}
}  // namespace morningevening

std::string rawValue(MorningEveningType type) {
  return info(type).raw;
}

std::optional<MorningEveningType> morningEveningType(const std::string& raw) {
  for (const auto& entry : kTypes)
    if (raw == entry.raw)
      return entry.type;
  return std::nullopt;
}

HourMinute defaultTime(MorningEveningType type) {
  return info(type).fallback;
}

MorningEveningViewModel::MorningEveningViewModel() : selectedDate(platform::Clock::now()) {}

std::optional<platform::Date>& MorningEveningViewModel::time(MorningEveningType type) {
  switch (type) {
    case MorningEveningType::morningStartTime:
      return morningStartTime;
    case MorningEveningType::morningEndTime:
      return morningEndTime;
    case MorningEveningType::eveningStartTime:
      return eveningStartTime;
    case MorningEveningType::eveningEndTime:
      break;
  }
  return eveningEndTime;
}

void MorningEveningViewModel::loadTimePreferences() {
  // A record that cannot be read (the database does not open; logged by the record) leaves the
  // times unset, as no record does: the defaults apply.
  userTimePref = UserTimePref::fetch(UserProfileManager::currentUserEmail());
  if (!userTimePref)
    return;
  for (const auto& entry : kTypes) {
    const auto stored = storedTime(*userTimePref, entry.type);
    // Only the evening end may move to the following day: 02:59 falls on the day after
    // selectedDate, 23:59 on selectedDate itself.
    time(entry.type) = dateForTime(stored.hour, stored.minute, selectedDate,
                                   entry.type == MorningEveningType::eveningEndTime);
  }
}

bool MorningEveningViewModel::saveTimePreferences(UserTimePref& preference) {
  // A failed save returns before anything is posted or uploaded, so nobody is told to reload for a
  // change that was not stored.
  if (!preference.save(UserProfileManager::currentUserEmail()))
    return false;
  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(notificationname::reloadBPData());
  center.post(notificationname::reloadOverviewData());
  const auto& upload = morningevening::profileUpload();
  if (upload && !UserProfileManager::isFullOfflineUser())
    upload([](std::optional<std::string> refusal) {
      if (!refusal)
        return;
      // The top screen is looked up when the answer arrives, not when the save began, and the
      // callback captures nothing, so the view model may be gone by then. A top screen that is not
      // a BaseViewController shows no alert.
      if (auto top = std::dynamic_pointer_cast<BaseViewController>(
              topViewController(keyWindowRootViewController())))
        top->showAlert(*refusal);
    });
  return true;
}

HourMinute MorningEveningViewModel::storedTime(const UserTimePref& preference,
                                               MorningEveningType type) {
  // The qualified name reaches the helper in the unnamed namespace; an unqualified call would find
  // this member and recurse without end.
  return vantaline::storedTime(preference, type);
}

MorningEveningViewModel::ProfileUpload MorningEveningViewModel::setProfileUpload(
    ProfileUpload upload) {
  return std::exchange(morningevening::profileUpload(), std::move(upload));
}

UserTimePref MorningEveningViewModel::collectTimePreference() const {
  UserTimePref preference;
  const auto calendar = platform::Calendar::current();
  // time() has no const form; the cast only lets it be called here, and the references it returns
  // are only read.
  auto* self = const_cast<MorningEveningViewModel*>(this);
  for (const auto& entry : kTypes) {
    const auto& chosen = self->time(entry.type);
    HourMinute value = entry.fallback;
    // The day of the chosen date is dropped: an evening end on the next day is stored as a bare
    // 02:59, and loading derives the following day again from the hour.
    if (chosen)
      value = {calendar.component(platform::Calendar::Component::hour, *chosen),
               calendar.component(platform::Calendar::Component::minute, *chosen)};
    setStoredTime(preference, entry.type, value);
  }
  return preference;
}

std::optional<bool> MorningEveningViewModel::windowsAreValid(const UserTimePref& preference,
                                                             platform::Date today) {
  // The four times are times of the wall clock: they are compared as minutes from the start of
  // the day (the evening end of the following day when its hour is 12 or less), so that the days
  // the clocks go back or forward are judged as any other.
  std::array<int64_t, 4> minutes{};
  for (const auto& entry : kTypes) {
    const auto stored = storedTime(preference, entry.type);
    const bool rolls = entry.type == MorningEveningType::eveningEndTime;
    // The date only proves that the moment can be built; the comparison below works on the
    // minutes.
    if (!dateForTime(stored.hour, stored.minute, today, rolls))
      return std::nullopt;
    minutes[static_cast<size_t>(entry.type)] =
        (rolls && stored.hour <= 12 ? 24 * 60 : 0) + stored.hour * 60 + stored.minute;
  }
  const auto& [morningStart, morningEnd, eveningStart, eveningEnd] = minutes;
  // Equal times fail. The fallback windows give 0 < 719 < 720 < 1439 with a span of exactly 1439,
  // so they just pass.
  return morningStart < morningEnd && morningEnd < eveningStart && eveningStart < eveningEnd &&
         eveningEnd - morningStart <= kMaximumSpanMinutes;
}

std::pair<platform::Date, platform::Date> MorningEveningViewModel::currentMeasurementDay(
    platform::Date now) {
  const auto calendar = platform::Calendar::current();
  MorningEveningViewModel stored;
  // Must be set before the load, which puts the stored times on this day.
  stored.selectedDate = now;
  stored.loadTimePreferences();
  platform::Date start = calendar.startOfDay(now);
  if (stored.morningStartTime) {
    start = *stored.morningStartTime;
    // A start later than now means the running day began yesterday: with a 03:00 start and now at
    // 01:30, it goes back to 03:00 of the day before. Stepping by a calendar day instead of 86400
    // seconds keeps the wall-clock hour when the clocks change.
    if (start > now)
      start = calendar.dateByAdding(platform::Calendar::Component::day, -1, start).value_or(now);
  }
  const auto next = calendar.dateByAdding(platform::Calendar::Component::day, 1, start);
  // The end is inclusive: a start at 03:00:00 ends at 02:59:59 of the next day.
  return {start, platform::Date((next ? *next : now).timeIntervalSince1970 - 1)};
}

}  // namespace vantaline
