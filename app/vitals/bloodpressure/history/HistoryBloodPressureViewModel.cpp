/*
 * Loads a period's blood-pressure readings with its tags and symptoms and turns them into a list
 * grouped by day. A load ends in didLoadReadings(), which adds the symptoms, cuts an EXTENDED load
 * into pages, builds the day groups and then notifies the screens. A further page goes through
 * loadNextPage() and then appendHistoryReadings(), which resumes at the last group built. The full
 * list, the loaded readings and the paged count describe one paging state and have to change
 * together, and the day indexes hold positions in the tag and symptom vectors, so they are rebuilt
 * before days are appended.
 */
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "base/AnalyticsEvents.h"
#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TimeZone.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"

namespace vantaline {

namespace {

using platform::Calendar;
using platform::Date;

// Times are shifted to wall-clock time before they are divided by this, so a day of 23 or 25 real
// hours at a clock change still gives one key.
constexpr int64_t kDayMilliseconds = 86'400'000;
constexpr const char* kUnit = "Vantaline/BloodPressureHistory";

// Rounds down where C++ division rounds toward zero. A local time of -1 ms divides to 0 with
// remainder -1 and becomes day -1; without the step down, the last day of 1969 would share key 0
// with 1 January 1970.
int64_t floorDay(int64_t localMilliseconds) {
  int64_t day = localMilliseconds / kDayMilliseconds;
  if (localMilliseconds % kDayMilliseconds < 0)
    --day;
  return day;
}

void sortNewestFirst(std::vector<BloodPressure>& list) {
  HistoryBloodPressureViewModel::sortByLocalDate(list, true);
}

void sortOldestFirst(std::vector<BloodPressure>& list) {
  HistoryBloodPressureViewModel::sortByLocalDate(list, false);
}

// The "Symptoms" records of a range (all when none), ascending by createdDate; none when the
// database cannot be opened or holds no such record kind.
std::optional<std::vector<HistorySymptom>> fetchSymptoms(std::optional<int64_t> from,
                                                         std::optional<int64_t> to) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, kUnit,
                         "symptoms: " + database.error().description());
    return std::nullopt;
  }
  auto& db = **database;
  if (!db.configuration().records()->find("Symptoms"))
    return std::nullopt;
  auto all = db.objects("Symptoms");
  // An empty record kind gives none, while a kind with records but no match in the range gives an
  // empty vector; loadDailySymptoms() tells the two apart for a period.
  if (all.isEmpty())
    return std::nullopt;
  using platform::Value;
  using platform::db::field;
  // The range applies only when both bounds are given, and both ends are inclusive.
  auto query = from && to ? all.filter(field("createdDate") >= Value(*from) &&
                                       field("createdDate") <= Value(*to))
                          : all;
  std::vector<HistorySymptom> out;
  for (auto& record : query.sorted("createdDate", true).toVector())
    out.emplace_back(std::move(record));
  return out;
}

// Drops a replaced list on a worker: freeing the last references to thousands of records would
// otherwise take the main queue a frame or more.
template <typename List>
void releaseInBackground(List& list) {
  if (list.empty())
    return;
  // The shared pointer lets the closure be copied while the records themselves are moved only
  // once. The clear() after the move puts the caller's list in a known empty state, ready to be
  // filled again.
  auto old = std::make_shared<List>(std::move(list));
  list.clear();
  platform::DispatchQueue::global()->async([old]() mutable { old.reset(); });
}

}  // namespace

// The offset counts only when it is stored as text; for other values sectionTitle() falls back to
// the device's zone.
std::optional<int> HistorySymptom::timeZone() const {
  platform::Value value = record.value("timeZone");
  if (const std::string* text = value.asString())
    return static_cast<int>(integerValue(*text));
  return std::nullopt;
}

