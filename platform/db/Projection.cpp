#include "platform/db/Projection.h"

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/StoredText.h"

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

int64_t ProjectedRow::id() const {
  if (first_ == 0)
    throw Exception("IllegalStateException", "The rows were read without their ids");
  return sqlite3_column_int64(statement_, 0);
}

Value ProjectedRow::valueAt(size_t field) const {
  return detail::Connection::readColumn(statement_, column(field), *fields_[field]);
}

int64_t ProjectedRow::integer(size_t field) const {
  const auto type = fields_[field]->type;
  // A number column reads as the engine's integer (its zero when NULL), as readColumn reads it.
  if (type == FieldType::integer || type == FieldType::boolean)
    return sqlite3_column_int64(statement_, column(field));
  const auto v = valueAt(field);
  return v.isNumber() ? v.longLongValue() : 0;
}

bool ProjectedRow::boolean(size_t field) const {
  const auto type = fields_[field]->type;
  if (type == FieldType::integer || type == FieldType::boolean)
    return sqlite3_column_int64(statement_, column(field)) != 0;
  const auto v = valueAt(field);
  return v.isNumber() ? v.boolValue() : false;
}

namespace {

// The column's text, or none when it holds no value (NULL): one look-up of the column serves its
// text and size. The engine gives no text for NULL alone (and where it runs out of memory, read as
// an empty text): only then is the type asked.
[[gnu::always_inline]] inline std::optional<std::string_view> projectedColumnText(
    sqlite3_stmt* statement,
    int column) {
  auto* value = sqlite3_column_value(statement, column);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  if (!text) {
    if (sqlite3_value_type(value) == SQLITE_NULL)
      return std::nullopt;
    return std::string_view();
  }
  return std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value)));
}

}  // namespace

std::optional<std::string_view> ProjectedRow::text(size_t field) const {
  if (fields_[field]->type != FieldType::string)
    return std::nullopt;
  auto text = projectedColumnText(statement_, column(field));
  if (!text && !fields_[field]->optional)
    return std::string_view();
  return text;
}

std::optional<std::string_view> ProjectedRow::storedText(size_t field) const {
  if (fields_[field]->type != FieldType::string)
    return std::nullopt;
  return projectedColumnText(statement_, column(field));
}

size_t ProjectedRow::listSize(size_t field) const {
  const auto type = fields_[field]->type;
  const bool storedAsText = type == FieldType::list || type == FieldType::embedded ||
                            type == FieldType::embeddedList || type == FieldType::linkList;
  // A column without value reads as an empty list or none; a text of the plain form is counted
  // as it stands; any other is decoded as valueAt decodes it.
  if (storedAsText) {
    const auto stored = projectedColumnText(statement_, column(field));
    if (!stored || *stored == "[]")
      return 0;
    if (auto counted = detail::plainStoredListSize(*stored))
      return *counted;
  }
  const auto value = valueAt(field);
  const auto* list = value.asArray();
  return list ? list->size() : 0;
}

bool ProjectedRow::isAbsent(size_t field) const {
  return valueAt(field).isAbsent();
}

bool ProjectedRow::isNull(size_t field) const {
  return sqlite3_column_type(statement_, column(field)) == SQLITE_NULL;
}

void forEachRow(const ResultsBase& results,
                const std::vector<std::string>& fields,
                const std::vector<Predicate>& conditions,
                const std::function<void(const ProjectedRow&)>& visit,
                RowIds ids) {
  const RecordSchema& schema = results.schema();
  std::vector<const FieldSchema*> chosen;
  chosen.reserve(fields.size());
  const bool withId = ids == RowIds::read;
  std::string columns = withId ? "\"_id\"" : "";
  const auto addColumn = [&columns](const std::string& column) {
    if (!columns.empty())
      columns += ", ";
    columns += column;
  };
  for (const auto& name : fields) {
    const auto index = schema.fieldIndex(name);
    if (!index)
      throw Exception("IllegalArgumentException",
                      "Unknown field " + name + " to read from " + schema.name());
    chosen.push_back(&schema.fields()[*index]);
    addColumn(detail::Connection::quote(name));
  }
  // The conditions' values: 1, 0 or NULL, read as an optional integer.
  std::vector<Value> bindings;
  FieldSchema conditionField;
  conditionField.type = FieldType::integer;
  conditionField.optional = true;
  // Tested first as a condition (the engine stops at the first alternative that holds), its value
  // asked only where it does not hold.
  for (const auto& condition : conditions) {
    const auto test = condition.sql(schema, bindings);
    addColumn("CASE WHEN " + test + " THEN 1 ELSE (" + condition.sql(schema, bindings) + ") END");
    chosen.push_back(&conditionField);
  }
  // The Results' order: its sort fields, rows that sort equal in stored order.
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

  // A read of nothing reads whether there are rows.
  if (columns.empty())
    columns = "1";
  auto& connection = results.database()->connection();
  connection.check();
  auto statement =
      connection.prepare("SELECT " + columns + " FROM " + detail::Connection::quote(schema.name()) +
                         where + order + limit);
  connection.bindAll(statement.get(), bindings);
  const ProjectedRow row(statement.get(), chosen, withId);
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
    visit(row);
  if (rc != SQLITE_DONE)
    connection.fail(rc, "project " + schema.name());
}

ProjectedRows project(const ResultsBase& results,
                      const std::vector<std::string>& fields,
                      const std::vector<Predicate>& conditions) {
  ProjectedRows rows;
  rows.width_ = fields.size() + conditions.size();
  forEachRow(results, fields, conditions, [&](const ProjectedRow& row) {
    rows.ids_.push_back(row.id());
    for (size_t field = 0; field < rows.width_; ++field)
      rows.values_.push_back(row.valueAt(field));
  });
  return rows;
}

}  // namespace platform::db
