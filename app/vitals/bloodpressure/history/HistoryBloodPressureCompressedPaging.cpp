// The compressed history's period keys, visible edges and reading range, and its loading, paging
// and readings list: the whole period is fetched into bpReadingsList (newest first) and handed
// to the graph page by page through `readings` (oldest first).
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "base/AppLanguage.h"
#include "base/NotificationExtensions.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/DateHelpers.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace vantaline {

namespace {

using platform::Calendar;
using platform::Date;

// A point needs every value it draws: a reading of 120/80 with pulse 0 counts for the pressure
// graph but not for the pulse graph.
bool plottable(const BloodPressure& reading, bool forPulse) {
  return forPulse ? reading.pulse() >= 1 : reading.systolic() >= 1 && reading.diastolic() >= 1;
}

// The pattern a reading's key is written with, and the one it is read back with.
std::pair<std::string, std::string> keyPatterns(ReadingFetchType type,
                                                const std::string& language) {
  // The first pattern decides which readings share a key, since equal texts merge. Reading the
  // text back drops the finer part of the time: under `all`, 14:35 is written with hour 14 only
  // and comes back as 14:00.
  switch (type) {
    case ReadingFetchType::all:
      return {"yyyy-MM-dd HH Z", "yyyy-MM-dd HH Z"};
    case ReadingFetchType::halfYearly:
      return {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss"};
    case ReadingFetchType::yearly: {
      std::string pattern = localizedDateFormat("MMM, yyyy", language);
      if (pattern.empty())
        pattern = Utilities::isDayFirstDateFormat() ? "MMM yyyy" : "MMM, yyyy";
      return {pattern, dateFormatTemplate(true)};
    }
    default:
      return {"MMM dd, yyyy", dateFormatTemplate(false)};
  }
}

// The key's wall-clock time taken as a moment of the device's zone.
Date deviceLocalMoment(const ReadingDate& key) {
  // Example: a key at 06:00 GMT with a zone of 7200 has the wall time 08:00. On a device five
  // hours behind GMT the result is 13:00 GMT, which that device also shows as 08:00.
  const Date wall = key.date.addingTimeInterval(static_cast<double>(key.timeZone));
  const int offset = platform::TimeZone::current().secondsFromGMT(wall);
  return wall.addingTimeInterval(-static_cast<double>(offset));
}

// Date formatters made on first use, one per zone offset (seconds from GMT).
class ZoneFormatters {
 public:
  using SetUp = std::function<void(platform::DateFormatter&, int)>;
  explicit ZoneFormatters(SetUp setUp) : setUp_(std::move(setUp)) {}
  // The set-up runs only when a zone is first asked for. The returned reference stays good while
  // further zones are added, because the map holds pointers and not the formatters themselves.
  const platform::DateFormatter& at(int zone) {
    auto& made = made_[zone];
    if (!made) {
      made = std::make_unique<platform::DateFormatter>();
      setUp_(*made, zone);
    }
    return *made;
  }

 private:
  SetUp setUp_;
  std::unordered_map<int, std::unique_ptr<platform::DateFormatter>> made_;
};

}  // namespace

// --- Period keys and range ---

bool HistoryBloodPressureCompressedViewModel::hasGraphReadings(bool forPulse) const {
  // Looks at `readings`, the pages handed over so far, and not at the whole period in
  // bpReadingsList.
  auto list = regionRequiresPPWConsent() ? removingPPWAFibReadings(readings) : readings;
  return std::any_of(list.begin(), list.end(),
                     [&](const BloodPressure& r) { return plottable(r, forPulse); });
}

// Keeps the plottable readings, sorts them by start, writes each as key text in its own zone and
// reads the first occurrence of each text back into a date. The result is one key per distinct
// text, in the order of the earliest reading behind it.
std::vector<ReadingDate> HistoryBloodPressureCompressedViewModel::readingDateKeys(bool forPulse) {
  if (readings.empty())
    return {};
  std::vector<BloodPressure> list;
  for (const auto& reading :
       regionRequiresPPWConsent() ? removingPPWAFibReadings(readings) : readings)
    if (plottable(reading, forPulse))
      list.push_back(reading);
  // Duplicates are dropped on first sight, so this order decides both the order of the keys and
  // which reading's zone a shared key carries.
  std::stable_sort(list.begin(), list.end(), [](const BloodPressure& a, const BloodPressure& b) {
    return a.startDate() < b.startDate();
  });
  const std::string language = appLocalizedLanguage();
  const auto [writing, readingBack] = keyPatterns(fetchType, language);
  // Catches what the per-zone skip below cannot: readings from two zones that fall on the same
  // written day give one key, with the zone of the earlier reading. Under `all` the text includes
  // the zone, so those stay apart.
  std::unordered_set<std::string> seen;
  std::vector<ReadingDate> keys;
  // One writer and one reader per zone for the whole list, each set up as dateString and
  // parseDate set up theirs.
  ZoneFormatters writers([&](platform::DateFormatter& writer, int zone) {
    writer.setLocale(platform::Locale(language));
    writer.setTimeZone(
        platform::TimeZone::createWithSecondsFromGMT(zone).value_or(platform::TimeZone::current()));
    writer.setDateFormat(writing);
  });
  ZoneFormatters readers([&](platform::DateFormatter& reader, int zone) {
    if (auto timeZone = platform::TimeZone::createWithSecondsFromGMT(zone))
      reader.setTimeZone(*timeZone);
    reader.setDateFormat(readingBack);
    reader.setLocale(platform::Locale(language));
  });
  // In a zone of a fixed offset the key's text depends only on the local hour (all), the local
  // second (six months) or the local day (the others): a stretch already written is skipped.
  const int64_t stretch = fetchType == ReadingFetchType::all          ? 3600
                          : fetchType == ReadingFetchType::halfYearly ? 1
                                                                      : 86'400;
  // `fixed` tells whether a time zone could be made from the offset. Only then may plain
  // arithmetic on the offset stand in for the formatter; otherwise each reading is written out and
  // compared as text.
  struct Zone {
    bool fixed;
    std::unordered_set<int64_t> written;
  };
  std::unordered_map<int, Zone> zones;
  for (const auto& reading : list) {
    const int zone = static_cast<int>(integerValue(reading.timeZone()));
    const int64_t seconds = reading.startDate() / 1000;
    auto found = zones.find(zone);
    if (found == zones.end())
      found = zones
                  .emplace(zone,
                           Zone{platform::TimeZone::createWithSecondsFromGMT(zone).has_value(), {}})
                  .first;
    if (found->second.fixed && stretch > 1) {
      const int64_t local = seconds + zone;
      // Division rounds toward zero, so a negative remainder takes one more off to round down.
      // With a stretch of 86400, local second -1 gives index -1 and not 0, which keeps it apart
      // from the day that starts at 0.
      const int64_t index = local / stretch - (local % stretch < 0 ? 1 : 0);
      if (!found->second.written.insert(index).second)
        continue;
    }
    const Date instant(static_cast<double>(seconds));
    std::string text = writers.at(zone).string(instant);
    if (!seen.insert(text).second)
      continue;
    // A text that cannot be read back still yields a key, dated at the present moment, so the
    // number of keys equals the number of distinct texts.
    keys.push_back({readers.at(zone).date(text).value_or(Date::now()), zone});
  }
  return keys;
}

// Turns chart positions into the dates at both visible edges. An edge that finds no key keeps the
// current reading date, as does an empty data source.
std::pair<ReadingDate, ReadingDate> HistoryBloodPressureCompressedViewModel::visibleReadingDates(
    int64_t lowerIndex,
    int64_t upperIndex) const {
  ReadingDate lower = currentReadingDate();
  ReadingDate upper = lower;
  const int64_t count = static_cast<int64_t>(dataSourceArray.size());
  if (count == 0)
    return {lower, upper};
  const auto keyAt = [&](int64_t i) -> const ReadingDate* {
    return i >= 0 && i < count ? std::get_if<ReadingDate>(&dataSourceArray[static_cast<size_t>(i)])
                               : nullptr;
  };
  if (lowerIndex < 1) {
    if (const auto* k = keyAt(0))
      lower = *k;
  } else {
    // Clamped before the search: with 10 entries, position 12 starts at 9. The search then moves
    // forward, toward the inside of the visible range.
    int64_t i = std::min(count - 1, lowerIndex);
    // Past the placeholders of a cut-out stretch, to the key after them.
    while (i < count && !keyAt(i))
      ++i;
    if (const auto* k = keyAt(i))
      lower = *k;
  }
  int64_t j = std::max<int64_t>(0, std::min(count - 1, upperIndex));
  if (const auto* k = keyAt(j)) {
    upper = *k;
    // A half-yearly key that is hit directly is carried six days on: a key of 3 March gives 9
    // March as the upper edge.
    if (fetchType == ReadingFetchType::halfYearly)
      upper.date = Calendar::current()
                       .dateByAdding(Calendar::Component::day, 6, upper.date)
                       .value_or(upper.date);
  } else {
    // The upper edge searches backward past placeholders, the mirror of the lower edge, so neither
    // edge is widened beyond the positions asked for.
    while (j >= 0 && !keyAt(j))
      --j;
    if (const auto* k = keyAt(j))
      upper = *k;
  }
  return {lower, upper};
}

// Converts both keys to the device's zone, then moves the end from the start of its period toward
// that period's last second, so that readings inside the last key are covered.
void HistoryBloodPressureCompressedViewModel::setReadingRange(const ReadingDate& from,
                                                              const ReadingDate& to) {
  const Calendar calendar = Calendar::current();
  const Date start = deviceLocalMoment(from);
  Date end = deviceLocalMoment(to);
  // Adds a calendar day and takes a second off: 9 March 00:00 becomes 9 March 23:59:59. The
  // calendar does the adding because a day with a clock change is not 24 hours long.
  const auto dayLater = [&](Date d) -> std::optional<Date> {
    auto next = calendar.dateByAdding(Calendar::Component::day, 1, d);
    return next ? std::optional<Date>(next->addingTimeInterval(-1)) : std::nullopt;
  };
  switch (fetchType) {
    case ReadingFetchType::yearly:
      // A yearly key stands for a month, so the end moves by a month; a single day is the fallback
      // when that sum gives nothing.
      if (auto e = plusOneMonthMinusOneSecond(end))
        end = *e;
      else if (auto d = dayLater(end))
        end = *d;
      break;
    case ReadingFetchType::all: {
      const std::string language = appLocalizedLanguage();
      // Hour keys that fall on the same written day widen the range to the end of that day.
      if (readingDateString(from, language, "MMM dd, yyyy") ==
          readingDateString(to, language, "MMM dd, yyyy"))
        end = endOfDay(start);
      break;
    }
    default:
      if (auto d = dayLater(end))
        end = *d;
      break;
  }
  readingStartDate = start;
  readingEndDate = end;
  // Remembered apart from the two dates so that loadReadings can tell a range set by panning from
  // one chosen otherwise.
  visibleRange_ = {start, end};
}

// --- Loading and paging ---

void HistoryBloodPressureCompressedViewModel::loadReadings() {
  // Raised for a custom range too, although that fetch answers at once: an asynchronous answer
  // still on its way for the former period is then out of date and gets dropped.
  const uint64_t generation = ++compressedLoadGeneration_;
  if (fetchType == ReadingFetchType::custom) {
    // The graph's pan moves the range to its visible part (setReadingRange): a reload of that
    // very range, as a filter choice makes, fetches the custom range again.
    if (customRange_ && visibleRange_ && readingStartDate == visibleRange_->first &&
        readingEndDate == visibleRange_->second) {
      readingStartDate = customRange_->first;
      readingEndDate = customRange_->second;
    }
    // Saved after the restoring above, so it holds the full custom range and not the part that was
    // visible.
    customRange_ = {readingStartDate, readingEndDate};
    readings = BloodPressureDataManager::shared().fetchReadings(readingStartDate, readingEndDate,
                                                                true, false);
    readingsDidLoad();
    return;
  }
  // The fetch holds no ownership: if the view model is gone when the answer comes, the answer is
  // ignored.
  std::weak_ptr<BloodPressureDashboardViewModel> weak = weak_from_this();
  BloodPressure::fetchValidReadingsAsync(true, [weak, generation](std::vector<BloodPressure> list) {
    auto self = std::static_pointer_cast<HistoryBloodPressureCompressedViewModel>(weak.lock());
    // A newer request has taken over: its answer alone is applied.
    if (!self || generation != self->compressedLoadGeneration_)
      return;
    self->readings = std::move(list);
    self->readingsDidLoad();
  });
}

void HistoryBloodPressureCompressedViewModel::readingsDidLoad() {
  loadDailySymptoms();
  loadLatestReading();
  if (fetchType == ReadingFetchType::custom) {
    // resetPaging cuts `readings` down to the first page. With no filter on, making the list
    // before it lets a custom range list all its readings, while the other periods make theirs
    // afterwards and start with one page.
    prepareHistoryReadings();
    resetPaging();
    // Under the morning or evening filter the list made before the reset read the filtered
    // readings of the range loaded before: it is made again from this range's.
    if (isFilterOn)
      prepareHistoryReadings();
  } else {
    resetPaging();
    prepareHistoryReadings();
  }
  postUpdate();
}

void HistoryBloodPressureCompressedViewModel::postUpdate() {
  // Without a shared owner there is no object to send, and the notification goes out with an empty
  // value.
  auto self = weak_from_this().lock();
  platform::NotificationCenter::defaultCenter().post(
      notificationname::updateHistoryBloodPressureView(),
      self ? platform::Value(std::static_pointer_cast<platform::Object>(self)) : platform::Value());
}

void HistoryBloodPressureCompressedViewModel::selectFetchType(ReadingFetchType type) {
  fetchType = type;
  loadRoutines();
  // The range must be set before loading, because a custom load reads its start and end dates.
  updateDateRange(type);
  loadReadings();
  // A custom choice is not stored, so the saved setting keeps the last period that was not custom.
  if (type != ReadingFetchType::custom)
    platform::UserDefaults::standard()->setInteger(static_cast<int64_t>(type),
                                                   kSelectedGraphChoiceKey);
}

// Expects `readings` to hold the complete result of a load. It moves that into bpReadingsList and
// refills `readings` with the first page, so a second call without a new load would take that page
// for the whole period.
void HistoryBloodPressureCompressedViewModel::resetPaging() {
  isFilterOn = false;
  bpReadingsList = readings;
  // Pages are cut from the front, so newest first makes the first page the latest readings.
  sortByLocalDate(bpReadingsList, true);
  pageIndex = 0;
  readings.clear();
  hasNocturnalReading = !nocturnalReadingsIn(bpReadingsList).empty();
  if (showOnlyNocturnalReadings && (fetchType == ReadingFetchType::all || !isShowingGraph))
    bpReadingsList = nocturnalReadingsIn(bpReadingsList);
  if (!isShowingGraph && (showMorningReadingsOnly || showEveningReadingsOnly)) {
    isFilterOn = true;
    filterReadings();
  }
  computeListAverages();
  if (!(isFilterOn ? filteredBpReadingsList : bpReadingsList).empty())
    loadNextPage();
}

// Example: with a page size of 50 and 120 readings, pageIndex 2 covers positions 100 to 119. The
// readings are appended and the whole of `readings` is sorted oldest first again.
void HistoryBloodPressureCompressedViewModel::loadNextPage() {
  isPaging = true;
  const int64_t size = pageSize();
  const int64_t count = static_cast<int64_t>(bpReadingsList.size());
  int64_t begin = pageIndex * size;
  int64_t end = std::min(count, begin + size);
  // Asked past the end, the page is the whole list; the de-duplication below absorbs it.
  if (size <= 0 || begin >= count) {
    begin = 0;
    end = count;
  }
  if (end > begin) {
    // A reading is recognised by its start time, so two readings with the same start count as one
    // here.
    std::unordered_set<int64_t> present;
    for (const auto& r : readings)
      present.insert(r.startDate());
    std::vector<BloodPressure> added;
    for (int64_t i = begin; i < end; ++i) {
      const auto& r = bpReadingsList[static_cast<size_t>(i)];
      if (present.insert(r.startDate()).second)
        added.push_back(r);
    }
    readings.insert(readings.end(), added.begin(), added.end());
    if (allNotesOn) {
      // The rows the new readings take in the readings list (newest first).
      std::vector<BloodPressure> list = readings;
      sortByLocalDate(list, true);
      std::unordered_set<int64_t> fresh;
      for (const auto& r : added)
        fresh.insert(r.startDate());
      for (size_t row = 0; row < list.size(); ++row)
        if (fresh.count(list[row].startDate()))
          expandedNotesCellIndexPaths.push_back({0, static_cast<int>(row)});
    }
  }
  // Advances even when the page added nothing, which the loops that wait on pageIndex need in
  // order to end.
  ++pageIndex;
  sortByLocalDate(readings, false);
  if (!readings.empty()) {
    const Date first(static_cast<double>(readings.front().measurementLocalDate() / 1000));
    fromDate = fetchType == ReadingFetchType::all ? first : Calendar::current().startOfDay(first);
  }
  isPaging = false;
}

// Under a filter a page may add no visible row. Pages are loaded until the row count changes or
// the list is used up, so one request does not end without effect while pages remain.
void HistoryBloodPressureCompressedViewModel::loadNextListPage() {
  const size_t shown = historyBPReadings.size();
  const auto count = static_cast<int64_t>(bpReadingsList.size());
  do {
    loadNextPage();
    prepareHistoryReadings();
  } while (historyBPReadings.size() == shown &&
           pageIndex * std::max<int64_t>(pageSize(), 1) < count);
}

// Small lists get a fixed page, larger ones a share of their length: weekly gives 50 for 200
// readings, and for 480 it gives 480 / 24 * 7 = 140. Above 400 readings the monthly share exceeds
// the list, so a single page takes it all.
int64_t HistoryBloodPressureCompressedViewModel::pageSize() const {
  const auto n = static_cast<int64_t>(bpReadingsList.size());
  const double r = static_cast<double>(n) / 24.0;
  const auto whole = [](double v) { return static_cast<int64_t>(v); };
  const int64_t daily = n <= 40 ? 10 : whole(r);
  switch (fetchType) {
    case ReadingFetchType::daily:
      return daily;
    case ReadingFetchType::weekly:
    case ReadingFetchType::custom:
      return n <= 200 ? 50 : whole(r * 7);
    case ReadingFetchType::monthly:
      return n <= 400 ? 100 : whole(r * 31);
    case ReadingFetchType::all:
      // Keeps the page from shrinking just above the fixed size: 48 readings would give 48 / 24 =
      // 2, which is raised to 10.
      return std::max<int64_t>(10, daily);
    case ReadingFetchType::yearly:
      return n <= 1800 ? 600 : whole(r * 31 * 12);
    case ReadingFetchType::halfYearly:
      return n <= 1200 ? 300 : whole(r * 24);
  }
  return daily;
}

void HistoryBloodPressureCompressedViewModel::prepareHistoryReadings() {
  historyBPReadings.clear();
  std::vector<BloodPressure> list = readings;
  sortByLocalDate(list, true);
  hasNocturnalReading = !nocturnalReadingsIn(bpReadingsList).empty();
  // The nocturnal filter draws on the whole period at once, not on the pages loaded so far.
  if (showOnlyNocturnalReadings && (fetchType == ReadingFetchType::all || !isShowingGraph))
    list = nocturnalReadingsIn(bpReadingsList);
  const int64_t size = pageSize();
  auto& manager = BloodPressureDataManager::shared();
  for (const bool morning : {true, false}) {
    if (!(morning ? showMorningReadingsOnly : showEveningReadingsOnly) || isShowingGraph)
      continue;
    const auto filtered = static_cast<int64_t>(filteredBpReadingsList.size());
    // When the filtered readings fit in one page they are taken as they are. Otherwise only the
    // loaded pages are sifted, so that the list grows with paging.
    if (size < filtered) {
      std::vector<BloodPressure> kept;
      for (const auto& r : list)
        if (morning ? manager.isMorningReading(r) : manager.isEveningReading(r))
          kept.push_back(r);
      list = std::move(kept);
      // Too few matches for a page: load another and start over. With 170 filtered readings and a
      // size of 50 this repeats only while pageIndex is below 3, and each load raises it. The
      // inner call stores the rows, hence the return without storing.
      if (static_cast<int64_t>(list.size()) < size && size > 0 && pageIndex < filtered / size) {
        loadNextPage();
        prepareHistoryReadings();
        postUpdate();
        return;
      }
    } else {
      list = filteredBpReadingsList;
    }
  }
  historyBPReadings = std::move(list);
}

std::optional<HistoryItem> HistoryBloodPressureCompressedViewModel::reading(
    const platform::ui::IndexPath& indexPath) const {
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= historyBPReadings.size())
    return std::nullopt;
  return HistoryItem(historyBPReadings[static_cast<size_t>(indexPath.row)]);
}

