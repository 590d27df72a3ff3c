/*
 * Stamps the record before adding it, so the stored copy carries the new times.
 */
#include "data/SaveObject.h"

#include "base/Milliseconds.h"
#include "platform/db/Database.h"

namespace vantaline {

void saveObject(platform::db::Object& object, bool touch, platform::db::Database& database) {
  if (touch) {
    // One clock reading serves both fields, so syncTimestamp cannot fall behind updatedTimestamp.
    const int64_t now = currentTimeMilliseconds();
    object.set("updatedTimestamp", platform::Value(now));
    object.set("syncTimestamp", platform::Value(now));
  }
  database.add(object, platform::db::UpdatePolicy::all);
}

}  // namespace vantaline
