/*
 * Loads the weight readings from the database, pages them and turns the loaded part into list
 * rows, x positions and chart entries. loadReadings puts the whole fetch into readingsArr,
 * resetPagination hands it over to weightDataReadings, and paginateReadings brings it back page by
 * page. The graph is built from readingsArr in two steps: buildDataSource first, then chartEntries
 * with the same choice of weight or body composition, because the entries take their x from
 * dataSourceArray. historyWeightReadings is a sorted copy of readingsArr and stays as it was until
 * rebuildHistoryList runs.
 */
#include "vitals/weight/HistoryWeightCompressedViewModel.h"

#include "vitals/weight/HistoryWeightViewModel.h"

#include <algorithm>
#include <cmath>

#include <set>
#include <unordered_map>

#include "base/NotificationExtensions.h"
#include "base/VitalDataCategory.h"
#include "base/units/Util.h"
#include "data/WeightProfile.h"
#include "history/ReadingList.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "ui/ColorHelpers.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "ui/WeightUnitLabel.h"
#include "user/UserProfileManager.h"
#include "vitals/oxygen/HistoryGraphData.h"
#include "vitals/weight/HistoryWeightServices.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace {

using platform::charts::ChartEntry;
using platform::charts::EntryPtr;
using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::TextAttributes;

constexpr const char* kWeightTooltipColor = "#0A1F44";
constexpr const char* kWeightBodyFatColor = "#0168B5";
constexpr const char* kWeightMuscleColor = "#CF1B1B";

int weightOffsetOf(const Weight& reading) {
  return graphOffset(integerValue(reading.timeZone()));
}

// Both percentages must be above 0: a reading with 22.0 body fat and 0 or -1 for muscle is left
// out, so the two curves are averaged over the same readings.
bool hasBodyCompositionValues(const Weight& reading) {
  return reading.bodyFatPercentage() > 0 && reading.skeletalMusclePercentage() > 0;
}

// The one filter behind the x positions, the chart entries and the minimum value. If positions and
// entries used different filters, a period could have an entry but no position. The flag is
// captured by value, so the lambda may outlive this call.
auto weightDrawnBy(bool bodyComposition) {
  return [bodyComposition](const Weight& reading) {
    return bodyComposition ? hasBodyCompositionValues(reading) : reading.measurement() > 0;
  };
}

// The weight as the graph plots it: kilograms unrounded, pounds to 1 decimal for every other unit,
// stone included. Without a unit there is no value, and callers skip the reading or the entry.
std::optional<double> plottedInUnit(const Weight& reading, const std::optional<std::string>& unit) {
  if (!unit || *unit == "kg")
    return unit ? std::optional<double>(reading.measurement()) : std::nullopt;
  return HistroyWeightCellViewModel::roundedTo(WeightGraphViewModel::pounds(reading.measurement()),
                                               1);
}

TextAttributes weightValueAttributes() {
  return TextAttributes(WQFonts::latoBold18(), colorFromHexString(kWeightTooltipColor, 1));
}

// "25.0", "25.3"; "--" for 0 and -1.
std::string compositionValueText(double value) {
  if (value == 0 || value == -1)
    return "--";
  return Weight::decimalText(value);
}

}  // namespace

// Created once per chartEntries call, so the unit, texts and fonts are not looked up again for
// each period. unitLabel is initialised from unit, so unit must stay declared before it. A missing
// unit compares unequal to "kg" and takes the label for 0.
struct HistoryWeightCompressedViewModel::EntryStyle {
  std::optional<std::string> unit = WeightGraphViewModel::userUnit();
  std::string unitLabel = weightUnitLabel(unit == "kg" ? 1 : 0);
  std::string stone = localized("def_stone");
  std::string pound = localized("def_lb");
  bool decimalComma = HistroyWeightCellViewModel::usesDecimalComma();
  TextAttributes value = weightValueAttributes();
};

