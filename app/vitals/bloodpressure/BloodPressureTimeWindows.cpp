// Whether a reading lies in the user's morning or evening window. The reading's time is its
// measurementLocalDate in whole seconds (the milliseconds dropped): the local wall-clock time
// written as UTC, so every step below is plain UTC arithmetic, the same in every time zone of the
// phone. A window is closed at both ends: its start second and the last second (hh:mm:59) of its
// end minute belong to it. The windows come from the signed-in user's UserTimePref, read at every
// call; without one (also when it cannot be read) the defaults apply: morning 00:00:00 to
// 11:59:59, evening 12:00:00 to 23:59:59.
#include <optional>

#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace vantaline {

namespace bptimewindows {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kHalfDayLastSecond = 43199;

struct ReadingTime {
  int64_t seconds = 0;   // the local time written as UTC, whole seconds since 1970
  int64_t dayStart = 0;  // 00:00:00 of its day
  int64_t minuteOfDay = 0;
};

ReadingTime readingTime(const BloodPressure& reading) {
  ReadingTime t;
  t.seconds = reading.measurementLocalDate() / 1000;
  const int64_t intoDay = ((t.seconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  t.dayStart = t.seconds - intoDay;
  t.minuteOfDay = intoDay / 60;
  return t;
}

// The day at that time of day; none for an hour or minute out of range.
std::optional<int64_t> timeOfDay(int64_t dayStart, int64_t hour, int64_t minute, int64_t second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
    return std::nullopt;
  return dayStart + (hour * 60 + minute) * 60 + second;
}

bool contains(std::optional<int64_t> start, std::optional<int64_t> end, int64_t t) {
  return start && end && *start <= t && t <= *end;
}

std::optional<UserTimePref> currentPreference() {
  return UserTimePref::fetch(UserProfileManager::currentUserEmail());
}

}  // namespace bptimewindows

bool BloodPressureDataManager::isMorningReading(const BloodPressure& reading) {
  namespace tw = bptimewindows;
  const auto t = tw::readingTime(reading);
  const auto preference = tw::currentPreference();
  if (!preference)
    return tw::contains(t.dayStart, t.dayStart + tw::kHalfDayLastSecond, t.seconds);
  // An end before the start holds nothing.
  return tw::contains(
      tw::timeOfDay(t.dayStart, preference->morningStartHours(), preference->morningStartMinutes(),
                    0),
      tw::timeOfDay(t.dayStart, preference->morningEndHours(), preference->morningEndMinutes(), 59),
      t.seconds);
}

bool BloodPressureDataManager::isEveningReading(const BloodPressure& reading) {
  namespace tw = bptimewindows;
  const auto t = tw::readingTime(reading);
  const auto preference = tw::currentPreference();
  if (!preference) {
    const int64_t start = t.dayStart + 12 * 3600;
    return tw::contains(start, start + tw::kHalfDayLastSecond, t.seconds);
  }
  auto start = tw::timeOfDay(t.dayStart, preference->eveningStartHours(),
                             preference->eveningStartMinutes(), 0);
  auto end =
      tw::timeOfDay(t.dayStart, preference->eveningEndHours(), preference->eveningEndMinutes(), 59);
  if (!start || !end)
    return false;
  // Whether the window runs over midnight is decided by the hours alone (21:30 to 21:10 holds
  // nothing). A reading after midnight belongs to the window that began the evening before.
  if (preference->eveningEndHours() < preference->eveningStartHours()) {
    const int64_t endMinute = preference->eveningEndHours() * 60 + preference->eveningEndMinutes();
    if (t.minuteOfDay <= endMinute)
      *start -= tw::kSecondsPerDay;
    *end += tw::kSecondsPerDay;
  }
  return tw::contains(start, end, t.seconds);
}

}  // namespace vantaline
