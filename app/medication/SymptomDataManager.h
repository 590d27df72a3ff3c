// SymptomDataManager: the synchronisation's and the histories' access to the stored symptom-diary
// entries (Symptoms, keyed by createdDate). It keeps no state; every call opens the default
// database on the calling thread. A database that cannot be opened counts as nothing to do (an
// empty answer) and is logged.
#pragma once

#include <cstdint>
#include <vector>

#include "data/Symptoms.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class SymptomDataManager {
 public:
  static SymptomDataManager& shared();

  // The upload dictionaries of the entries waiting for upload (all when limit < 0).
  std::vector<platform::Dictionary> symptomsForUpload(int64_t limit);
  // Marks the entries named by an integer "createdDate" as synchronised, unless they changed
  // since they were handed out for upload.
  void markSymptomsSynced(const std::vector<platform::Dictionary>& results);
  // Stores downloaded entries (synchronised now), replacing stored ones with the same
  // createdDate unless those hold a newer change not uploaded yet.
  // False when a day could not be written.
  bool saveDownloadedSymptoms(const std::vector<platform::Dictionary>& downloaded);
  // The entries created between the two instants (both included), ordered by createdDate.
  std::vector<Symptoms> symptoms(platform::Date from, platform::Date to, bool ascending);
};

}  // namespace vantaline
