// UserMedicationDBRepository: the user medications changed after the last sync and not synchronised
// since.
#pragma once

#include "data/DBRepository.h"
#include "medication/UserMedication.h"

namespace vantaline {

class UserMedicationDBRepository : public RecordRepository<UserMedication> {
 public:
  explicit UserMedicationDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
