#include "platform/db/Projection.h"

#include "platform/db/Connection.h"
#include "platform/db/Database.h"

namespace platform::db {

int64_t ProjectedRows::integer(size_t row, size_t field) const {
  const auto& v = value(row, field);
  return v.isNumber() ? v.longLongValue() : 0;
}

bool ProjectedRows::boolean(size_t row, size_t field) const {
  const auto& v = value(row, field);
  return v.isNumber() ? v.boolValue() : false;
}

std::string ProjectedRows::string(size_t row, size_t field) const {
  const auto* s = value(row, field).asString();
  return s ? *s : std::string();
}

std::optional<std::string> ProjectedRows::optionalText(size_t row, size_t field) const {
  const auto* s = value(row, field).asString();
  return s ? std::optional<std::string>(*s) : std::nullopt;
}

ProjectedRows project(const ResultsBase& results, const std::vector<std::string>& fields) {
  const RecordSchema& schema = results.schema();
  std::vector<const FieldSchema*> chosen;
  chosen.reserve(fields.size());
  std::string columns = "\"_id\"";
  for (const auto& name : fields) {
    const auto index = schema.fieldIndex(name);
    if (!index)
      throw Exception("IllegalArgumentException",
                      "Unknown field " + name + " to read from " + schema.name());
    chosen.push_back(&schema.fields()[*index]);
    columns += ", " + detail::Connection::quote(name);
  }
  // The Results' order: its sort fields, rows that sort equal in stored order.
  std::vector<Value> bindings;
  std::string where;
  if (results.predicate().kind() != Predicate::Kind::truePredicate)
    where = " WHERE " + results.predicate().sql(schema, bindings);
  std::string order = " ORDER BY ";
  for (const auto& sort : results.sortDescriptors()) {
    if (!schema.hasField(sort.field))
      throw Exception("IllegalArgumentException",
                      "Unknown field " + sort.field + " to sort " + schema.name() + " by");
    order += detail::Connection::quote(sort.field) + (sort.ascending ? " ASC, " : " DESC, ");
  }
  order += "\"_id\" ASC";
  std::string limit;
  if (results.limitCount())
    limit = " LIMIT " + std::to_string(*results.limitCount());

  auto& connection = results.database()->connection();
  connection.check();
  auto statement = connection.prepare("SELECT " + columns + " FROM " +
                                      detail::Connection::quote(schema.name()) + where + order +
                                      limit);
  connection.bindAll(statement.get(), bindings);
  ProjectedRows rows;
  rows.width_ = chosen.size();
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    rows.ids_.push_back(sqlite3_column_int64(statement.get(), 0));
    for (size_t field = 0; field < chosen.size(); ++field)
      rows.values_.push_back(detail::Connection::readColumn(
          statement.get(), static_cast<int>(field) + 1, *chosen[field]));
  }
  if (rc != SQLITE_DONE)
    connection.fail(rc, "project " + schema.name());
  return rows;
}

}  // namespace platform::db
