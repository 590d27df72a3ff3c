// MeasuredRecordsRepository<R, which>: the records of kind R that wait for upload: changed after
// the last sync and not synchronised since, or held back by an earlier run's bound and not sent
// since their change (unsyncedRecordsPredicate), measured no later than tomorrowTime (the start
// of tomorrow when the repository is made), and, for a kind that keeps historic readings apart,
// only the historic ones or only the others. A vital names its repository as an alias of it.
#pragma once

#include <any>
#include <cstdint>
#include <memory>

#include "base/StartOfTomorrow.h"
#include "data/DBRepository.h"

namespace vantaline {

enum class HistoricRecords { any, historic, notHistoric };

template <typename R, HistoricRecords which = HistoricRecords::any>
class MeasuredRecordsRepository : public RecordRepository<R>, public TomorrowTimeForRepo {
 public:
  explicit MeasuredRecordsRepository(std::shared_ptr<DBProvider> provider)
      : RecordRepository<R>(std::move(provider)) {
    tomorrowTime = startOfTomorrowMilliseconds();
  }

  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override {
    const auto& provider = this->provider;
    if (!provider || !provider->database())
      return platform::fail(platform::db::makeError(platform::db::ErrorCode::invalidated,
                                                    "The repository has no database"));
    return std::any(provider->database()->template objects<R>().filter(
        which == HistoricRecords::any
            ? unsyncedRecordsPredicate(since, tomorrowTime)
            : historicUnsyncedRecordsPredicate(since, tomorrowTime,
                                               which == HistoricRecords::historic)));
  }
};

}  // namespace vantaline
