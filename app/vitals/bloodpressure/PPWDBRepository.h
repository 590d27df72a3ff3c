// PPWDBRepository: the stored pulse-wave series up to the tomorrow bound ("date <= T"), uploaded
// before or not (a series is deleted once its upload succeeded). The argument of
// fetchUnsyncedData is ignored; the result set is unsorted.
#pragma once

#include <string>

#include "data/DBRepository.h"
#include "data/PPWData.h"

namespace vantaline {

class PPWDBRepository : public RecordRepository<PPWData>, public TomorrowTimeForRepo {
 public:
  // The tomorrow bound is taken now (startOfTomorrowMilliseconds()).
  explicit PPWDBRepository(std::shared_ptr<DBProvider> provider);
  PPWDBRepository(std::shared_ptr<DBProvider> provider, int64_t tomorrowTime);

  platform::db::Predicate predicate() const;
  std::string predicateText() const { return predicate().description(); }

  platform::Result<std::any> fetchUnsyncedData(int64_t since) const override;
};

}  // namespace vantaline
