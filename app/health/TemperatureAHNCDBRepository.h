// TemperatureAHNCDBRepository: the temperature readings not yet written to the health store, not
// historic, measured values (not the thermometer's range markers), measured no later than
// tomorrowTime (the start of tomorrow when it is made); `since` is ignored.
#pragma once

#include "data/DBRepository.h"
#include "data/Temperature.h"

namespace vantaline {

class TemperatureAHNCDBRepository : public RecordRepository<Temperature>,
                                    public TomorrowTimeForRepo {
 public:
  explicit TemperatureAHNCDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
