// RecordTasks: the asynchronous saves and fetches of single readings that the screens ask for
// (a manually entered reading, the readings of a history screen). Both run on the transfer
// writer's shared background queue, so the main queue never touches the database for them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/db/Predicate.h"

namespace vantaline {

class RecordTasks {
 public:
  // Adds the record to the default database in one write transaction (which notifies the
  // database's observers), replacing a stored record with its primary key, then calls
  // `completion` once on the background queue: true when the write committed, false when the
  // database could not be opened or the write failed.
  static void saveInBackground(platform::db::Object record, std::function<void(bool)> completion);

  // The records of `kind` matching `filter`, sorted by `sortField` in the given direction, handed
  // to `completion` on the main queue as unmanaged copies (empty when the database cannot be
  // opened).
  static void fetchInBackground(std::string kind,
                                platform::db::Predicate filter,
                                std::string sortField,
                                bool ascending,
                                std::function<void(std::vector<platform::db::Object>)> completion);
};

}  // namespace vantaline