// Sorts pairs of time and old position, then moves the readings into a new vector in that order.
void HistoryBloodPressureViewModel::sortByLocalDate(std::vector<BloodPressure>& list,
                                                    bool newestFirst) {
  // Each reading's time is read once (a comparison would read two stored fields), and a list
  // already in order is left as it is.
  std::vector<std::pair<int64_t, size_t>> order;
  order.reserve(list.size());
  bool inOrder = true;
  for (size_t i = 0; i < list.size(); ++i) {
    order.emplace_back(list[i].measurementLocalDate(), i);
    // The comparison is strict, so neighbours with equal times still count as in order and do not
    // force a sort.
    if (i > 0 &&
        (newestFirst ? order[i - 1].first < order[i].first : order[i - 1].first > order[i].first))
      inOrder = false;
  }
  if (inOrder)
    return;
  std::stable_sort(order.begin(), order.end(), [newestFirst](const auto& a, const auto& b) {
    return newestFirst ? a.first > b.first : a.first < b.first;
  });
  // Each old position occurs once in `order`, so no reading is moved from twice.
  std::vector<BloodPressure> sorted;
  sorted.reserve(list.size());
  for (const auto& entry : order)
    sorted.push_back(std::move(list[entry.second]));
  list = std::move(sorted);
}

// --- Construction ---

std::shared_ptr<HistoryBloodPressureViewModel> HistoryBloodPressureViewModel::create() {
  std::shared_ptr<HistoryBloodPressureViewModel> model(new HistoryBloodPressureViewModel());
  // start() runs once the shared pointer owns the object: a load locks weak_from_this() to send
  // the model with its notification, which would give null inside the constructor. It is also
  // virtual, and a call from the constructor would not reach an override.
  model->start();
  return model;
}

HistoryBloodPressureViewModel::HistoryBloodPressureViewModel() = default;

void HistoryBloodPressureViewModel::start() {
  if (bloodPressureHistoryViewType() != FeatureType::STANDARD) {
    fetchType = ReadingFetchType::all;
    return;
  }
  // The routines come first because the day groups look up tag images and ids in them, and the
  // range is set before the load that reads it.
  loadRoutines();
  updateDateRange(ReadingFetchType::weekly);
  loadReadings();
  // Custom, yearly and all give the watch no period, so only the calendar periods can be moved on.
  // The callbacks hold a plain `this`; the model owns the watch through this pointer, so the watch
  // is destroyed with it.
  currentPeriodWatch_ = std::make_unique<CurrentPeriodWatch>(
      [this]() -> std::optional<std::pair<Date, Date>> {
        if (fetchType != ReadingFetchType::daily && fetchType != ReadingFetchType::weekly &&
            fetchType != ReadingFetchType::monthly && fetchType != ReadingFetchType::halfYearly)
          return std::nullopt;
        return std::make_pair(readingStartDate, readingEndDate);
      },
      [this] {
        updateDateRange(fetchType);
        loadReadings();
      });
}

// --- Period and loading ---

void HistoryBloodPressureViewModel::selectFetchType(ReadingFetchType type) {
  // Stored before the load, which branches on it. For yearly nothing else happens: the range,
  // readings and day groups of the previous type stay in place.
  fetchType = type;
  if (type == ReadingFetchType::yearly)
    return;
  loadRoutines();
  updateDateRange(type);
  loadReadings();
}

// Works from the type passed in and does not read or change fetchType. A bound is written only
// when its helper yields a date, otherwise it keeps its earlier value.
void HistoryBloodPressureViewModel::updateDateRange(ReadingFetchType type) {
  const Date now = platform::Clock::now();
  auto calendar = Calendar::current();
  switch (type) {
    case ReadingFetchType::daily: {
      readingStartDate = calendar.startOfDay(now);
      if (auto end = periodEndDate(readingStartDate, type))
        readingEndDate = *end;
      break;
    }
    case ReadingFetchType::weekly:
      if (auto start = startOfWeek(now)) {
        readingStartDate = *start;
        readingEndDate = endOfWeek(*start);
      }
      break;
    case ReadingFetchType::monthly:
    case ReadingFetchType::halfYearly:
      if (auto start = startOfMonth(now)) {
        readingStartDate = *start;
        if (auto end = plusOneMonthMinusOneSecond(*start))
          readingEndDate = *end;
      }
      break;
    // The two custom bounds are taken independently, so with only one set the other keeps the
    // value of the period before.
    case ReadingFetchType::custom:
      if (startDate)
        readingStartDate = *startDate;
      if (endDate)
        readingEndDate = *endDate;
      break;
    case ReadingFetchType::all:
    case ReadingFetchType::yearly:
      break;
  }
}