namespace {

// The weight text of a pound average for a stone user: "11 def_stone 6 def_lb".
std::string stoneTooltipText(double pounds, const std::string& stone, const std::string& pound) {
  // stonesAndPounds takes kilograms, so the average is converted back first. The text above
  // belongs to an average of 160 pounds: 11 × 14 + 6.
  const float kilograms = Util::conversionLbsKg(static_cast<float>(pounds));
  const auto [whole, rest] = HistroyWeightCellViewModel::stonesAndPounds(kilograms);
  // A flag of 1 picks the whole stones, 0 the remaining pounds; a number that cannot be formatted
  // becomes an empty text.
  auto part = [whole = whole, rest = rest](int flag) {
    return decimalFormatted(Weight::decimalText(flag ? whole : rest)).value_or("");
  };
  return part(1) + " " + stone + " " + part(0) + " " + pound;
}

}  // namespace

// The range starts out as today, from midnight to the moment of creation, until setCustomDateRange
// replaces it.
HistoryWeightExtendedViewModel::HistoryWeightExtendedViewModel()
    : userGoals(UserGoals::current(UserProfileManager::currentUserEmail())),
      readingStartDate(platform::Calendar::current().startOfDay(platform::Date::now())),
      readingEndDate(platform::Date::now()) {}

void sortAscending(std::vector<Weight>& readings, WeightSortKey key) {
  std::stable_sort(readings.begin(), readings.end(), [key](const Weight& a, const Weight& b) {
    return key == WeightSortKey::startDate ? a.startDate() < b.startDate()
                                           : a.measurementLocalDate() < b.measurementLocalDate();
  });
}

// Replaces readingsArr with the complete fetch, not a page. A caller that pages must run
// resetPagination afterwards, as reloadReadings does. If the database does not open, the handle
// held before is kept.
void HistoryWeightExtendedViewModel::loadReadings(bool all) {
  if (auto database = platform::db::Database::open())
    database_ = *database;
  auto& manager = WeightDataManager::shared();
  readingsArr = all ? manager.fetchPositiveReadings(true, false, false)
                    : manager.fetchReadings(readingStartDate, readingEndDate, true);
  // Only the body-composition chart drops readings here; the list view keeps those without
  // percentages even when that graph type is chosen.
  if (graphViewType == WeightGraphViewType::otherBodyCompositions &&
      viewType == HistoryWeightExtendedViewType::chart)
    std::erase_if(readingsArr, [](const Weight& r) { return !hasBodyCompositionValues(r); });
  // The graph view model receives the whole fetch, before paging cuts readingsArr down.
  graphViewModel->weightData = readingsArr;
}

// Only stores the range: the readings in memory stay those of the old range until
// loadReadings(false) runs.
void HistoryWeightExtendedViewModel::setCustomDateRange(platform::Date start, platform::Date end) {
  readingStartDate = start;
  readingEndDate = end;
  Utilities::saveTimestamp(start, "weightHistoryCustomMonthStartDate");
  Utilities::saveTimestamp(end, "weightHistoryCustomMonthEndDate");
}

void HistoryWeightExtendedViewModel::resetPagination() {
  if (restartReadingPages(readingsArr, weightDataReadings, pageIndex))
    paginateReadings();
}

namespace {

// The page `index` of `size` elements, cut at the end; empty past it.
std::vector<Weight> pageOf(const std::vector<Weight>& list, int index, int size) {
  // Negative indexes are refused before the casts below, which would turn them into huge unsigned
  // positions.
  if (index < 0 || size <= 0)
    return {};
  // With 120 elements and a size of 50, page 2 covers 100 to 119 because its end is cut to 120,
  // and page 3 starts at 150 and is empty.
  const size_t from = static_cast<size_t>(index) * static_cast<size_t>(size);
  if (from >= list.size())
    return {};
  const size_t to = std::min(list.size(), from + static_cast<size_t>(size));
  return {list.begin() + static_cast<std::ptrdiff_t>(from),
          list.begin() + static_cast<std::ptrdiff_t>(to)};
}

}  // namespace