// Searches the whole period, so the result does not move as pages come in. Readings without usable
// values are passed over, and 0 means that none was usable.
double HistoryBloodPressureCompressedViewModel::minimumValue(bool isPulse) {
  std::optional<int64_t> smallest;
  for (const auto& r : bpReadingsList) {
    if (isPulse) {
      if (r.pulse() > 0)
        smallest = std::min(smallest.value_or(r.pulse()), r.pulse());
      continue;
    }
    if (r.systolic() <= 0 || r.diastolic() <= 0)
      continue;
    // For 120/80 and 118/76 this ends at 76. Systolic is compared as well, so the result holds
    // even if a reading's diastolic is the larger number.
    smallest = std::min({smallest.value_or(r.systolic()), r.systolic(), r.diastolic()});
  }
  return static_cast<double>(smallest.value_or(0));
}

bool HistoryBloodPressureCompressedViewModel::updateAverages(
    const std::vector<BloodPressure>& list) {
  const auto average = BloodPressureDataManager::shared().averageOfReadings(list);
  // The casts drop the fraction and do not round: 121.7 is kept as 121.
  bpSysAverage = static_cast<int64_t>(average.systolic);
  bpDiaAverage = static_cast<int64_t>(average.diastolic);
  return average.afib;
}

XValueFormat HistoryBloodPressureCompressedViewModel::xValueFormat() {
  return XValueFormat::time;
}