void HistoryBloodPressureViewModel::loadReadings() {
  // Counted for every load, also the synchronous ones, so that these outdate a pending background
  // answer too. If `all` was request 4 and the user then picks a week, the week is request 5 and
  // the late answer carrying 4 is dropped.
  const uint64_t generation = ++loadGeneration_;
  if (fetchType == ReadingFetchType::all) {
    // A weak pointer keeps a pending fetch from holding the model alive; an answer that arrives
    // after the model is gone does nothing.
    std::weak_ptr<BloodPressureDashboardViewModel> weak = weak_from_this();
    BloodPressure::fetchValidReadingsAsync(
        true, [weak, generation](std::vector<BloodPressure> list) {
          auto self = std::static_pointer_cast<HistoryBloodPressureViewModel>(weak.lock());
          // A newer request (another period) has taken over.
          if (!self || generation != self->loadGeneration_)
            return;
          self->readings = std::move(list);
          self->didLoadReadings();
        });
    return;
  }
  BloodPressureDashboardViewModel::loadReadings();
  // Cleared before the database is opened, so a failed open or fetch leaves no tags of the
  // previous period under the new readings.
  dailyTags.clear();
  auto database = platform::db::Database::open();
  if (database) {
    if (auto tags = UserDailyTags::fetch(milliseconds(readingStartDate),
                                         milliseconds(readingEndDate), true, **database))
      dailyTags = std::move(*tags);
  } else {
    platform::Log::write(platform::LogLevel::Error, kUnit,
                         "daily tags: " + database.error().description());
  }
  didLoadReadings();
}

// The order matters. Symptoms must be in place before the days are indexed, paging must cut
// `readings` to the first page before the days are built from it, and the notification goes last
// so that observers see the finished groups.
void HistoryBloodPressureViewModel::didLoadReadings() {
  loadDailySymptoms();
  loadLatestReading();
  if (bloodPressureHistoryViewType() == FeatureType::EXTENDED)
    resetPaging();
  prepareHistoryReadings();
  auto self = weak_from_this().lock();
  platform::NotificationCenter::defaultCenter().post(
      notificationname::updateHistoryBloodPressureView(),
      self ? platform::Value(std::static_pointer_cast<platform::Object>(self)) : platform::Value());
}

void HistoryBloodPressureViewModel::loadDailySymptoms() {
  if (fetchType == ReadingFetchType::all) {
    dailySymptoms =
        fetchSymptoms(std::nullopt, std::nullopt).value_or(std::vector<HistorySymptom>());
    return;
  }
  if (auto symptoms = fetchSymptoms(milliseconds(readingStartDate), milliseconds(readingEndDate)))
    dailySymptoms = std::move(*symptoms);
}

// `readings` must hold the whole load on entry, because it becomes the new full list. Called again
// after paging without a fresh load, this would shrink the full list to the pages taken so far.
void HistoryBloodPressureViewModel::resetPaging() {
  releaseInBackground(bpReadingsList);
  bpReadingsList = readings;
  // The averages cover the full list, not the page that `readings` holds afterwards.
  computeListAverages();
  // Newest first, so that the first page taken from the front holds the latest readings.
  sortNewestFirst(bpReadingsList);
  pageIndex = 0;
  pagedCount_ = 0;
  readings.clear();
  if (!bpReadingsList.empty())
    loadNextPage();
}