void HistoryWeightExtendedViewModel::paginateReadings() {
  isPaging = true;
  auto page = pageOf(weightDataReadings, pageIndex, kPageSize);
  readingsArr.insert(readingsArr.end(), page.begin(), page.end());
  // The index advances even when the page was empty, so a call past the end changes nothing but
  // pageIndex.
  ++pageIndex;
  // Pages arrive newest first, so an older page lands behind the newer one; the chart needs it in
  // front. The list keeps the order in which the pages came.
  if (viewType == HistoryWeightExtendedViewType::chart)
    sortAscending(readingsArr, WeightSortKey::measurementLocalDate);
  isPaging = false;
}

void HistoryWeightExtendedViewModel::showNextTutorialOverlay() {
  popNextTutorialOverlay(tutorialOverlays, tutorialOverlayObserver);
}

void HistoryWeightExtendedViewModel::showNextWeightTutorialOverlay() {
  popNextTutorialOverlay(tutorialWeightOverlays, tutorialWeightOverlayObserver);
}

// Touches only the database: the view model's lists still hold the reading until they are reloaded
// or refreshed.
bool deleteReading(const Weight& reading) {
  auto database = platform::db::Database::open();
  if (!database || !*database) {
    platform::Log::write(platform::LogLevel::Error, "HistoryWeightCompressedViewModel",
                         "delete: the database did not open");
    return false;
  }
  // The mark is set on a detached copy, which is then written over the stored record; the record
  // itself is not removed.
  Weight deleted(reading.detachedCopy());
  deleted.markDeleted();
  auto written =
      (*database)->write([&] { (*database)->add(deleted, platform::db::UpdatePolicy::modified); });
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, "HistoryWeightCompressedViewModel",
                         "delete: " + written.error().description());
    return false;
  }
  queueReadingUpload(VitalDataCategory::weight);
  return true;
}

// For weight the search starts from the goal, so with readings of 70 and 72 kg and a goal of 75
// the result is 75. An empty list gives 0 before the goal is looked at.
double maximumWeightValue(const std::vector<Weight>& list, bool bodyComposition) {
  if (list.empty())
    return 0;
  double best = 0;
  if (bodyComposition) {
    for (const auto& reading : list)
      best = std::max({best, reading.bodyFatPercentage(), reading.skeletalMusclePercentage()});
    return best;
  }
  const auto unit = WeightGraphViewModel::userUnit();
  best = WeightGraphViewModel::goalWeightInUserUnit().value_or(0);
  for (const auto& reading : list)
    if (auto value = plottedInUnit(reading, unit))
      best = std::max(best, *value);
  return best;
}

// Starts without a value instead of 0, since 0 would win every comparison. Readings the graph does
// not draw are skipped, so a missing percentage of 0 cannot become the minimum.
double minimumWeightValue(const std::vector<Weight>& list, bool bodyComposition) {
  const auto unit = WeightGraphViewModel::userUnit();
  std::optional<double> lowest;
  auto lower = [&](double v) { lowest = lowest ? std::min(*lowest, v) : v; };
  for (const auto& reading : list) {
    if (!weightDrawnBy(bodyComposition)(reading))
      continue;
    if (bodyComposition) {
      lower(reading.bodyFatPercentage());
      lower(reading.skeletalMusclePercentage());
    } else if (auto value = plottedInUnit(reading, unit)) {
      lower(*value);
    }
  }
  if (!lowest)
    return 0;
  // The goal can lower a minimum that readings have set but never makes one alone. Readings of 70
  // and 72 kg with a goal of 65 give 65; no drawn readings and the same goal give 0.
  if (!bodyComposition)
    if (auto goal = WeightGraphViewModel::goalWeightInUserUnit())
      lower(*goal);
  return *lowest;
}

