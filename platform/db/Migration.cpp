#include "platform/db/Migration.h"

#include "platform/db/Connection.h"
#include "platform/db/SchemaStore.h"

namespace platform::db {

SchemaPtr Migration::oldSchema(const std::string& kind) const {
  auto it = impl_.oldSchemas.find(kind);
  return it == impl_.oldSchemas.end() ? nullptr : it->second;
}

SchemaPtr Migration::newSchema(const std::string& kind) const {
  return impl_.registry->find(kind);
}

void Migration::enumerateObjects(const std::string& kind, const Visitor& visitor) {
  auto oldS = oldSchema(kind);
  auto newS = newSchema(kind);
  auto table = impl_.oldTables.find(kind);
  if (!oldS || !newS || table == impl_.oldTables.end())
    return;
  auto& c = impl_.connection;
  std::vector<std::pair<int64_t, detail::FieldValues>> oldRows;
  {
    auto s = c.prepare("SELECT " + detail::Connection::columnList(*oldS) + " FROM " +
                       detail::Connection::quote(table->second) + " ORDER BY \"_id\"");
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
      oldRows.emplace_back(sqlite3_column_int64(s.get(), 0),
                           detail::Connection::readRow(s.get(), *oldS, 1));
    if (rc != SQLITE_DONE)
      c.fail(rc, "read old " + kind);
  }
  for (auto& [rowid, values] : oldRows) {
    auto oldState = std::make_shared<detail::ObjectState>();
    oldState->schema = oldS;
    oldState->values = std::move(values);
    Object oldObject(oldState);
    auto newState = c.load(newS, rowid);
    if (!newState)
      continue;
    Object newObject(newState);
    visitor(oldObject, newObject);
  }
}

void Migration::deleteObject(Object& newObject) {
  auto state = newObject.state_;
  if (!state || !state->managed || state->deleted)
    return;
  auto& c = impl_.connection;
  auto s = c.prepare("DELETE FROM " + detail::Connection::quote(state->schema->name()) +
                     " WHERE \"_id\" = ?");
  sqlite3_bind_int64(s.get(), 1, state->rowid);
  if (int rc = sqlite3_step(s.get()); rc != SQLITE_DONE)
    c.fail(rc, "delete while migrating " + state->schema->name());
  state->deleted = true;
}

}  // namespace platform::db