void HistoryBloodPressureViewModel::loadNextPage() {
  isPaging = true;
  // With 120 readings the pages cover positions 0 to 49, 50 to 99 and 100 to 119, and the count
  // taken goes 50, 100, 120.
  size_t begin = pagedCount_;
  size_t end = std::min(begin + kPageSize, bpReadingsList.size());
  // Asked past the end, the page is the whole list.
  if (begin >= bpReadingsList.size()) {
    begin = 0;
    end = bpReadingsList.size();
  }
  readings.insert(readings.end(), bpReadingsList.begin() + static_cast<std::ptrdiff_t>(begin),
                  bpReadingsList.begin() + static_cast<std::ptrdiff_t>(end));
  pagedCount_ = std::max(pagedCount_, end);
  ++pageIndex;
  // The page arrives newest first and is older than what was loaded before it, so appending alone
  // would break the oldest-first order of `readings`.
  sortOldestFirst(readings);
  isPaging = false;
}

// Reset first, so an empty list shows 0 and not the averages of the load before. The casts at the
// end drop any fraction.
void HistoryBloodPressureViewModel::computeListAverages() {
  bpSysAverage = 0;
  bpDiaAverage = 0;
  if (bpReadingsList.empty())
    return;
  std::vector<BloodPressure> kept;
  kept.reserve(bpReadingsList.size());
  // Only measured pressures count: a reading of a pulse alone (0/0 mmHg) is left out.
  for (const auto& reading : bpReadingsList)
    if (!reading.isDeleted() && reading.systolic() >= 1 && reading.diastolic() >= 1)
      kept.push_back(reading);
  const auto average = BloodPressureDataManager::shared().averageOfReadings(kept);
  bpSysAverage = static_cast<int64_t>(average.systolic);
  bpDiaAverage = static_cast<int64_t>(average.diastolic);
}

void HistoryBloodPressureViewModel::showNextPeriod() {
  analyticsEvents().trackAction("HISTORY_BP_NEXT_GRAPH_ACTION", "HISTORY_BP");
  const Date next = nextPeriodStart(readingStartDate, fetchType);
  // An unchanged start means there is no later period to show, so nothing is reloaded and no
  // notification follows. The tap has been counted by then.
  if (next == readingStartDate)
    return;
  readingStartDate = next;
  if (auto end = periodEndDate(next, fetchType))
    readingEndDate = *end;
  loadReadings();
}

void HistoryBloodPressureViewModel::showPreviousPeriod() {
  analyticsEvents().trackAction("HISTORY_BP_PREVIOUS_GRAPH_ACTION", "HISTORY_BP");
  // Unlike the step forward there is no check for an unchanged start, so each call reloads.
  readingStartDate = previousPeriodStart(readingStartDate, fetchType);
  if (auto end = periodEndDate(readingStartDate, fetchType))
    readingEndDate = *end;
  loadReadings();
}

std::string HistoryBloodPressureViewModel::dateRangeText() {
  const std::string language = appLocalizedLanguage();
  switch (fetchType) {
    case ReadingFetchType::monthly:
    case ReadingFetchType::halfYearly:
      return formattedDate(readingStartDate, localizedDateFormat("MMMMyyyy", language), language);
    case ReadingFetchType::daily:
      return templateDateString(readingStartDate, language);
    default:
      // Weekly, custom, all and yearly are shown as a range from the start to the end date.
      return customDateRangeString(readingStartDate, readingEndDate);
  }
}

// --- Readings list (days) ---