// fromDate is today's midnight only until paginateReadings has loaded a reading.
HistoryWeightCompressedViewModel::HistoryWeightCompressedViewModel()
    : fromDate(platform::Calendar::current().startOfDay(platform::Date::now())),
      averageSeparator(localized("def_avg") + " - ") {}

// The order matters: loadReadings fills readingsArr with everything, resetPagination reduces it to
// the first page, and rebuildHistoryList copies that page into the rows. The notification comes
// last, so its observers find finished lists.
void HistoryWeightCompressedViewModel::reloadReadings() {
  loadReadings(true);
  graphViewModel->loadLatestReading();
  resetPagination();
  rebuildHistoryList();
  // weak_from_this gives an empty pointer when no shared_ptr owns the model, where
  // shared_from_this would throw; the notification then carries an empty value.
  auto self = weak_from_this().lock();
  platform::NotificationCenter::defaultCenter().post(
      notificationname::updateHistoryWeightView(),
      self ? platform::Value(std::static_pointer_cast<platform::Object>(self)) : platform::Value());
}

void HistoryWeightCompressedViewModel::paginateReadings() {
  isPaging = true;
  // Everything up to the end of the page, so that a reading that moved up when a newer one left
  // the list (a deletion, another phone's change) is loaded too, not stepped over; a reading
  // loaded twice counts once.
  const int size = pageSize();
  std::vector<Weight> upToPage;
  // With pageIndex 1 and a size of 50 this takes the first 100 readings, not just 50 to 99.
  if (pageIndex >= 0 && size > 0)
    upToPage = pageOf(weightDataReadings, 0, (pageIndex + 1) * size);
  // Readings are told apart by startDate. The set begins with those already loaded and grows while
  // the page is added, so repeats inside the page are dropped as well.
  std::set<int64_t> loaded;
  for (const auto& reading : readingsArr)
    loaded.insert(reading.startDate());
  for (const auto& reading : upToPage)
    if (loaded.insert(reading.startDate()).second)
      readingsArr.push_back(reading);
  ++pageIndex;
  sortAscending(readingsArr, WeightSortKey::measurementLocalDate);
  if (!readingsArr.empty()) {
    // The local time is in milliseconds and Date takes seconds; the integer division drops the
    // fraction, so 1700000123456 becomes 1700000123.
    const platform::Date oldest(
        static_cast<double>(readingsArr.front().measurementLocalDate() / 1000));
    // The hourly graph keeps the oldest reading's exact time; the other types go back to the start
    // of its day. With nothing loaded fromDate stays unchanged.
    fromDate = readingType == ReadingFetchType::all
                   ? oldest
                   : platform::Calendar::current().startOfDay(oldest);
  }
  isPaging = false;
}

// Small lists get a fixed page; larger ones a share of the total. The fraction is cut only after
// multiplying: 250 weekly readings give 250 / 24 × 7 = 72.9, so 72, where cutting first would give
// 70. A result larger than the list is harmless, since pageOf stops at its end.
int HistoryWeightCompressedViewModel::pageSize() const {
  const auto n = static_cast<double>(weightDataReadings.size());
  const double q = n / 24;
  auto cut = [](double v) { return static_cast<int>(std::trunc(v)); };
  switch (readingType) {
    case ReadingFetchType::weekly:
      return n <= 200 ? 50 : cut(q * 7);
    case ReadingFetchType::monthly:
      return n <= 400 ? 100 : cut(q * 31);
    case ReadingFetchType::yearly:
      return n <= 1800 ? 600 : cut(q * 31 * 12);
    case ReadingFetchType::all:
      // The lower bound keeps pages usable just above 40 readings: 50 would give 2 and is raised
      // to 10, while 480 gives 20.
      return n <= 40 ? 10 : std::max(cut(q), 10);
    default:
      return n <= 40 ? 10 : cut(q);
  }
}

