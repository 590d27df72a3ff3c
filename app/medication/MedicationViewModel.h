// MedicationViewModel: the model behind the medication tab: the segment it shows, and the
// assignment of a smart medication cap to a medication, sent to the cloud with the other
// medications that held the cap, now without it (a cap belongs to one medication at a time).
#pragma once

#include <functional>
#include <string>

#include "medication/UserMedication.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class MedicationViewModel {
 public:
  using Completion = std::function<void(const platform::Dictionary&)>;
  // Sends medication upload dictionaries through the medication-detail synchronisation (set by
  // the synchronisation layer).
  static inline std::function<void(const platform::Array&, Completion)> sendMedicationDetails;

  // The segment the tab shows.
  int64_t segmentIndex = 2;

  // The medication's upload dictionary with "smartCapId" the cap, then each other stored
  // medication holding that cap (its identifier compared without regard to case) with "smartCapId"
  // empty.
  static platform::Array capAssignmentRecords(const UserMedication& medication,
                                              const std::string& capId);
  // Sends those records; the answer goes to the completion ({"success": false} when nothing can
  // send). The stored medications change when the answer's medications are stored.
  static void assignSmartCap(const UserMedication& medication,
                             const std::string& capId,
                             Completion completion);
};

}  // namespace vantaline
