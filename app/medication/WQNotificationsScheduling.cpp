// WQNotifications: scheduling of reminders and notices, and the removal, count and listing of
// requests by identifier text.
#include <algorithm>
#include <array>
#include <cctype>

#include "analytics/WQNotifications.h"
#include "data/ReminderDay.h"
#include "data/UserAppSettings.h"
#include "data/UserEKGSettings.h"
#include "medication/ReminderViewModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace notificationscheduling {

const platform::Logger kConsole("[Notifications]");

// The order matters: weekdayOf turns a position into a weekday number, and
// scheduleEKGReminderFromSettings walks the same list to build its week. The spelling matters too,
// since stored day names are compared with these exactly.
constexpr std::array<const char*, 7> kDayNames = {"sunday",   "monday", "tuesday", "wednesday",
                                                  "thursday", "friday", "saturday"};

// Weekdays count from Sunday as 1, as the calendar does: "monday" is at index 1 and gives 2,
// "saturday" gives 7. The comparison is case-sensitive, so "Monday" gives no weekday.
std::optional<int> weekdayOf(const std::string& name) {
  for (size_t i = 0; i < kDayNames.size(); ++i)
    if (name == kDayNames[i])
      return static_cast<int>(i) + 1;
  return std::nullopt;
}

// Puts an underscore before each number, the first included, so the result can be appended
// directly to a key: {2, 8, 5} gives "_2_8_5". Numbers are not padded with zeros. The pieces
// become part of request identifiers, which are later searched as text, so a change of format also
// changes what those searches find.
std::string joinNumbers(std::initializer_list<int64_t> numbers) {
  std::string out;
  for (int64_t n : numbers)
    out += "_" + std::to_string(n);
  return out;
}

// Default sound, empty title, badge 1 and the body of the key (none: no body).
platform::NotificationRequest content(const char* bodyKey) {
  platform::NotificationRequest request;
  request.sound = true;
  request.badge = 1;
  if (bodyKey)
    request.body = platform::UserNotificationCenter::localizedUserNotificationString(bodyKey);
  return request;
}

// Without a weekday the parts name only a time, which matches every day; that is how one request
// can cover a full week. With weekday 2, hour 8 and minute 30 it matches Mondays at 8:30.
platform::Value components(std::optional<int> weekday, int hour, int minute) {
  platform::Dictionary parts;
  if (weekday)
    parts.set("weekday", platform::Value(*weekday));
  parts.set("hour", platform::Value(hour));
  parts.set("minute", platform::Value(minute));
  return parts;
}

// Takes the request by value, so callers can pass the same prepared content for several days; only
// this copy gets the identifier and the time.
void addRepeating(platform::NotificationRequest request,
                  const std::string& identifier,
                  std::optional<int> weekday,
                  int hour,
                  int minute) {
  request.identifier = identifier;
  request.calendarComponents = components(weekday, hour, minute);
  request.repeats = true;
  platform::UserNotificationCenter::current().add(std::move(request));
}

// One dated request on the same weekday of each of the `weeks` weeks after `skipped`, at the
// wall-clock time given.
void addFollowingWeeks(const platform::NotificationRequest& content,
                       const std::string& identifier,
                       platform::Date skipped,
                       int hour,
                       int minute,
                       int weeks) {
  using Component = platform::Calendar::Component;
  const platform::Calendar calendar = platform::Calendar::current();
  for (int week = 1; week <= weeks; ++week) {
    // Whole calendar days are added rather than seconds, so the weekday stays the same across a
    // clock change. The count starts at week 1, which leaves out the skipped day itself: skipped
    // on the 3rd, the first request falls on the 10th and the next on the 17th.
    const auto day = calendar.dateByAdding(Component::day, 7 * week, skipped);
    if (!day)
      continue;
    const auto parts =
        calendar.dateComponents({Component::year, Component::month, Component::day}, *day);
    const int64_t year = parts.year.value_or(0);
    const int64_t month = parts.month.value_or(0);
    const int64_t date = parts.day.value_or(0);
    platform::NotificationRequest request = content;
    // The date keeps the identifiers of the weeks apart, while the series identifier in front lets
    // a search for that text still find them all.
    request.identifier = identifier + joinNumbers({year, month, date});
    request.calendarComponents = platform::Dictionary{{"year", platform::Value(year)},
                                                      {"month", platform::Value(month)},
                                                      {"day", platform::Value(date)},
                                                      {"hour", platform::Value(hour)},
                                                      {"minute", platform::Value(minute)}};
    // The components name a full date, so each request stands for one ring. The series ends after
    // the last of the `weeks` unless it is scheduled again.
    request.repeats = false;
    platform::UserNotificationCenter::current().add(std::move(request));
  }
}