// Relies on the counts buildDataSource has just set. Each way out that can ask for more returns
// `unloaded`, so paging stops once readingsArr holds as many readings as weightDataReadings.
bool HistoryWeightCompressedViewModel::needsMoreReadings() const {
  const int p = periodsPerScreen();
  // The last build should add about four screens of positions, three for yearly: 28 for weekly, 36
  // for yearly. A weekly build that added 9 asks for another page; one that added 28 goes on to
  // the next test.
  const int f = readingType == ReadingFetchType::yearly ? p * 3 : p * 4;
  const bool unloaded = readingsArr.size() != weightDataReadings.size();
  if (newCalculatedDataSourceCount >= 1 && newCalculatedDataSourceCount < f)
    return unloaded;
  // With no new positions, or enough of them, one position more than a screen holds is sufficient.
  if (dataSourceArray.size() > static_cast<size_t>(p))
    return false;
  return unloaded;
}

void HistoryWeightCompressedViewModel::rebuildHistoryList() {
  // The old row keys must be taken before the list is replaced; afterwards nothing tells which
  // reading an open row belonged to.
  const auto before = historyRowKeys();
  historyWeightReadings = readingsArr;
  sortNewestFirst(historyWeightReadings);
  followExpandedRows(before);
}

std::vector<int64_t> HistoryWeightCompressedViewModel::historyRowKeys() const {
  std::vector<int64_t> keys;
  keys.reserve(historyWeightReadings.size());
  for (const auto& reading : historyWeightReadings)
    keys.push_back(reading.startDate());
  return keys;
}

// Old row to start date to new row. With rows 900, 800, 700 and row 2 open, deleting 800 moves the
// open row to 1; deleting 700 closes it. A path outside the old rows closes too.
void HistoryWeightCompressedViewModel::followExpandedRows(const std::vector<int64_t>& before) {
  std::unordered_map<int64_t, int> rowOf;
  for (size_t row = 0; row < historyWeightReadings.size(); ++row)
    rowOf.emplace(historyWeightReadings[row].startDate(), static_cast<int>(row));
  auto moved = [&](const platform::ui::IndexPath& path) -> std::optional<platform::ui::IndexPath> {
    if (path.row < 0 || static_cast<size_t>(path.row) >= before.size())
      return std::nullopt;
    const auto found = rowOf.find(before[static_cast<size_t>(path.row)]);
    if (found == rowOf.end())
      return std::nullopt;
    return platform::ui::IndexPath{path.section, found->second};
  };
  std::vector<platform::ui::IndexPath> open;
  // Rows with the same start date lead to the same new row, so a path already taken over is not
  // added twice.
  for (const auto& path : expandedNotesCellIndexPaths)
    if (auto now = moved(path); now && std::find(open.begin(), open.end(), *now) == open.end())
      open.push_back(*now);
  expandedNotesCellIndexPaths = std::move(open);
  if (expandedCellIndexPath)
    expandedCellIndexPath = moved(*expandedCellIndexPath);
}

// Updates readingsArr and weightDataReadings in place, keeping order and paging. The rows are a
// separate copy, so rebuildHistoryList must follow, as in handleUploadResponse.
void HistoryWeightCompressedViewModel::refreshStoredReading(int64_t startDate) {
  auto database = platform::db::Database::open();
  if (!database)
    return;
  (*database)->refresh();
  const auto stored = WeightDataManager::shared().fetchReading(startDate, true, **database);
  if (!stored)
    return;
  for (auto* list : {&readingsArr, &weightDataReadings})
    for (auto& reading : *list)
      if (reading.startDate() == startDate)
        reading = *stored;
}

