/*
 * Checks whether a category still holds unsynced records and words the result as an error.
 * makeUnsyncedDataErrorUseCase picks a reader for the category and captures the last-sync time and
 * the pagination number at that moment. check() later passes that time to the reader and builds
 * the error from the answer, which localizedDescription puts into words. The readers reduce their
 * query results to a count and one timestamp through unsyncedRecordsOf, so the check itself never
 * handles a record.
 */
#include "sync/UnsyncedDataError.h"

#include <cmath>
#include <ctime>
#include <type_traits>

#include "base/StartOfTomorrow.h"
#include "data/RealmProvider.h"
#include "data/RecordDBRepository.h"
#include "ecg/EkgDBRepository.h"
#include "health/ActivityAHDBRepository.h"
#include "logging/LogManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "sync/SyncCursor.h"
#include "ui/LastSyncTimestamp.h"
#include "vitals/activity/ActivityDBRepository.h"
#include "vitals/bloodpressure/BloodPressureDBRepository.h"
#include "vitals/oxygen/BloodOxygenDBRepository.h"
#include "vitals/sleep/SleepDBRepository.h"
#include "vitals/temperature/TemperatureDBRepository.h"
#include "vitals/weight/WeightDBRepository.h"

namespace vantaline {

namespace unsynceddata {

// How many records a query found and the sync time of the first.
template <typename Results>
UnsyncedRecords unsyncedRecordsOf(const Results& results) {
  UnsyncedRecords answer;
  answer.count = results.count();
  // Guards front(), which is undefined on an empty vector; with no records the timestamp stays 0.
  // prefix(1) keeps the vector to one element however many records were found.
  if (answer.count > 0)
    answer.firstSyncTimestamp = results.prefix(1).toVector().front().syncTimestamp();
  return answer;
}

// The platform's default date text: "2023-11-14 22:13:20 +0000".
std::string defaultDateText(double secondsSince1970) {
  // Casting a double that time_t cannot hold is undefined, so NaN, infinite and huge values are
  // printed as numbers. The limit also keeps the year within std::tm's int: 1e15 s is about 32
  // million years.
  if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) > 1e15)
    return decimalDoubleText(secondsSince1970);
  // floor rounds times before 1970 to the earlier second: -0.5 becomes -1 and prints 1969-12-31
  // 23:59:59 +0000, where a bare cast would give 1970.
  const auto seconds = static_cast<time_t>(std::floor(secondsSince1970));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &parts);
  return buffer;
}

template <typename Repository>
class RepositoryGetUnsyncedDataUse : public GetUnsyncedDataUseCase {
 public:
  explicit RepositoryGetUnsyncedDataUse(std::shared_ptr<Repository> repository)
      : repository(std::move(repository)) {}

  std::optional<UnsyncedRecords> unsyncedRecords(int64_t since) const override {
    auto found = repository->fetchUnsyncedData(since);
    if (!found) {
      platform::Log::write(
          platform::LogLevel::Error, "",
          "Fetching the unsynced records from the database failed: " + found.error().description());
      LogManager::addError(found.error(), found.error().localizedDescription());
      return std::nullopt;
    }
    using Results = platform::db::Results<typename Repository::RecordType>;
    // The pointer form of any_cast gives null on another type instead of throwing. The repository
    // must therefore hand back exactly db::Results of its own RecordType, or the answer is none.
    const auto* results = std::any_cast<Results>(&*found);
    if (!results)
      return std::nullopt;
    return unsyncedRecordsOf(*results);
  }

  std::shared_ptr<Repository> repository;
};

// The bound is set before the repository is moved into the reader and is computed once, so a
// reader kept past midnight still uses the old one. For a repository without the
// TomorrowTimeForRepo base the assignment is not compiled and `bounded` has no effect.
template <typename Repository>
std::shared_ptr<const GetUnsyncedDataUseCase> makeGetUse(std::shared_ptr<Repository> repository,
                                                         bool bounded) {
  if constexpr (std::is_base_of_v<TomorrowTimeForRepo, Repository>)
    if (bounded)
      repository->tomorrowTime = startOfTomorrowMilliseconds();
  return std::make_shared<RepositoryGetUnsyncedDataUse<Repository>>(std::move(repository));
}

}  // namespace unsynceddata

std::optional<UnsyncedRecords> TemperatureUnsyncedDataReader::unsyncedRecords(int64_t since) const {
  auto results = use.fetchUnsyncedData(since);
  if (!results)
    return std::nullopt;
  return unsynceddata::unsyncedRecordsOf(*results);
}

std::optional<UnsyncedRecords> SleepUnsyncedDataReader::unsyncedRecords(int64_t since) const {
  auto results = use.unsyncedData(since);
  if (!results)
    return std::nullopt;
  return unsynceddata::unsyncedRecordsOf(*results);
}