// --- Editing and filters ---

void HistoryBloodPressureCompressedViewModel::deleteReading(const BloodPressure& deleted) {
  // The reading leaves every list it is in; the rows keep their filter and their pages.
  const int64_t key = deleted.startDate();
  const auto row = std::find_if(historyBPReadings.begin(), historyBPReadings.end(),
                                [key](const BloodPressure& r) { return r.startDate() == key; });
  // The row number has to be taken before the reading is erased, since the expanded notes are kept
  // by row.
  if (row != historyBPReadings.end())
    forgetExpandedRow({0, static_cast<int>(row - historyBPReadings.begin())}, false);
  for (auto* list : {&bpReadingsList, &filteredBpReadingsList, &historyBPReadings})
    std::erase_if(*list, [key](const BloodPressure& r) { return r.startDate() == key; });
  // The rows below the deleted one move up, so a kept selection could point at a different
  // reading.
  selectedIndexPath.reset();
}

void HistoryBloodPressureCompressedViewModel::expandAllNotes(bool expand) {
  // Cleared first in both cases, so expanding twice leaves no row listed twice.
  expandedNotesCellIndexPaths.clear();
  if (!expand)
    return;
  for (size_t row = 0; row < historyBPReadings.size(); ++row)
    expandedNotesCellIndexPaths.push_back({0, static_cast<int>(row)});
}

}  // namespace vantaline