void HistoryWeightCompressedViewModel::refreshStoredReadings() {
  auto database = platform::db::Database::open();
  if (!database || !*database)
    return;
  (*database)->refresh();
  // The readings as a full load takes them, the loaded pages kept: every stored reading as
  // new as the oldest loaded one (all of them when every page was loaded), so that readings
  // another phone added or changed show with the others and its deletions leave.
  const bool everyPage = readingsArr.size() >= weightDataReadings.size();
  // Worked out from the old lists, so it has to come before they are replaced. It marks how far
  // back the loaded pages reach.
  std::optional<int64_t> oldestLoaded;
  for (const auto& reading : readingsArr)
    if (!oldestLoaded || reading.measurementLocalDate() < *oldestLoaded)
      oldestLoaded = reading.measurementLocalDate();
  auto stored = WeightDataManager::shared().fetchPositiveReadings(true, false, false);
  if (graphViewType == WeightGraphViewType::otherBodyCompositions &&
      viewType == HistoryWeightExtendedViewType::chart)
    std::erase_if(stored, [](const Weight& r) { return !hasBodyCompositionValues(r); });
  graphViewModel->weightData = stored;
  weightDataReadings = stored;
  sortNewestFirst(weightDataReadings);
  readingsArr.clear();
  // If the oldest loaded reading is at 500 and 700, 500 and 300 are stored, the first two are kept
  // and 300 waits for a later page. When both lists were empty, everyPage is true and all stored
  // readings are taken. pageIndex is not changed.
  for (const auto& reading : stored)
    if (everyPage || (oldestLoaded && reading.measurementLocalDate() >= *oldestLoaded))
      readingsArr.push_back(reading);
  rebuildHistoryList();
}

bool HistoryWeightCompressedViewModel::hasSyncError(const platform::ui::IndexPath& path) const {
  if (path.row < 0 || static_cast<size_t>(path.row) >= historyWeightReadings.size())
    return false;
  const Weight& reading = historyWeightReadings[static_cast<size_t>(path.row)];
  // Synced at 100, changed at 200 and a weight sync at 300 is an error; with the last sync at 150
  // the change is merely still waiting.
  return reading.syncTimestamp() < reading.updatedTimestamp() &&
         reading.updatedTimestamp() < lastSyncTimestamp(VitalDataCategory::weight);
}

bool HistoryWeightCompressedViewModel::hasReadingsFromSeveralDevices() const {
  std::set<std::string> names;
  for (const auto& reading : historyWeightReadings)
    if (!reading.deviceLocalName().empty())
      names.insert(reading.deviceLocalName());
  return names.size() > 1;
}

// With keepIfPresent the call only opens: notes already open stay open instead of closing.
void HistoryWeightCompressedViewModel::toggleNotesExpanded(const platform::ui::IndexPath& path,
                                                           bool keepIfPresent) {
  auto& open = expandedNotesCellIndexPaths;
  const auto found = std::find(open.begin(), open.end(), path);
  if (found == open.end())
    open.push_back(path);
  else if (!keepIfPresent)
    open.erase(found);
}

void HistoryWeightCompressedViewModel::handleUploadResponse(
    const platform::Dictionary& response,
    std::weak_ptr<HistoryWeightCompressedViewModel> model,
    const Weight& reading,
    std::function<void(bool)> completion) {
  auto main = platform::DispatchQueue::main();
  if (model.expired()) {
    main->async([completion] { completion(false); });
    return;
  }
  // Only a boolean true counts as success; an empty answer, a missing key or another type goes to
  // the failure branch.
  const auto success = response.get("success");
  // The start date is copied into the block because `reading` is a reference that may be gone when
  // the main queue runs it. The model is locked again there for the same reason; if it has gone
  // meanwhile, the upload still succeeded and completion gets true.
  if (!response.empty() && success.isBool() && success.boolValue()) {
    // The list is rebuilt before the answer is reported, so a reload shows the new rows.
    main->async([model, completion, start = reading.startDate()] {
      if (auto alive = model.lock()) {
        alive->refreshStoredReading(start);
        alive->rebuildHistoryList();
      }
      completion(true);
    });
    return;
  }
  if (auto services = HistoryWeightServices::shared())
    services->logUploadFailure(response, reading);
  main->async([completion] { completion(false); });
}

