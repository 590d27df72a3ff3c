// MedicationReadingDBRepository: the medication intake readings changed after the last sync and not
// synchronised since.
#pragma once

#include "data/DBRepository.h"
#include "medication/MedicationReading.h"

namespace vantaline {

class MedicationReadingDBRepository : public RecordRepository<MedicationReading> {
 public:
  explicit MedicationReadingDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