// A record exists and its general notification switch is off.
bool notificationsSwitchedOff() {
  auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail());
  // A user without a settings record counts as switched on, so scheduling goes ahead.
  return settings && !settings->notification();
}

// Keeps the order of the days. Callers compare the size of the result with 7 to recognise a full
// week, which relies on each weekday being listed once.
std::vector<WQNotifications::Day> enabled(const std::vector<WQNotifications::Day>& days) {
  std::vector<WQNotifications::Day> kept;
  std::copy_if(days.begin(), days.end(), std::back_inserter(kept),
               [](const auto& d) { return d.enable; });
  return kept;
}

// Reduces the stored days to name and switch, leaving out the id and the skip state. Switched-off
// days are still included; enabled() drops them.
std::vector<WQNotifications::Day> plain(const std::vector<ReminderDay>& days) {
  std::vector<WQNotifications::Day> values;
  for (const ReminderDay& day : days)
    values.push_back({day.day(), day.enable()});
  return values;
}

// `key` starts the request identifier and `bodyKey` names the localized text; a null `bodyKey`
// gives a request without a body.
struct VitalKey {
  const char* key;
  const char* bodyKey;
};

// The keys end up in the identifiers of pending requests, so a changed key no longer matches
// requests scheduled under the old one. medication and cardio share the key of measure but have no
// body, so a search by key alone does not tell these three types apart. The return after the
// switch serves values outside the enumeration.
VitalKey vitalKey(ReminderType type) {
  switch (type) {
    case ReminderType::normal:
      return {"generalNotificationKey", "reminder_general_notification_message"};
    case ReminderType::measure:
      return {"bpNotificationKey", "reminder_bp_notification_message"};
    case ReminderType::weight:
      return {"weightNotificationKey", "reminder_weight_notification_message"};
    case ReminderType::restingHeartRate:
      return {"restingHeartRateNotificationKey",
              "reminder_resting_heart_rate_notification_message"};
    case ReminderType::temperature:
      return {"temperatureNotificationKey", "reminder_temperature_notification_message"};
    case ReminderType::oxygen:
      return {"oxygenNotificationKey", "reminder_oxygen_notification_message"};
    case ReminderType::medicalAppointment:
      return {"medicalAppointmentNotificationKey",
              "reminder_medical_appointment_notification_message"};
    case ReminderType::medication:
    case ReminderType::cardio:
      return {"bpNotificationKey", nullptr};
  }
  return {"bpNotificationKey", nullptr};
}

struct OlderKind {
  const char* base;
  const char* bodyKey;
};

// The position is the `kind` number given to scheduleReminderNotification: 0 is "bp", 4 is
// "medicalAppointment". Insert new entries at the end, or the existing numbers will select another
// text.
constexpr std::array<OlderKind, 5> kOlderKinds = {{
    {"bp", "reminder_bp_notification_message"},
    {"medication", "reminder_medication_notification_message"},
    {"weight", "reminder_weight_notification_message"},
    {"restingHeartRate", "reminder_resting_heart_rate_notification_message"},
    {"medicalAppointment", "reminder_medical_appointment_notification_message"},
}};

// Both texts are taken by value because they are lowered in place. The characters pass through
// unsigned char because tolower is undefined for negative values other than EOF. An empty `part`
// is found in every text.
bool containsIgnoringCase(std::string text, std::string part) {
  auto lower = [](std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  };
  lower(text);
  lower(part);
  return text.find(part) != std::string::npos;
}