int HistoryWeightCompressedViewModel::periodsPerScreen() const {
  return graphVisiblePositions(readingType);
}

std::vector<ReadingDate> HistoryWeightCompressedViewModel::graphPeriodDates(
    bool bodyComposition) const {
  // Works on the loaded pages only, so each further page can add older periods in front.
  return graphGroupDates(graphStamps(readingsArr, weightDrawnBy(bodyComposition), weightOffsetOf),
                         readingType);
}

void HistoryWeightCompressedViewModel::buildDataSource(bool bodyComposition) {
  dataSourceArray = graphPositions(graphPeriodDates(bodyComposition), readingType);
  // The growth since the count noted in oldDataSourceCount: 40 positions after 31 give 9.
  // needsMoreReadings decides by this number.
  newCalculatedDataSourceCount = static_cast<int>(dataSourceArray.size()) - oldDataSourceCount;
}

std::pair<ReadingDate, ReadingDate> HistoryWeightCompressedViewModel::visibleDateRange(
    int lowestX,
    int highestX) const {
  return graphVisibleDates(dataSourceArray, lowestX, highestX);
}

std::pair<ReadingDate, ReadingDate> HistoryWeightCompressedViewModel::visibleReadingRange(
    int lowestX,
    int highestX) const {
  auto range = graphVisibleDates(dataSourceArray, lowestX, highestX);
  if (!dataSourceArray.empty()) {
    const size_t last = dataSourceArray.size() - 1;
    // Brings the start into the array: a negative x becomes 0, and 14 among 10 positions becomes
    // 9. The test for an empty array above keeps `last` from wrapping below 0.
    const size_t low = lowestX <= 0 ? 0 : std::min(static_cast<size_t>(lowestX), last);
    if (!readingDateAt(dataSourceArray, low))
      range.first = currentReadingDate();
  }
  return range;
}

void HistoryWeightCompressedViewModel::setVisibleDateRange(const ReadingDate& from,
                                                           const ReadingDate& to) {
  std::tie(readingStartDate, readingEndDate) = graphReadingRange(from, to, readingType);
}

int HistoryWeightCompressedViewModel::dataSourceIndex(int64_t localTimestamp) const {
  return graphScrollIndex(dataSourceArray, readingType, localTimestamp);
}

// The muscle average comes first and the fat average second; mixing them up would swap the curves
// without a compile error. An empty list returns early, which avoids dividing by 0.
std::pair<double, double> HistoryWeightCompressedViewModel::averageBodyComposition(
    const std::vector<Weight>& list) {
  if (list.empty())
    return {0, 0};
  double muscle = 0;
  double fat = 0;
  for (const auto& reading : list) {
    muscle += reading.skeletalMusclePercentage();
    fat += reading.bodyFatPercentage();
  }
  const double n = static_cast<double>(list.size());
  return {HistroyWeightCellViewModel::roundedTo(muscle / n, 1),
          HistroyWeightCellViewModel::roundedTo(fat / n, 1)};
}

