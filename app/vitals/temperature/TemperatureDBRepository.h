// TemperatureDBRepository: the historic temperature readings changed after the last sync and not
// synchronised since, measured no later than tomorrowTime.
#pragma once

#include "data/MeasuredRecordsRepository.h"
#include "data/Temperature.h"

namespace vantaline {

using TemperatureDBRepository = MeasuredRecordsRepository<Temperature, HistoricRecords::historic>;

}  // namespace vantaline
