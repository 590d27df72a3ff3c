// TemperatureNHDBRepository: the temperature readings that are not historic changed after the last
// sync and not synchronised since, measured no later than tomorrowTime.
#pragma once

#include "data/MeasuredRecordsRepository.h"
#include "data/Temperature.h"

namespace vantaline {

using TemperatureNHDBRepository =
    MeasuredRecordsRepository<Temperature, HistoricRecords::notHistoric>;

}  // namespace vantaline