// "Data" a dictionary whose "TYPE" is the text "100", or "data"/"jsonBody"/"TYPE" the same.
bool marksNewInsight(const platform::Value& userInfo) {
  const platform::Dictionary* info = userInfo.asDictionary();
  if (!info)
    return false;
  // When "Data" holds a dictionary it decides alone: a different "TYPE" there gives false without
  // a look at "data". The lower-case path is tried only when "Data" is missing or is not a
  // dictionary.
  const platform::Value data = info->get("Data");
  if (const platform::Dictionary* table = data.asDictionary())
    return table->get("TYPE") == platform::Value("100");
  const platform::Value lower = info->get("data");
  const platform::Dictionary* table = lower.asDictionary();
  if (!table)
    return false;
  const platform::Value body = table->get("jsonBody");
  const platform::Dictionary* json = body.asDictionary();
  return json && json->get("TYPE") == platform::Value("100");
}

}  // namespace notificationscheduling

// Schedules one weekly request for each switched-on day, or a run of dated ones where the user has
// skipped the coming occurrence. Unlike the other reminder methods here, it does not consult the
// general notification switch, and seven switched-on days are not merged into one daily request.
void WQNotifications::scheduleVitalReminder(ReminderType type,
                                            int hour,
                                            int minute,
                                            const std::vector<ReminderDay>& days,
                                            const std::string& reminderId,
                                            const ReminderViewModel& viewModel) {
  const notificationscheduling::VitalKey key = notificationscheduling::vitalKey(type);
  const platform::NotificationRequest content = notificationscheduling::content(key.bodyKey);
  std::string identifier = std::string(key.key) + "_" + reminderId;
  // Declared outside the loop, so a day whose name is not recognised uses the weekday found last;
  // only before the first recognised name is a day passed over.
  std::optional<int> weekday;
  for (const ReminderDay& day : days) {
    if (!day.enable())
      continue;
    if (auto found = notificationscheduling::weekdayOf(day.day()))
      weekday = found;
    if (!weekday)
      continue;  // no weekday yet: such a request would fire every day
    // The identifier grows from day to day. For type weight, id "A1", 8:30, with Monday and
    // Wednesday on, the first is "weightNotificationKey_A1_2_8_30" and the second
    // "weightNotificationKey_A1_2_8_30_4_8_30". A later day's identifier therefore depends on the
    // days before it, and the start they share, key and id, is what finds them all.
    identifier += notificationscheduling::joinNumbers({*weekday, hour, minute});
    // A repeating request cannot leave out a single occurrence, so a skipped day gets dated
    // requests for the following weeks instead. If the view model knows no dismissed occurrence,
    // nothing is scheduled for this day.
    if (viewModel.isSkippedByUser(type, day, hour, minute)) {
      notificationscheduling::kConsole.debug(
          "Don't need to create this reminder with the following components (" +
          notificationscheduling::components(weekday, hour, minute).description() + ").");
      if (auto skipped = viewModel.dismissedOccurrence(type, hour, minute))
        notificationscheduling::addFollowingWeeks(content, identifier, *skipped, hour, minute,
                                                  weeksRungAfterASkip);
      continue;
    }
    notificationscheduling::addRepeating(content, identifier, weekday, hour, minute);
  }
}

// `kind` is an index into kOlderKinds; numbers outside the table are ignored, as is the call when
// the user has switched notifications off.
void WQNotifications::scheduleReminderNotification(int kind,
                                                   int hour,
                                                   int minute,
                                                   const std::vector<ReminderDay>& days) {
  if (kind < 0 || kind >= static_cast<int>(notificationscheduling::kOlderKinds.size()))
    return;
  if (notificationscheduling::notificationsSwitchedOff())
    return;
  const notificationscheduling::OlderKind& older =
      notificationscheduling::kOlderKinds[static_cast<size_t>(kind)];
  const platform::NotificationRequest content = notificationscheduling::content(older.bodyKey);
  const auto kept = notificationscheduling::enabled(notificationscheduling::plain(days));
  // Seven switched-on days become a single daily request without a weekday, for example "bp_8_30",
  // which takes one pending request instead of seven.
  if (kept.size() == 7) {
    notificationscheduling::addRepeating(
        content, older.base + notificationscheduling::joinNumbers({hour, minute}), std::nullopt,
        hour, minute);
    return;
  }
  std::string identifier = older.base;
  std::optional<int> weekday;
  for (const Day& day : kept) {
    if (auto found = notificationscheduling::weekdayOf(day.day))
      weekday = found;
    if (!weekday)
      continue;
    // As in scheduleVitalReminder, the identifier accumulates: "bp_2_8_30" for Monday, then
    // "bp_2_8_30_4_8_30" for Wednesday.
    identifier += notificationscheduling::joinNumbers({*weekday, hour, minute});
    notificationscheduling::addRepeating(content, identifier, weekday, hour, minute);
  }
}