// The last-sync time appears twice: first as the raw millisecond number, then divided by 1000 as a
// date. 1700000000000 ends up as 2023-11-14 22:13:20 +0000.
std::string UnsyncedDataError::localizedDescription() const {
  std::string text = "For " + std::string(rawValue(info.category)) +
                     ", the UserDefaults last sync timestamp is " +
                     decimalDoubleText(info.lastSyncTimestamp) + ", and pagination timestamp is " +
                     decimalDoubleText(info.paginationTimestamp) + ". ";
  text += info.numberOfError < 2 ? "Total number of unsynced reading is "
                                 : "Total number of unsynced readings are ";
  text += std::to_string(info.numberOfError);
  text += ", among them one of the reading's sync timestamp is ";
  // Values below 2, such as the default 0, are printed as numbers, so an unset time does not read
  // as a date in 1970.
  text += info.vitalSyncTimestamp < 2
              ? decimalDoubleText(static_cast<double>(info.vitalSyncTimestamp))
              : unsynceddata::defaultDateText(static_cast<double>(info.vitalSyncTimestamp) / 1000);
  text += " which is less than the UserDefaults last sync timestamp (" +
          unsynceddata::defaultDateText(info.lastSyncTimestamp / 1000) + ").";
  return text;
}

std::optional<UnsyncedDataError> UnsyncedDataErrorUseCase::check() const {
  // 9e18 lies just under the int64_t maximum of about 9.22e18, which keeps the cast below defined;
  // the cast drops any fraction of a millisecond.
  if (!unsyncedData || !std::isfinite(lastSyncTimestamp) || std::fabs(lastSyncTimestamp) > 9e18)
    return std::nullopt;
  auto found = unsyncedData->unsyncedRecords(static_cast<int64_t>(lastSyncTimestamp));
  // A failed query and an empty one look the same to the caller: no error either way.
  if (!found || found->count == 0)
    return std::nullopt;
  UnsyncedDataError error;
  error.info =
      DataSyncEventErrorInfo{category, static_cast<int>(found->count), found->firstSyncTimestamp,
                             lastSyncTimestamp, paginationTimestamp};
  return error;
}

std::optional<UnsyncedDataErrorUseCase> makeUnsyncedDataErrorUseCase(
    VitalDataCategory category,
    const std::shared_ptr<platform::db::Database>& database) {
  if (!database)
    return std::nullopt;
  auto provider = std::make_shared<RealmProvider>(database);
  std::shared_ptr<const GetUnsyncedDataUseCase> use;
  using unsynceddata::makeGetUse;
  switch (category) {
    case VitalDataCategory::bloodPressure:
      use = makeGetUse(std::make_shared<BloodPressureDBRepository>(provider), false);
      break;
    case VitalDataCategory::weight:
      use = makeGetUse(std::make_shared<WeightDBRepository>(provider), true);
      break;
    case VitalDataCategory::temperature: {
      auto repository = std::make_shared<TemperatureDBRepository>(provider);
      // Set by hand because temperature has a reader of its own and does not pass through
      // makeGetUse.
      repository->tomorrowTime = startOfTomorrowMilliseconds();
      use = std::make_shared<TemperatureUnsyncedDataReader>(
          TemperatureGetUnsyncedDataUse{std::move(repository)});
      break;
    }
    case VitalDataCategory::bloodOxygen:
      use = makeGetUse(std::make_shared<BloodOxygenDBRepository>(provider), true);
      break;
    case VitalDataCategory::record:
      use = makeGetUse(std::make_shared<RecordDBRepository>(provider), true);
      break;
    case VitalDataCategory::ekg:
      use = makeGetUse(std::make_shared<EkgDBRepository>(provider), true);
      break;
    case VitalDataCategory::activity:
      use = makeGetUse(std::make_shared<ActivityDBRepository>(provider), false);
      break;
    case VitalDataCategory::activityAH:
      use = makeGetUse(std::make_shared<ActivityAHDBRepository>(provider), false);
      break;
    case VitalDataCategory::sleep:
      use = std::make_shared<SleepUnsyncedDataReader>(
          SleepGetUnsyncedDataUse{std::make_shared<SleepDBRepository>(provider)});
      break;
    default:
      return std::nullopt;
  }
  // The pagination number is only reported in the error text; the query never uses it. An entry
  // that is not a number counts as 0.
  const platform::Value pagination = platform::UserDefaults::standard()->objectForKey(
      std::string(rawValue(category)) + "NextPageKey");
  return UnsyncedDataErrorUseCase(category, std::move(use),
                                  static_cast<double>(lastSyncTimestamp(category)),
                                  pagination.isNumber() ? pagination.doubleValue() : 0);
}

}  // namespace vantaline