// Builds the point of one period. inPeriod must not be empty and must be oldest first, as its last
// element is taken as the newest reading, which supplies the time stamp and travels with the
// entry.
EntryPtr HistoryWeightCompressedViewModel::makeEntry(WeightDataSetType set,
                                                     const ReadingDate& period,
                                                     size_t x,
                                                     const std::vector<Weight>& inPeriod,
                                                     const EntryStyle& style) const {
  const auto& unit = style.unit;
  const Weight& newest = inPeriod.back();
  const GraphStamp stamp{newest.startDate(), newest.measurementLocalDate(), weightOffsetOf(newest)};
  const size_t count = inPeriod.size();
  double y = 0;
  AttributedString tooltip;
  Color dot = Color::black();
  switch (set) {
    case WeightDataSetType::weight: {
      if (!unit)
        return nullptr;
      double sum = 0;
      for (const auto& reading : inPeriod)
        sum += plottedInUnit(reading, unit).value_or(0);
      // Pound values are already rounded one by one before averaging: 150.1, 150.2 and 150.6 give
      // 450.9 / 3 = 150.3. Kilograms keep 2 decimals: 70.1, 70.2 and 70.2 give 70.17.
      y = HistroyWeightCellViewModel::roundedTo(sum / static_cast<double>(count),
                                                *unit == "kg" ? 2 : 1);
      std::string text;
      if (*unit == "st")
        text = stoneTooltipText(y, style.stone, style.pound);
      else
        text = HistroyWeightCellViewModel::displayNumber(y, style.decimalComma) + " " +
               style.unitLabel;
      tooltip = graphTooltip(graphPointLabel(readingType, period, count, stamp), count,
                             averageSeparator, AttributedString(text, style.value));
      break;
    }
    // Body-fat points keep an empty tooltip; the muscle point of the same period shows both
    // percentages.
    case WeightDataSetType::bodyFat:
      y = averageBodyComposition(inPeriod).second;
      dot = colorFromHexString(kWeightBodyFatColor, 1);
      break;
    case WeightDataSetType::skeletalMuscle: {
      const auto [muscle, fat] = averageBodyComposition(inPeriod);
      y = muscle;
      dot = colorFromHexString(kWeightMuscleColor, 1);
      AttributedString values(compositionValueText(muscle) + "%/" + compositionValueText(fat) + "%",
                              style.value);
      tooltip = graphTooltip(graphPointLabel(readingType, period, count, stamp), count,
                             averageSeparator, values);
      break;
    }
  }
  // An average of 0 means there is no value to draw, so the period yields null instead of a point
  // on the zero line.
  if (y == 0)
    return nullptr;
  ChartEntry::DataList payload{tooltip, static_cast<double>(x), newest, set};
  auto entry =
      std::make_shared<ChartEntry>(static_cast<double>(x), y, ChartEntry::Data(std::move(payload)));
  const auto image = graphDotImage(dot);
  if (!image.isEmpty())
    entry->icon = image;
  return entry;
}

// Needs dataSourceArray from a buildDataSource call for the same kind of graph. It picks the entry
// list of the set by reference, so the call both fills that member and returns the segments.
std::vector<HistoryWeightCompressedViewModel::Segment>
HistoryWeightCompressedViewModel::chartEntries(WeightDataSetType set) {
  auto& entries = set == WeightDataSetType::weight    ? weightChartDataEntries
                  : set == WeightDataSetType::bodyFat ? bodyFatChartDataEntries
                                                      : skeletalMuscleChartDataEntries;
  const bool bodyComposition = set != WeightDataSetType::weight;
  const EntryStyle style;
  return graphSegments(
      dataSourceArray, readingType,
      graphReadings(readingsArr, weightDrawnBy(bodyComposition), weightOffsetOf),
      [&](const ReadingDate& period, size_t x, const std::vector<Weight>& inPeriod) {
        return makeEntry(set, period, x, inPeriod, style);
      },
      entries);
}

// The value range is taken from the whole list to page through, so it includes readings whose page
// is not loaded yet; before paging has begun, readingsArr stands in.
const std::vector<Weight>& HistoryWeightCompressedViewModel::rangeReadings() const {
  return weightDataReadings.empty() ? readingsArr : weightDataReadings;
}

double HistoryWeightCompressedViewModel::maximumValue(bool bodyComposition) const {
  return maximumWeightValue(rangeReadings(), bodyComposition);
}

double HistoryWeightCompressedViewModel::minimumValue(bool bodyComposition) const {
  return minimumWeightValue(rangeReadings(), bodyComposition);
}

}  // namespace vantaline