// Handles kind 2 (medication) and kind 3 (ECG); other kinds schedule nothing. The numbers are
// separate from those of scheduleReminderNotification, where 2 means weight.
void WQNotifications::scheduleRepeatingReminder(int kind,
                                                int hour,
                                                int minute,
                                                const std::vector<ReminderDay>& days,
                                                const std::string& medicationId) {
  if (notificationscheduling::notificationsSwitchedOff())
    return;
  if (kind != 2 && kind != 3)
    return;
  const bool ecg = kind == 3;
  const platform::NotificationRequest content = notificationscheduling::content(
      ecg ? "ekg_reading_reminder_notification" : "medication_notification_title");
  const std::vector<Day> values = notificationscheduling::plain(days);
  // `medicationId` is used only for medication, where it keeps the requests of different medicines
  // apart; the ECG reminder has one fixed base.
  const std::string base = ecg ? std::string("ekg") : "reminder_" + medicationId;
  const auto kept = notificationscheduling::enabled(values);
  if (kept.size() == 7) {
    notificationscheduling::addRepeating(content,
                                         base + notificationscheduling::joinNumbers({hour, minute}),
                                         std::nullopt, hour, minute);
    return;
  }
  std::optional<int> weekday;
  for (const Day& day : kept) {
    if (auto found = notificationscheduling::weekdayOf(day.day))
      weekday = found;
    else
      notificationscheduling::kConsole.debug("Default time");
    if (!weekday)
      continue;
    // Each identifier is built afresh from the base, so it does not depend on the other days:
    // "reminder_m1_2_8_30" for Monday, "reminder_m1_4_8_30" for Wednesday. A full week, handled
    // above, has no weekday part: "reminder_m1_8_30".
    notificationscheduling::addRepeating(
        content, base + notificationscheduling::joinNumbers({*weekday, hour, minute}), weekday,
        hour, minute);
  }
}

// Adds the rings in order of time until the limit of pending requests is reached. The list is
// taken by value because it is sorted here.
void WQNotifications::scheduleOneTimeRings(std::vector<OneTimeRing> rings) {
  if (notificationscheduling::notificationsSwitchedOff())
    return;
  const platform::Calendar calendar = platform::Calendar::current();
  // The moment each ring is due; a time the day's clock change skips rings as the day starts.
  auto moment = [&](const OneTimeRing& ring) {
    return calendar.dateBySettingHour(ring.hour, ring.minute, 0, ring.day)
        .value_or(calendar.startOfDay(ring.day))
        .timeIntervalSince1970;
  };
  // Sorting comes before the limit is applied, so that the rings left out are the latest ones.
  // Rings due at the same moment keep the caller's order.
  std::stable_sort(rings.begin(), rings.end(), [&](const OneTimeRing& a, const OneTimeRing& b) {
    return moment(a) < moment(b);
  });
  const platform::NotificationRequest content =
      notificationscheduling::content("medication_notification_title");
  const size_t pending = notificationCenter.pendingRequests().size();
  // The comparison guards the unsigned subtraction, which would wrap to a huge number if more
  // requests were pending than the maximum.
  size_t room = pending < maximumPendingRequests ? maximumPendingRequests - pending : 0;
  // With room for 3 and 5 rings, the three earliest are added; the other two are not kept for
  // later, so the caller has to offer them again once there is room.
  for (const OneTimeRing& ring : rings) {
    if (room == 0)
      break;
    scheduleOneTimeReminder(ring.hour, ring.minute, ring.medicationId, ring.day, content);
    --room;
  }
}

