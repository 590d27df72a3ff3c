// SymptomsDBRepository: the symptom-diary entries changed after the last sync and not synchronised
// since.
#pragma once

#include "data/DBRepository.h"
#include "data/Symptoms.h"

namespace vantaline {

class SymptomsDBRepository : public RecordRepository<Symptoms> {
 public:
  explicit SymptomsDBRepository(std::shared_ptr<DBProvider> provider);
  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
