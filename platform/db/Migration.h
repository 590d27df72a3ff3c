// Migration: what a migration routine sees while a file stored at an older schema version is
// brought up to the configuration's version. The old tables are still readable with their stored
// field list; each record of a kind is handed out as an (old record, new record) pair. The new
// record already carries every field the two schemas share, and the defaults for the new ones.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace platform::db {

namespace detail {
class Connection;
}

class Migration {
 public:
  using Visitor = std::function<void(const Object& oldObject, Object& newObject)>;

  // The stored schema of a kind in the old file; null when the old file had no such kind.
  SchemaPtr oldSchema(const std::string& kind) const;
  // The kind in the schema being migrated to; null when it has none.
  SchemaPtr newSchema(const std::string& kind) const;
  // Visits every record of `kind` the old file held. Writes to the new record go to the file.
  void enumerateObjects(const std::string& kind, const Visitor& visitor);
  // Removes a record of the new file that enumerateObjects handed out (for instance one of two
  // records a primary key new to the kind would make duplicates). It reads as invalidated after.
  void deleteObject(Object& newObject);

  struct Impl;
  explicit Migration(Impl& impl) : impl_(impl) {}

 private:
  Impl& impl_;
};

}  // namespace platform::db
