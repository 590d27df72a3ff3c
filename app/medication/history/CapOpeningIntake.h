// CapOpeningIntake: a smart cap's opening as an intake. The opening at a moment marks the first
// open dose, that moment's day, of the medication that holds the cap (its uuid compared without
// regard to case) as taken at that moment, with the day screen's intake record and request; the
// answer's intakes are stored before the outcome is told. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/foundation/Date.h"

namespace vantaline {

enum class CapOpeningOutcome {
  // The intake was accepted and stored.
  tracked,
  // No medication holds the cap, or its doses of that day are all taken or skipped: nothing sent.
  noOpenDose,
  // Offline (nothing sent), or the service refused it or could not be reached.
  notSent,
};

void trackCapOpening(const std::string& capUuid,
                     platform::Date at,
                     std::function<void(CapOpeningOutcome)> done);

}  // namespace vantaline
