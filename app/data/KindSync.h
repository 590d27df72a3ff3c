// KindSync: the cloud-synchronisation answers shared by the record managers whose pending records
// are those changed since the kind's last synchronisation: the records waiting for upload, whether
// any wait, and the marking of the ones the server named as synchronised.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "base/VitalDataCategory.h"
#include "data/PendingSync.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class KindSync {
 public:
  // `sync` names the record kind and how the server's answers name a record (an empty key field
  // marks nothing); `category` gives the last-synchronisation time; upload lists are sorted by
  // `sortField`, latest first.
  KindSync(SyncKind sync, VitalDataCategory category, std::string sortField)
      : sync_(std::move(sync)), category_(category), sortField_(std::move(sortField)) {}

  // Records waiting for upload, latest first (all when limit < 0).
  platform::Array forUpload(int64_t limit) const;
  bool hasUnsynced() const;
  // The same for kinds whose readings of read-all transfers are kept apart as historic: only the
  // historic ones or only the ordinary ones, measured before tomorrow.
  platform::Array forUpload(int64_t limit, bool historic) const;
  // Records waiting for upload that also match `selection`, latest first.
  platform::Array forUpload(int64_t limit, const platform::db::Predicate& selection) const;
  bool hasUnsynced(bool historic) const;
  // Marks the records named by the server's answers as synchronised, unless they changed since
  // they were handed out for upload.
  void markSynced(const platform::Array& results) const;

 private:
  platform::db::Predicate historicPending(bool historic) const;

  SyncKind sync_;
  VitalDataCategory category_;
  std::string sortField_;
};

}  // namespace vantaline
