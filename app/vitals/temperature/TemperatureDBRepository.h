// TemperatureDBRepository: the historic temperature readings changed after the last sync and not
// synchronised since, measured no later than tomorrowTime.
#pragma once

#include "data/DBRepository.h"
#include "data/Temperature.h"

namespace vantaline {

class TemperatureDBRepository : public RecordRepository<Temperature>, public TomorrowTimeForRepo {
 public:
  explicit TemperatureDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
