// The user's morning and evening measurement windows.
//
// MorningEveningType names the four times (defaults 03:00, 11:59, 15:00 and 02:59 of the next
// day). MorningEveningViewModel holds the four chosen times as dates: loadTimePreferences() puts
// the signed-in user's stored windows on `selectedDate` (the evening end on the following day when
// its hour is 12 or less) and leaves them unset without a stored record or when the database
// cannot be read (logged, the defaults then apply). saveTimePreferences() stores a record for the
// signed-in user and, when it was stored, posts "reloadBPData" and "reloadOverviewData".
// windowsAreValid() is the check of Save: two ordered windows within one day (at most 1439
// minutes from morning start to evening end). Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/CalendarDates.h"
#include "platform/foundation/Date.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace vantaline {

enum class MorningEveningType {
  morningStartTime,
  morningEndTime,
  eveningStartTime,
  eveningEndTime
};

struct HourMinute {
  int hour = 0;
  int minute = 0;
};

// The raw text of a type, and the type of a raw text (none for any other text).
std::string rawValue(MorningEveningType type);
std::optional<MorningEveningType> morningEveningType(const std::string& raw);
HourMinute defaultTime(MorningEveningType type);

class MorningEveningViewModel {
 public:
  MorningEveningViewModel();

  std::optional<platform::Date> morningStartTime;
  std::optional<platform::Date> morningEndTime;
  std::optional<platform::Date> eveningStartTime;
  std::optional<platform::Date> eveningEndTime;
  platform::Date selectedDate;
  std::optional<UserTimePref> userTimePref;

  std::optional<platform::Date>& time(MorningEveningType type);
  void loadTimePreferences();
  // True when the record was stored; then, unless the user keeps everything offline, the profile
  // is uploaded and a refusal's message is shown on the top screen.
  bool saveTimePreferences(UserTimePref& preference);
  // The profile upload after a save: it answers the refusal's message, or none once the upload
  // succeeded or failed without a message. Installed as the library loads; without it nothing is
  // uploaded. Answers the upload it replaces.
  using ProfileUpload = std::function<void(std::function<void(std::optional<std::string>)>)>;
  static ProfileUpload setProfileUpload(ProfileUpload upload);
  // A stored record's hour and minute of a time.
  static HourMinute storedTime(const UserTimePref& preference, MorningEveningType type);
  // The record Save would store: each time's hour and minute, or the default for an unset one.
  UserTimePref collectTimePreference() const;
  // The windows of the record on the day of `today`; none when a moment cannot be built.
  static std::optional<bool> windowsAreValid(const UserTimePref& preference, platform::Date today);
  // The measurement day around `now`: with a stored morning start, from the latest morning start
  // not after now to one second before the next one; without one, the calendar day (00:00:00 to
  // 23:59:59).
  static std::pair<platform::Date, platform::Date> currentMeasurementDay(platform::Date now);
};

}  // namespace vantaline