// `date` supplies only the day; the time comes from `hour` and `minute`. The general switch and
// the pending limit are checked by scheduleOneTimeRings, not here.
void WQNotifications::scheduleOneTimeReminder(int hour,
                                              int minute,
                                              const std::string& medicationId,
                                              platform::Date date,
                                              const platform::NotificationRequest& content) {
  using Component = platform::Calendar::Component;
  const platform::Calendar calendar = platform::Calendar::current();
  const auto parts = calendar.dateComponents(
      {Component::year, Component::month, Component::day, Component::weekday}, date);
  platform::NotificationRequest request = content;
  // The identifier comes from the shared helper, so the same medication, day and time can be
  // turned into the same text again to find this request.
  request.identifier = oneTimeReminderIdentifier(medicationId, date, hour, minute);
  request.calendarComponents =
      platform::Dictionary{{"year", platform::Value(parts.year.value_or(0))},
                           {"month", platform::Value(parts.month.value_or(0))},
                           {"day", platform::Value(parts.day.value_or(0))},
                           {"hour", platform::Value(hour)},
                           {"minute", platform::Value(minute)}};
  request.repeats = false;
  notificationCenter.add(std::move(request), [](std::optional<platform::Error>) {});
}

// The order is year, month, weekday, day, hour, minute. For "m1" in month 3 of 2025, day 3, a
// Monday, at 8:30 this gives "reminder_m1_2025_3_2_3_8_30". Changing the order or the parts would
// stop new identifiers from matching requests already pending.
std::string WQNotifications::oneTimeReminderIdentifier(const std::string& medicationId,
                                                       platform::Date date,
                                                       int64_t hour,
                                                       int64_t minute) {
  using Component = platform::Calendar::Component;
  const auto parts = platform::Calendar::current().dateComponents(
      {Component::year, Component::month, Component::day, Component::weekday}, date);
  return "reminder_" + medicationId +
         notificationscheduling::joinNumbers({parts.year.value_or(0), parts.month.value_or(0),
                                              parts.weekday.value_or(0), parts.day.value_or(0),
                                              hour, minute});
}

// Reads the user's ECG settings and hands a full week to scheduleRepeatingReminder, which checks
// the general switch. Without settings or a reminder in them, nothing is scheduled.
void WQNotifications::scheduleEKGReminderFromSettings() {
  auto database = platform::db::Database::open();
  if (!database)
    return;  // no settings can be read: nothing is scheduled
  auto settings =
      (*database)->object<UserEKGSettings>(platform::Value(UserProfileManager::currentUserEmail()));
  if (!settings)
    return;
  auto reminder = settings->reminders();
  if (!reminder)
    return;
  // Starts from a week with every day on, so that a weekday missing from the stored list counts as
  // switched on. An empty list therefore gives one daily request, while a stored Saturday that is
  // off gives six weekly ones.
  std::vector<ReminderDay> week;
  for (const char* name : notificationscheduling::kDayNames) {
    ReminderDay day;
    day.setId(platform::UUID().uuidString());
    day.setDay(name);
    day.setEnable(true);
    day.setSkipState(ReminderSkipState::none);
    week.push_back(day);
  }
  // Only the switch is taken over, matched by exact name; stored names that are not in the week
  // have no effect.
  for (const ReminderDay& stored : reminder->days()) {
    for (ReminderDay& day : week)
      if (day.day() == stored.day())
        day.setEnable(stored.enable());
  }
  // Kind 3 selects the ECG text and base, for which the medication id is not used, hence the empty
  // one.
  scheduleRepeatingReminder(3, static_cast<int>(reminder->hour()),
                            static_cast<int>(reminder->minute()), week, "");
}

