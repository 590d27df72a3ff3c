// TemperatureNHDBRepository: the temperature readings that are not historic changed after the last
// sync and not synchronised since, measured no later than tomorrowTime.
#pragma once

#include "data/DBRepository.h"
#include "data/Temperature.h"

namespace vantaline {

class TemperatureNHDBRepository : public RecordRepository<Temperature>, public TomorrowTimeForRepo {
 public:
  explicit TemperatureNHDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