void HistoryBloodPressureViewModel::loadRoutines() {
  auto path = platform::Bundle::main().pathForResource("PersonalRoutines", "plist");
  if (!path)
    return;
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isArray())
    return;
  // Filled aside and swapped in only after the whole file has been read, so an entry that is not a
  // dictionary leaves the previous routines untouched.
  std::map<std::string, std::string> images;
  std::map<std::string, int64_t> ids;
  // A key entered twice takes the later image and id. When the later entry has no integer id the
  // earlier one is erased, so an old id never pairs with a new image; addDayTags() skips keys
  // without an id.
  auto enter = [&](const std::string& key, const std::string& image, const platform::Value& id) {
    images[key] = image;
    if (id.isInteger())
      ids[key] = id.longLongValue();
    else
      ids.erase(key);
  };
  for (const auto& entry : *list->asArray()) {
    if (!entry.isDictionary())
      return;
    const std::string* key = entry["key"].asString();
    const std::string* image = entry["image"].asString();
    const std::string keyText = key ? *key : std::string();
    const std::string imageText = image ? *image : std::string();
    enter(keyText, imageText, entry["id"]);
    // The alternate key gets the same image and id, so a tag stored under either key leads to the
    // same routine.
    if (const std::string* alternate = entry["alternateKey"].asString())
      enter(*alternate, imageText, entry["id"]);
  }
  routineItems = std::move(images);
  routineModelItems = std::move(ids);
}

int64_t HistoryBloodPressureViewModel::dayKey(const BloodPressure& reading) {
  return floorDay(BloodPressure::localDate(reading.startDate(), reading.timeZone()));
}

int64_t HistoryBloodPressureViewModel::deviceDayKey(int64_t milliseconds) {
  // The offset is the one in force at the record's own time, so daylight saving is respected. At
  // an offset of 7200 s, 86,399,000 ms becomes 93,599,000 ms and falls on day 1, not day 0.
  const int offset =
      platform::TimeZone::current().secondsFromGMT(Date(static_cast<double>(milliseconds) / 1000));
  return floorDay(milliseconds + int64_t{offset} * 1000);
}

std::set<int64_t> HistoryBloodPressureViewModel::dayKeys() const {
  std::set<int64_t> keys;
  for (const auto& reading : readings)
    keys.insert(dayKey(reading));
  for (const auto& day : dailyTags)
    keys.insert(deviceDayKey(day.startDate()));
  for (const auto& symptom : dailySymptoms)
    keys.insert(deviceDayKey(symptom.createdDate()));
  return keys;
}

// Maps each day to a position in dailySymptoms or dailyTags, so it must run again after either
// vector changes. emplace() keeps the first entry of a day; the symptoms are fetched in ascending
// order, so that is the day's earliest one.
void HistoryBloodPressureViewModel::indexDays() {
  firstSymptomOfDay_.clear();
  firstTagsOfDay_.clear();
  for (size_t i = 0; i < dailySymptoms.size(); ++i)
    firstSymptomOfDay_.emplace(deviceDayKey(dailySymptoms[i].createdDate()), i);
  for (size_t i = 0; i < dailyTags.size(); ++i)
    firstTagsOfDay_.emplace(deviceDayKey(dailyTags[i].startDate()), i);
  // The switched-off routines matter only for tag rows, so the profile is not fetched when there
  // are no tags.
  disabledRoutineKeys_.clear();
  if (dailyTags.empty())
    return;
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail()))
    for (const auto& preference : profile->personalPreferences())
      if (!preference.value())
        disabledRoutineKeys_.insert(preference.key());
}

void HistoryBloodPressureViewModel::prepareHistoryReadings() {
  releaseInBackground(historyReadings);
  indexDays();
  appendDays(std::nullopt);
}

void HistoryBloodPressureViewModel::appendHistoryReadings() {
  // A page can end in the middle of a day. If it brought 3 of a day's 5 readings, that day's group
  // is dropped and rebuilt with all 5 before older days follow. The key must be computed as
  // appendDays() computes it: by the reading's own offset, or by the device's zone for symptoms
  // and tags.
  std::optional<int64_t> reference;
  if (!historyReadings.empty() && !historyReadings.back().empty()) {
    const HistoryItem& first = historyReadings.back().front();
    if (const auto* reading = std::get_if<BloodPressure>(&first))
      reference = dayKey(*reading);
    else if (const auto* symptom = std::get_if<HistorySymptom>(&first))
      reference = deviceDayKey(symptom->createdDate());
    else
      reference = deviceDayKey(std::get<HistoryUserTag>(first).date);
  }
  // With no groups yet, building starts from today and goes back.
  if (!reference)
    reference = deviceDayKey(currentTimeMilliseconds());
  // Popped only after the reference day was read from it; left in place, the day would appear
  // twice.
  if (!historyReadings.empty())
    historyReadings.pop_back();
  indexDays();
  appendDays(reference);
}

