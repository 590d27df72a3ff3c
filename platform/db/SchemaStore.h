// SchemaStore: the stored schema of a database file (private to platform/db). A file keeps its
// schema version, the field list of every record kind and the kinds' indexes over several fields
// in tables of its own ("__meta", "__schema", "__indexes"), so a later version of the app can read
// the old records with their old fields while it migrates them.
#pragma once

#include <map>
#include <string>

#include "platform/db/Configuration.h"
#include "platform/db/Migration.h"
#include "platform/foundation/Error.h"

namespace platform::db::detail {

class Connection;

// Creates the tables of a new file, checks an existing one, or migrates an older one, in one
// transaction on `connection` (the caller holds the file's write turn).
Result<void> prepareSchema(Connection& connection, const Configuration& configuration);

// The layout of every kind of the registry as one text (names, field types and flags, targets,
// primary keys): equal texts mean a file prepared for one registry needs no check for the other.
std::string schemaFingerprint(const Registry& registry);

}  // namespace platform::db::detail

namespace platform::db {

struct Migration::Impl {
  detail::Connection& connection;
  std::shared_ptr<const Registry> registry;
  std::map<std::string, SchemaPtr> oldSchemas;
  std::map<std::string, std::string> oldTables;  // kind -> table holding its old rows
};

}  // namespace platform::db
