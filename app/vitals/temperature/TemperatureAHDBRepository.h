// TemperatureAHDBRepository: every temperature reading changed after the last sync and not
// synchronised since, measured no later than tomorrowTime, historic or not, the health store's
// readings among them (the upload's selection of changed readings).
#pragma once

#include "data/MeasuredRecordsRepository.h"
#include "data/Temperature.h"

namespace vantaline {

using TemperatureAHDBRepository = MeasuredRecordsRepository<Temperature, HistoricRecords::any>;

}  // namespace vantaline
