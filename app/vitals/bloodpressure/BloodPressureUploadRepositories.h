// The repositories of the blood-pressure readings and pulse-wave series that wait to go out (to
// the cloud or the health store). Each selects its records up to a tomorrow bound, the bound taken
// when the repository is made unless one is given; the argument of fetchUnsyncedData is ignored,
// the result set is unsorted, and a provider without a database gives an error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/DBRepository.h"
#include "data/PPWData.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

// The records of kind R that `Selection::predicate(T)` selects, T the tomorrow bound
// (`Selection::bound()` when none is given).
template <typename R, typename Selection>
class BoundedSelectionRepository : public RecordRepository<R>, public TomorrowTimeForRepo {
 public:
  explicit BoundedSelectionRepository(std::shared_ptr<DBProvider> provider)
      : BoundedSelectionRepository(std::move(provider), Selection::bound()) {}
  BoundedSelectionRepository(std::shared_ptr<DBProvider> provider, int64_t tomorrow)
      : RecordRepository<R>(std::move(provider)) {
    tomorrowTime = tomorrow;
  }

  platform::db::Predicate predicate() const { return Selection::predicate(tomorrowTime); }
  std::string predicateText() const { return predicate().description(); }

  platform::Result<std::any> fetchUnsyncedData(int64_t) const override {
    const auto& provider = this->provider;
    if (!provider || !provider->database())
      return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                    "The repository has no database"));
    return std::any(provider->database()->template objects<R>().filter(predicate()));
  }
};

namespace bpupload {

// The bound of the reading uploads: BloodPressure::tomorrowBound(), counted as
// measurementLocalDate counts.
struct ReadingBound {
  static int64_t bound();
};
// The bound of the pulse-wave series: startOfTomorrowMilliseconds().
struct TomorrowBound {
  static int64_t bound();
};

// "updatedTimestamp > syncTimestamp AND syncTimestamp >= 0 AND measurementLocalDate <= T AND
// isHistoricData == H AND isHealthAppHistoricData != true".
template <bool historic>
struct UploadSelection : ReadingBound {
  static platform::db::Predicate predicate(int64_t tomorrowTime);
};
// "updatedTimestamp > syncTimestamp AND syncTimestamp >= 0 AND isHealthAppHistoricData == true
// AND measurementLocalDate <= T".
struct HealthAppHistoricSelection : ReadingBound {
  static platform::db::Predicate predicate(int64_t tomorrowTime);
};
// healthAppPendingPredicate(T), T counted as measurementLocalDate counts.
struct HealthAppPendingSelection : ReadingBound {
  static platform::db::Predicate predicate(int64_t tomorrowTime);
};
// "date <= T".
struct SeriesSelection : TomorrowBound {
  static platform::db::Predicate predicate(int64_t tomorrowTime);
};

}  // namespace bpupload

}  // namespace vantaline