// Does not look at the general notification switch. The request is built without content(), so no
// badge number is set here.
void WQNotifications::schedulePairingUnmatchedNotification() {
  platform::NotificationRequest request;
  request.identifier = "pairingUnmatchedNotification";
  request.sound = true;
  request.body = platform::UserNotificationCenter::localizedUserNotificationString(
      "pairing_unmatched_notification_message");
  request.userInfo =
      platform::Dictionary{{"TYPE", platform::Value("pairingUnmatchedNotification")}};
  // Fires after a delay of ten seconds rather than at a calendar time, and only once.
  request.timeInterval = 10;
  request.repeats = false;
  notificationCenter.add(std::move(request), [](std::optional<platform::Error>) {});
}

// Works on the list it is given, so requests added after that list was fetched stay. `text` may
// occur anywhere in an identifier: "reminder_m1" also finds "reminder_m12_8_30", and an empty text
// finds every request. Pass a text specific enough for the requests meant.
void WQNotifications::removePendingRequests(
    const std::vector<platform::NotificationRequest>& pending,
    const std::string& text,
    std::function<void(bool)> completion) {
  std::vector<std::string> identifiers;
  for (const auto& request : pending)
    if (request.identifier.find(text) != std::string::npos)
      identifiers.push_back(request.identifier);
  notificationCenter.removePendingNotificationRequests(identifiers);
  // The completion may be empty, and calling an empty std::function throws. It receives true even
  // when nothing matched.
  if (completion)
    completion(true);
}

// Gives callers the start of the identifiers made by scheduleVitalReminder. Followed by "_" and
// the reminder id, it forms the text that finds one reminder's requests.
std::string WQNotifications::vitalReminderKey(ReminderType type) {
  return notificationscheduling::vitalKey(type).key;
}

// The identifiers are collected from the pending list and then used for both removals. A repeating
// reminder that has rung but is still pending thus loses its future rings and the notice already
// shown.
void WQNotifications::removePendingAndDeliveredRequests(
    const std::vector<platform::NotificationRequest>& pending,
    const std::string& text,
    std::function<void()> completion) {
  std::vector<std::string> identifiers;
  for (const auto& request : pending)
    if (request.identifier.find(text) != std::string::npos)
      identifiers.push_back(request.identifier);
  notificationCenter.removePendingNotificationRequests(identifiers);
  notificationCenter.removeDeliveredNotifications(identifiers);
  if (completion)
    completion();
}

// Counts by identifier text, with case respected: "reminder_m1_8_30" counts, while "bp_8_30" and
// "ekg_8_30" do not.
void WQNotifications::countPendingReminderRequests(
    const std::vector<platform::NotificationRequest>& pending,
    std::function<void(int)> completion) {
  const auto count = std::count_if(pending.begin(), pending.end(), [](const auto& request) {
    return request.identifier.find("reminder") != std::string::npos;
  });
  if (completion)
    completion(static_cast<int>(count));
}

// `payloadTypeOnly` selects between two separate tests: true looks only at the payload, false only
// at the identifier. The order of `delivered` is kept, and the completion is called with an empty
// list when nothing passes.
void WQNotifications::deliveredNotificationIdentifiers(
    const std::vector<platform::DeliveredNotification>& delivered,
    bool payloadTypeOnly,
    std::function<void(std::vector<std::string>)> completion) {
  std::vector<std::string> identifiers;
  for (const auto& notification : delivered) {
    const bool keep = payloadTypeOnly
                          ? notificationscheduling::marksNewInsight(notification.request.userInfo)
                          : notificationscheduling::containsIgnoringCase(
                                notification.request.identifier, "reminder");
    if (keep)
      identifiers.push_back(notification.request.identifier);
  }
  if (completion)
    completion(std::move(identifiers));
}

// The pending list arrives through a callback, so the text and the completion are captured by
// value and do not depend on the caller's variables. The matching itself is left to
// removePendingRequests, reached through the shared instance rather than a captured `this`.
void WQNotifications::removePendingNotifications(const std::string& text,
                                                 std::function<void(bool)> completion) {
  notificationCenter.getPendingNotificationRequests(
      [text,
       completion = std::move(completion)](std::vector<platform::NotificationRequest> pending) {
        WQNotifications::shared().removePendingRequests(pending, text, completion);
      });
}

}  // namespace vantaline