void HistoryBloodPressureViewModel::appendDays(std::optional<int64_t> upTo) {
  // While pages remain, days without readings older than the oldest loaded reading wait for the
  // page that reaches them.
  std::optional<int64_t> from;
  // When bpReadingsList is empty, as without paging, there is no lower bound. Otherwise the
  // minimum is taken over all readings, since their sort time and their day key are computed
  // separately.
  if (!readings.empty() && readings.size() < bpReadingsList.size()) {
    from = dayKey(readings.front());
    for (const auto& reading : readings)
      from = std::min(*from, dayKey(reading));
  }
  auto inRange = [&](int64_t day) { return (!upTo || day <= *upTo) && (!from || day >= *from); };
  std::unordered_map<int64_t, std::vector<BloodPressure>> byDay;
  std::unordered_set<int64_t> seen;
  for (const auto& reading : readings) {
    const int64_t day = dayKey(reading);
    // Readings with the same start count as one. This also keeps rows from doubling when
    // loadNextPage() was asked past the end and appended the whole list again.
    if (inRange(day) && seen.insert(reading.startDate()).second)
      byDay[day].push_back(reading);
  }
  std::vector<int64_t> days;
  days.reserve(byDay.size() + firstSymptomOfDay_.size() + firstTagsOfDay_.size());
  for (const auto& [day, list] : byDay)
    days.push_back(day);
  // Adds days that have no readings. A day with both a symptom and tags is pushed twice here, and
  // the sort followed by unique() reduces it to one.
  for (const auto* index : {&firstSymptomOfDay_, &firstTagsOfDay_})
    for (const auto& [day, position] : *index)
      if (inRange(day) && !byDay.count(day))
        days.push_back(day);
  std::sort(days.begin(), days.end(), std::greater<>());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  for (int64_t day : days) {
    std::vector<HistoryItem> group;
    if (auto found = byDay.find(day); found != byDay.end()) {
      sortNewestFirst(found->second);
      group.reserve(found->second.size() + 1);
      for (auto& reading : found->second)
        group.emplace_back(std::move(reading));
    }
    // The symptom must be tried after the readings and before the tags, because it is added only
    // to a group that is still empty.
    addDaySymptom(day, group);
    addDayTags(day, group);
    // A day can end up with nothing, for instance when its only tags are switched off; an empty
    // group would be a section without rows.
    if (!group.empty())
      historyReadings.push_back(std::move(group));
  }
  // With all notes on, the days just built open theirs too.
  if (allNotesOn)
    expandAllNotes(true);
}

void HistoryBloodPressureViewModel::addDaySymptom(int64_t day, std::vector<HistoryItem>& group) {
  if (dailySymptoms.empty() || !group.empty())
    return;
  if (auto found = firstSymptomOfDay_.find(day); found != firstSymptomOfDay_.end())
    group.emplace_back(dailySymptoms[found->second]);
}

