// PendingSync: the upload side of a record kind's synchronisation, shared by the record managers.
// A kind is described by its record kind, the stored field that names a record in the server's
// answers and the key of that name in the answer dictionaries.
//
// forUpload() reads the records waiting for upload and remembers, per record, the
// updatedTimestamp it handed out. markSynced() then marks a record named in the answer only when
// its stored updatedTimestamp is still the one handed out: a record edited while its batch was in
// flight stays pending. A marked record has syncTimestamp equal to updatedTimestamp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Predicate.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

struct SyncKind {
  std::string kind;       // the record kind
  std::string keyField;   // the stored field that names a record
  std::string resultKey;  // the key of that name in the server's answer dictionaries
};

class PendingSync {
 public:
  // The records of `kind` matching `pending`, latest first by `sortField`, at most `limit`
  // (negative: all), as dictionaries of their fields. Empty when the database cannot be opened.
  static platform::Array forUpload(const SyncKind& kind,
                                   const platform::db::Predicate& pending,
                                   const std::string& sortField,
                                   int64_t limit);
  // True when at least one record of `kind` matches `pending`.
  static bool hasPending(const SyncKind& kind, const platform::db::Predicate& pending);
  // Marks the records named by the answer dictionaries as synchronised (see above). Answers that
  // name no record, or a record that was not handed out or changed since, are skipped.
  static void markSynced(const SyncKind& kind, const platform::Array& results);

  // For managers that read their own upload batches: remembers that the record of `kind` named
  // `key` was handed out with that updatedTimestamp, and takes that memory back (once) when the
  // answer comes; nothing when the record was not handed out.
  static void handOut(const std::string& kind, const platform::Value& key, int64_t updated);
  static std::optional<int64_t> takeHandedOut(const std::string& kind, const platform::Value& key);
  // For managers whose records are named by their start: the starts (the integer under `startKey`
  // in the answers) of the records of `kind` handed out, each with the updatedTimestamp it had
  // then; an answer without an integer start or naming a record not handed out is skipped.
  static std::vector<std::pair<int64_t, int64_t>> takeHandedOutStarts(
      const std::string& kind,
      const platform::Array& results,
      const std::string& startKey = "measurementDate");
};

}  // namespace vantaline
