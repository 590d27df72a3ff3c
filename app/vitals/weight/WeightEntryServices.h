// WeightEntryServices: what the manual weight entry asks of the vital-data manager, which sits
// above the vitals. The composition root installs the app's answer; a holder without it fails
// (MissingServiceError).
#pragma once

#include <memory>

#include "data/Weight.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class WeightEntryServices : public ServiceHolder<WeightEntryServices> {
 public:
  static constexpr const char* serviceName = "WeightEntryServices";

  virtual ~WeightEntryServices() = default;

  // Stores the reading through the vital-data manager (a stored reading of the same startDate is
  // overwritten); false when nothing was stored.
  virtual bool makeRecord(const Weight& reading) = 0;
};

}  // namespace vantaline