void HistoryBloodPressureViewModel::addDayTags(int64_t day, std::vector<HistoryItem>& group) {
  if (dailyTags.empty())
    return;
  auto found = firstTagsOfDay_.find(day);
  if (found == firstTagsOfDay_.end())
    return;
  const UserDailyTags& record = dailyTags[found->second];
  // Keyed by routine id, so the images come out in ascending id order, and two keys of the same
  // routine give one image.
  std::map<int64_t, std::string> images;
  for (const auto& tag : record.tags()) {
    const std::string key = tag.key();
    auto id = routineModelItems.find(key);
    // A tag shows only when it is set, its routine is not switched off in the profile, and the
    // routine has an id.
    if (!tag.value() || disabledRoutineKeys_.count(key) || id == routineModelItems.end())
      continue;
    if (auto image = routineItems.find(key); image != routineItems.end())
      images[id->second] = image->second;
    else
      images.erase(id->second);
  }
  if (images.empty())
    return;
  HistoryUserTag row;
  row.date = record.startDate();
  for (auto& [id, image] : images)
    row.tags.push_back(std::move(image));
  group.emplace_back(std::move(row));
}

std::string HistoryBloodPressureViewModel::sectionTitle(size_t section) const {
  if (section >= historyReadings.size() || historyReadings[section].empty())
    return "";
  // The first row speaks for its group. A reading brings its own offset, a symptom its own if it
  // has one, and a tag row uses the device's.
  const HistoryItem& first = historyReadings[section].front();
  Date date;
  int offset = 0;
  if (const auto* reading = std::get_if<BloodPressure>(&first)) {
    date = Date(static_cast<double>(reading->startDate() / 1000));
    offset = static_cast<int>(integerValue(reading->timeZone()));
  } else if (const auto* symptom = std::get_if<HistorySymptom>(&first)) {
    date = Date(static_cast<double>(symptom->createdDate()) / 1000);
    offset = symptom->timeZone().value_or(platform::TimeZone::current().secondsFromGMT(date));
  } else {
    date = Date(static_cast<double>(std::get<HistoryUserTag>(first).date) / 1000);
    offset = platform::TimeZone::current().secondsFromGMT();
  }
  return formatDate(date, offset, appLocalizedLanguage(), false);
}

std::optional<HistoryItem> HistoryBloodPressureViewModel::reading(
    const platform::ui::IndexPath& indexPath) const {
  if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= historyReadings.size())
    return std::nullopt;
  const auto& group = historyReadings[static_cast<size_t>(indexPath.section)];
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= group.size())
    return std::nullopt;
  return group[static_cast<size_t>(indexPath.row)];
}

// --- Editing and state ---

void HistoryBloodPressureViewModel::forgetExpandedRow(const platform::ui::IndexPath& removed,
                                                      bool sectionGone) {
  // The path a row has once `removed` left; none for the removed row itself.
  const auto moved = [&](platform::ui::IndexPath path) -> std::optional<platform::ui::IndexPath> {
    // When section 2 is gone, path 3/1 becomes 2/1. When only row 1 of section 2 is gone, 2/3
    // becomes 2/2 and 3/1 stays.
    if (path == removed)
      return std::nullopt;
    if (sectionGone && path.section > removed.section)
      --path.section;
    else if (path.section == removed.section && path.row > removed.row)
      --path.row;
    return path;
  };
  if (expandedCellIndexPath)
    expandedCellIndexPath = moved(*expandedCellIndexPath);
  std::vector<platform::ui::IndexPath> open;
  for (const auto& path : expandedNotesCellIndexPaths)
    if (auto kept = moved(path))
      open.push_back(*kept);
  expandedNotesCellIndexPaths = std::move(open);
}

void HistoryBloodPressureViewModel::deleteReading(const BloodPressure& deleted) {
  // The row the reading had, for the opened notes and sub-readings of the rows after it.
  std::optional<platform::ui::IndexPath> removedRow;
  // Looked up before anything is erased, since the position is needed later to shift the opened
  // paths. The argument is read until the end, so it must not refer to an element of the lists
  // being changed.
  for (size_t day = 0; day < historyReadings.size() && !removedRow; ++day) {
    const auto& group = historyReadings[day];
    for (size_t row = 0; row < group.size(); ++row) {
      const auto* reading = std::get_if<BloodPressure>(&group[row]);
      if (reading && reading->startDate() == deleted.startDate()) {
        removedRow = platform::ui::IndexPath{static_cast<int>(day), static_cast<int>(row)};
        break;
      }
    }
  }
  // Runs backwards so that erasing does not shift entries still to be visited. With 100 readings
  // paged, removing position 30 lowers the count to 99, which is where the next unpaged reading
  // now stands.
  for (size_t i = bpReadingsList.size(); i-- > 0;) {
    if (bpReadingsList[i].startDate() != deleted.startDate())
      continue;
    bpReadingsList.erase(bpReadingsList.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < pagedCount_)
      --pagedCount_;
  }
  // The reading leaves the row it shows on now, found by its start: the selected row may hold
  // another reading, or none, after a reload between the swipe and the yes.
  selectedIndexPath.reset();
  if (!removedRow)
    return;
  auto& day = historyReadings[static_cast<size_t>(removedRow->section)];
  std::erase_if(day, [&](const HistoryItem& item) {
    const auto* reading = std::get_if<BloodPressure>(&item);
    return reading && reading->startDate() == deleted.startDate();
  });
  // The day leaves with its only row, as the next build of the days leaves it out.
  const bool dayGone = day.empty();
  // The section is erased before the paths are shifted, so the opened paths end up matching the
  // new list.
  if (dayGone)
    historyReadings.erase(historyReadings.begin() + removedRow->section);
  forgetExpandedRow(*removedRow, dayGone);
}

void HistoryBloodPressureViewModel::expandAllNotes(bool expand) {
  // The list's rows are its days' readings, a section a day: each reading's notes open.
  expandedNotesCellIndexPaths.clear();
  if (!expand)
    return;
  // Symptom and tag rows are passed over. allNotesOn is not changed here; appendDays() reads it to
  // open the notes again after building days.
  for (size_t day = 0; day < historyReadings.size(); ++day)
    for (size_t row = 0; row < historyReadings[day].size(); ++row)
      if (std::holds_alternative<BloodPressure>(historyReadings[day][row]))
        expandedNotesCellIndexPaths.push_back({static_cast<int>(day), static_cast<int>(row)});
}

void HistoryBloodPressureViewModel::toggleNotesExpansion(const platform::ui::IndexPath& indexPath,
                                                         bool keepExpanded) {
  auto found =
      std::find(expandedNotesCellIndexPaths.begin(), expandedNotesCellIndexPaths.end(), indexPath);
  // A closed row is opened in either case; `keepExpanded` only prevents an open one from being
  // closed.
  if (found == expandedNotesCellIndexPaths.end())
    expandedNotesCellIndexPaths.push_back(indexPath);
  else if (!keepExpanded)
    expandedNotesCellIndexPaths.erase(found);
}

bool HistoryBloodPressureViewModel::hasReadingsFromSeveralDevices() const {
  std::set<std::string> names;
  for (const auto& reading : bpReadingsList) {
    // Readings without a device name are ignored, and the search stops at the second distinct
    // name.
    std::string name = reading.deviceLocalName();
    if (!name.empty() && names.insert(std::move(name)).second && names.size() > 1)
      return true;
  }
  return false;
}

void HistoryBloodPressureViewModel::showNextHistoryTutorialOverlay() {
  popNextTutorialOverlay(historyTutorialOverlays, historyTutorialOverlayObserver);
}

void HistoryBloodPressureViewModel::showNextBPHistoryTutorialOverlay() {
  popNextTutorialOverlay(bpHistoryTutorialOverlays, bpHistoryTutorialOverlayObserver);
}

int deviceDialogReadingKind(const BloodPressure& reading) {
  // The first match wins: a reading with a non-empty quorel is 0 even at measurement mode 3, and
  // modes 2 to 4 give 1 whatever the atrial fibrillation mode is.
  if (!reading.quorel().empty())
    return 0;
  const int64_t mode = reading.measurementMode();
  if (mode >= 2 && mode <= 4)
    return 1;
  return reading.atrialFibrillationMode() != 0 ? 2 : 3;
}

}  // namespace vantaline
