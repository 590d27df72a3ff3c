#include "platform/db/SchemaStore.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/db/Connection.h"

namespace platform::db::detail {

namespace {

using Q = Connection;

std::string columnType(FieldType type) {
  switch (type) {
    case FieldType::integer:
    case FieldType::boolean:
      return "INTEGER";
    case FieldType::real:
    case FieldType::date:
      return "REAL";
    case FieldType::string:
    case FieldType::list:
    case FieldType::embedded:
    case FieldType::embeddedList:
    case FieldType::linkList:
      return "TEXT";
    case FieldType::data:
      return "BLOB";
    case FieldType::link:
      return "";
  }
  return "";
}

// The fields of a compound index as one text: field names cannot hold the comma.
std::string joinedFields(const std::vector<std::string>& fields) {
  std::string out;
  for (const auto& name : fields)
    out += (out.empty() ? "" : ",") + name;
  return out;
}

// Every index of the kind, by name, with the statement that makes it. A name tells the index's
// whole definition, so an index of the same name is the same index.
std::vector<std::pair<std::string, std::string>> indexStatements(const RecordSchema& s) {
  std::vector<std::pair<std::string, std::string>> out;
  auto pk = s.primaryKeyIndex();
  for (size_t i = 0; i < s.fieldCount(); ++i) {
    const auto& f = s.fieldAt(i);
    if (!f.indexed)
      continue;
    bool unique = pk && *pk == i;
    auto name = "__" + std::string(unique ? "pk" : "ix") + "_" + s.name() + "_" + f.name;
    out.emplace_back(name, std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
                               Q::quote(name) + " ON " + Q::quote(s.name()) + " (" +
                               Q::quote(f.name) + ")");
  }
  for (const auto& fields : s.compoundIndexes()) {
    auto name = "__cx_" + s.name() + "(" + joinedFields(fields) + ")";
    std::string columns;
    for (const auto& field : fields)
      columns += (columns.empty() ? "" : ", ") + Q::quote(field);
    out.emplace_back(name, "CREATE INDEX " + Q::quote(name) + " ON " + Q::quote(s.name()) + " (" +
                               columns + ")");
  }
  return out;
}

// Partial indexes are named by this prefix, the kind, the fields and the condition, so a name
// tells the whole definition.
constexpr const char* kPartialPrefix = "__px_";

std::string partialIndexName(const RecordSchema& s, const PartialIndex& index) {
  return kPartialPrefix + s.name() + "(" + joinedFields(index.fields) + ") WHERE " +
         index.condition.description();
}

// Makes the partial indexes every kind of the registry declares and drops those of its kinds'
// tables that no kind declares any more. They are kept out of the stored schema, so a file of any
// version and any history comes to hold exactly the declared ones.
void preparePartialIndexes(Connection& c, const Registry& registry) {
  for (const auto& s : registry.schemas()) {
    std::set<std::string> declared;
    for (const auto& index : s->partialIndexes()) {
      auto name = partialIndexName(*s, index);
      std::string columns;
      for (const auto& field : index.fields)
        columns += (columns.empty() ? "" : ", ") + Q::quote(field);
      c.exec("CREATE INDEX IF NOT EXISTS " + Q::quote(name) + " ON " + Q::quote(s->name()) + " (" +
             columns + ") WHERE " + index.conditionSql);
      declared.insert(std::move(name));
    }
    std::vector<std::string> stale;
    {
      auto q = c.prepare(
          "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND "
          "substr(name, 1, 5) = '__px_'");
      Connection::bind(q.get(), 1, Value(s->name()));
      int rc;
      while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
        std::string name(t ? t : "");
        if (!declared.contains(name))
          stale.push_back(std::move(name));
      }
      if (rc != SQLITE_DONE)
        c.fail(rc, "read indexes");
    }
    for (const auto& name : stale)
      c.exec("DROP INDEX IF EXISTS " + Q::quote(name));
  }
}

// The kind's indexes; with `except`, only those that kind lacks (the others are there already).
void createIndexes(Connection& c, const RecordSchema& s, const RecordSchema* except = nullptr) {
  std::set<std::string> present;
  if (except)
    for (const auto& [name, sql] : indexStatements(*except))
      present.insert(name);
  for (const auto& [name, sql] : indexStatements(s))
    if (!present.contains(name))
      c.exec(sql);
}

// A table for the kind; its indexes too unless `indexes` is false (a migration adds them once the
// migration routine has filled the new fields, so a primary key new to the kind can be set).
void createTable(Connection& c, const RecordSchema& s, bool indexes = true) {
  std::string sql =
      "CREATE TABLE " + Q::quote(s.name()) + " (\"_id\" INTEGER PRIMARY KEY AUTOINCREMENT";
  for (const auto& f : s.fields()) {
    sql += ", " + Q::quote(f.name);
    auto type = columnType(f.type);
    if (!type.empty())
      sql += " " + type;
  }
  c.exec(sql + ")");
  if (indexes)
    createIndexes(c, s);
}

// The kind's indexes; with `kept`, only those that kind lacks.
void dropIndexes(Connection& c, const RecordSchema& s, const RecordSchema* kept = nullptr) {
  std::set<std::string> keep;
  if (kept)
    for (const auto& [name, sql] : indexStatements(*kept))
      keep.insert(name);
  for (const auto& f : s.fields())
    for (const char* kind : {"pk", "ix"}) {
      auto name = std::string("__") + kind + "_" + s.name() + "_" + f.name;
      if (!keep.contains(name))
        c.exec("DROP INDEX IF EXISTS " + Q::quote(name));
    }
  for (const auto& [name, sql] : indexStatements(s))
    if (!keep.contains(name))
      c.exec("DROP INDEX IF EXISTS " + Q::quote(name));
}

void writeSchema(Connection& c, const RecordSchema& s) {
  {
    auto del = c.prepare("DELETE FROM \"__schema\" WHERE kind = ?");
    Connection::bind(del.get(), 1, Value(s.name()));
    if (int rc = sqlite3_step(del.get()); rc != SQLITE_DONE)
      c.fail(rc, "write schema");
  }
  auto pk = s.primaryKeyIndex();
  for (size_t i = 0; i < s.fieldCount(); ++i) {
    const auto& f = s.fieldAt(i);
    auto ins = c.prepare(
        "INSERT INTO \"__schema\" (kind, position, name, type, optional, indexed, target, "
        "primaryKey) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    c.bindAll(ins.get(),
              {Value(s.name()), Value(static_cast<int64_t>(i)), Value(f.name),
               Value(fieldTypeName(f.type)), Value(int64_t{f.optional}), Value(int64_t{f.indexed}),
               Value(f.target), Value(int64_t{pk && *pk == i})});
    if (int rc = sqlite3_step(ins.get()); rc != SQLITE_DONE)
      c.fail(rc, "write schema");
  }
  {
    auto del = c.prepare("DELETE FROM \"__indexes\" WHERE kind = ?");
    Connection::bind(del.get(), 1, Value(s.name()));
    if (int rc = sqlite3_step(del.get()); rc != SQLITE_DONE)
      c.fail(rc, "write schema");
  }
  const auto& compound = s.compoundIndexes();
  for (size_t i = 0; i < compound.size(); ++i) {
    auto ins = c.prepare("INSERT INTO \"__indexes\" (kind, position, fields) VALUES (?, ?, ?)");
    c.bindAll(ins.get(),
              {Value(s.name()), Value(static_cast<int64_t>(i)), Value(joinedFields(compound[i]))});
    if (int rc = sqlite3_step(ins.get()); rc != SQLITE_DONE)
      c.fail(rc, "write schema");
  }
}

std::map<std::string, SchemaPtr> readStoredSchemas(Connection& c);

[[noreturn]] void damagedSchema(const std::string& what) {
  throw DbException(makeError(ErrorCode::corrupt, "The stored schema is damaged: " + what));
}

// The schemas stored in the file. A stored schema that no registry could have written (a name
// that is no identifier, a field twice, a primary key on no field) is damage: ErrorCode::corrupt.
std::map<std::string, SchemaPtr> readSchemas(Connection& c) {
  try {
    return readStoredSchemas(c);
  } catch (const platform::Exception& e) {
    damagedSchema(e.reason());
  }
}

std::map<std::string, SchemaPtr> readStoredSchemas(Connection& c) {
  std::map<std::string, std::unique_ptr<RecordSchema>> building;
  std::map<std::string, std::string> primaryKeys;
  auto s = c.prepare(
      "SELECT kind, name, type, optional, indexed, target, primaryKey FROM \"__schema\" "
      "ORDER BY kind, position");
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    auto text = [&](int col) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), col));
      return std::string(t ? t : "");
    };
    auto kind = text(0);
    auto& schema = building[kind];
    if (!schema)
      schema = std::make_unique<RecordSchema>(kind);
    auto type = fieldTypeFromName(text(2)).value_or(FieldType::string);
    auto name = text(1);
    if (type == FieldType::embedded || type == FieldType::embeddedList)
      schema->embedded(name, text(5), type == FieldType::embeddedList);
    else if (type == FieldType::link || type == FieldType::linkList)
      schema->link(name, text(5), type == FieldType::linkList);
    else if (sqlite3_column_int64(s.get(), 3))
      schema->optionalField(name, type);
    else
      schema->field(name, type);
    if (sqlite3_column_int64(s.get(), 4))
      schema->index(name);
    if (sqlite3_column_int64(s.get(), 6))
      primaryKeys[kind] = name;
  }
  if (rc != SQLITE_DONE)
    c.fail(rc, "read schema");
  auto indexes = c.prepare("SELECT kind, fields FROM \"__indexes\" ORDER BY kind, position");
  while ((rc = sqlite3_step(indexes.get())) == SQLITE_ROW) {
    auto text = [&](int col) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(indexes.get(), col));
      return std::string(t ? t : "");
    };
    auto found = building.find(text(0));
    if (found == building.end())
      damagedSchema("an index of no stored kind");
    std::vector<std::string> fields;
    const auto joined = text(1);
    for (size_t start = 0;;) {
      const auto comma = joined.find(',', start);
      fields.push_back(joined.substr(start, comma - start));
      if (comma == std::string::npos)
        break;
      start = comma + 1;
    }
    found->second->compoundIndex(std::move(fields));
  }
  if (rc != SQLITE_DONE)
    c.fail(rc, "read schema");
  std::map<std::string, SchemaPtr> out;
  for (auto& [kind, schema] : building) {
    if (auto it = primaryKeys.find(kind); it != primaryKeys.end())
      schema->primaryKey(it->second);
    out[kind] = makeSchema(std::move(*schema));
  }
  return out;
}

std::optional<uint64_t> storedVersion(Connection& c) {
  auto s = c.prepare("SELECT value FROM \"__meta\" WHERE key = 'schemaVersion'");
  if (sqlite3_step(s.get()) != SQLITE_ROW)
    return std::nullopt;
  // Only ever written as a non-negative integer: anything else is damage, never version 0 (which
  // would run the whole migration again over the stored records).
  if (sqlite3_column_type(s.get(), 0) != SQLITE_INTEGER || sqlite3_column_int64(s.get(), 0) < 0)
    damagedSchema("the schema version is not a number");
  return static_cast<uint64_t>(sqlite3_column_int64(s.get(), 0));
}

void setVersion(Connection& c, uint64_t version) {
  auto s = c.prepare("INSERT OR REPLACE INTO \"__meta\" (key, value) VALUES ('schemaVersion', ?)");
  sqlite3_bind_int64(s.get(), 1, static_cast<int64_t>(version));
  if (int rc = sqlite3_step(s.get()); rc != SQLITE_DONE)
    c.fail(rc, "write schema version");
}

// Replaces the table of a kind whose fields changed: the rows keep their ids and the fields both
// schemas share; new fields get their initial values. The old table stays as "__old_<kind>". The
// new table's indexes are made after the migration routine ran (see prepare()).
void rebuildTable(Connection& c, const RecordSchema& oldSchema, const RecordSchema& newSchema) {
  const auto& kind = newSchema.name();
  dropIndexes(c, oldSchema);
  c.exec("ALTER TABLE " + Q::quote(kind) + " RENAME TO " + Q::quote("__old_" + kind));
  createTable(c, newSchema, false);
  std::string common = "\"_id\"";
  for (const auto& f : newSchema.fields())
    if (oldSchema.hasField(f.name))
      common += ", " + Q::quote(f.name);
  c.exec("INSERT INTO " + Q::quote(kind) + " (" + common + ") SELECT " + common + " FROM " +
         Q::quote("__old_" + kind));
  for (size_t i = 0; i < newSchema.fieldCount(); ++i) {
    const auto& f = newSchema.fieldAt(i);
    if (oldSchema.hasField(f.name))
      continue;
    auto initial = c.storedForm(f, newSchema.initialValue(i));
    if (initial.isAbsent())
      continue;
    auto s = c.prepare("UPDATE " + Q::quote(kind) + " SET " + Q::quote(f.name) + " = ?");
    Connection::bind(s.get(), 1, initial);
    if (int rc = sqlite3_step(s.get()); rc != SQLITE_DONE)
      c.fail(rc, "migrate " + kind);
  }
}

void prepareTables(Connection& c, const Configuration& configuration) {
  c.exec("CREATE TABLE IF NOT EXISTS \"__meta\" (key TEXT PRIMARY KEY, value)");
  c.exec(
      "CREATE TABLE IF NOT EXISTS \"__schema\" (kind TEXT, position INTEGER, name TEXT, type TEXT, "
      "optional INTEGER, indexed INTEGER, target TEXT, primaryKey INTEGER)");
  // Indexes over several fields, one row each (the fields joined by commas); files made before
  // there were any get the table empty.
  c.exec("CREATE TABLE IF NOT EXISTS \"__indexes\" (kind TEXT, position INTEGER, fields TEXT)");
  auto registry = configuration.records();
  auto version = storedVersion(c);
  // A file of a newer version is left as it is, whatever its schema holds.
  if (version && *version > configuration.schemaVersion)
    throw DbException(makeError(ErrorCode::schemaVersionTooNew,
                                "The file has schema version " + std::to_string(*version) +
                                    ", above " + std::to_string(configuration.schemaVersion)));
  auto stored = readSchemas(c);

  if (!version) {
    for (const auto& s : registry->schemas()) {
      createTable(c, *s);
      writeSchema(c, *s);
    }
    setVersion(c, configuration.schemaVersion);
    return;
  }
  if (*version == configuration.schemaVersion) {
    for (const auto& s : registry->schemas()) {
      auto it = stored.find(s->name());
      if (it == stored.end()) {
        createTable(c, *s);
        writeSchema(c, *s);
      } else if (!it->second->sameLayout(*s)) {
        throw DbException(
            makeError(ErrorCode::schemaMismatch,
                      "The fields of " + s->name() + " changed without a higher schema version"));
      }
    }
    return;
  }

  Migration::Impl impl{c, registry, stored, {}};
  std::vector<std::string> rebuilt;
  // Kinds stored as before whose indexes changed: the indexes the new schema lacks go before the
  // routine runs, those it adds are made after it.
  std::vector<std::pair<SchemaPtr, SchemaPtr>> reindexed;
  for (const auto& s : registry->schemas()) {
    auto it = stored.find(s->name());
    if (it == stored.end()) {
      createTable(c, *s);
    } else if (!it->second->sameLayout(*s) && it->second->sameFields(*s)) {
      dropIndexes(c, *it->second, s.get());
      impl.oldTables[s->name()] = s->name();
      reindexed.emplace_back(it->second, s);
    } else if (!it->second->sameLayout(*s)) {
      rebuildTable(c, *it->second, *s);
      impl.oldTables[s->name()] = "__old_" + s->name();
      rebuilt.push_back(s->name());
    } else {
      impl.oldTables[s->name()] = s->name();
    }
    writeSchema(c, *s);
  }
  if (configuration.migrationBlock) {
    Migration migration(impl);
    configuration.migrationBlock(migration, *version);
  }
  for (const auto& kind : rebuilt) {
    c.exec("DROP TABLE " + Q::quote("__old_" + kind));
    // Fails the migration when the routine left two records with the same primary key.
    createIndexes(c, *registry->find(kind));
  }
  for (const auto& [oldSchema, newSchema] : reindexed)
    createIndexes(c, *newSchema, oldSchema.get());
  setVersion(c, configuration.schemaVersion);
}

void prepare(Connection& c, const Configuration& configuration) {
  prepareTables(c, configuration);
  preparePartialIndexes(c, *configuration.records());
}

}  // namespace

std::string schemaFingerprint(const Registry& registry) {
  std::string out;
  for (const auto& s : registry.schemas()) {
    auto pk = s->primaryKeyIndex();
    out += s->name();
    out += '{';
    for (size_t i = 0; i < s->fieldCount(); ++i) {
      const auto& f = s->fieldAt(i);
      out += f.name + ':' + fieldTypeName(f.type) + (f.optional ? "?" : "") +
             (f.indexed ? "#" : "") + (pk && *pk == i ? "!" : "") + '>' + f.target + ';';
    }
    for (const auto& fields : s->compoundIndexes())
      out += '#' + joinedFields(fields) + ';';
    for (const auto& index : s->partialIndexes())
      out += '?' + joinedFields(index.fields) + '|' + index.conditionSql + ';';
    out += '}';
  }
  return out;
}

namespace {

// One stored row as text, the fields set apart by a byte no name holds; a NULL column (which
// writeSchema never writes) reads as a byte no text of a row holds either.
void appendRow(std::string& out, sqlite3_stmt* row, int columns) {
  for (int col = 0; col < columns; ++col) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, col));
    if (t)
      out += t;
    else
      out += '\x01';
    out += '\x1f';
  }
  out += '\x1e';
}

// The rows of "__schema" and "__indexes" that writeSchema writes for every kind of the registry,
// in the order readStoredSchemas reads them, and the partial indexes the kinds declare (table and
// name); nullopt when a kind has no fields (it writes no rows to tell it is stored).
struct StoredForm {
  std::string schemaRows;
  std::string indexRows;
  std::set<std::pair<std::string, std::string>> partialIndexes;
};
std::optional<StoredForm> storedFormOf(const Registry& registry) {
  auto schemas = registry.schemas();
  std::sort(schemas.begin(), schemas.end(),
            [](const SchemaPtr& a, const SchemaPtr& b) { return a->name() < b->name(); });
  StoredForm out;
  for (const auto& s : schemas) {
    if (s->fieldCount() == 0)
      return std::nullopt;
    auto pk = s->primaryKeyIndex();
    for (size_t i = 0; i < s->fieldCount(); ++i) {
      const auto& f = s->fieldAt(i);
      for (const std::string& part :
           {s->name(), f.name, std::string(fieldTypeName(f.type)), std::to_string(f.optional),
            std::to_string(f.indexed), f.target, std::to_string(pk && *pk == i)})
        out.schemaRows += part + '\x1f';
      out.schemaRows += '\x1e';
    }
    for (const auto& fields : s->compoundIndexes())
      out.indexRows += s->name() + '\x1f' + joinedFields(fields) + '\x1f' + '\x1e';
    for (const auto& index : s->partialIndexes())
      out.partialIndexes.emplace(s->name(), partialIndexName(*s, index));
  }
  return out;
}

// Whether the file holds exactly what preparing it for the configuration would leave: its schema
// version, the stored schema of every kind and no other, and the partial indexes the kinds
// declare. Then preparing it would change nothing and can be skipped. Anything else (a new file,
// a migration, a tampered or damaged schema) answers false and is prepared as ever.
bool storedSchemaMatches(Connection& c, const Configuration& configuration) {
  auto registry = configuration.records();
  const auto expected = storedFormOf(*registry);
  if (!expected)
    return false;
  if (sqlite3_exec(c.db(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    return false;
  bool matches = false;
  try {
    matches = [&] {
      auto meta = c.prepare(
          "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('__meta', "
          "'__schema', '__indexes')");
      if (sqlite3_step(meta.get()) != SQLITE_ROW || sqlite3_column_int64(meta.get(), 0) != 3)
        return false;
      auto version = c.prepare("SELECT value FROM \"__meta\" WHERE key = 'schemaVersion'");
      if (sqlite3_step(version.get()) != SQLITE_ROW ||
          sqlite3_column_type(version.get(), 0) != SQLITE_INTEGER ||
          sqlite3_column_int64(version.get(), 0) !=
              static_cast<int64_t>(configuration.schemaVersion))
        return false;
      std::string rows;
      auto schema = c.prepare(
          "SELECT kind, name, type, optional, indexed, target, primaryKey FROM \"__schema\" "
          "ORDER BY kind, position");
      int rc;
      while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW)
        appendRow(rows, schema.get(), 7);
      if (rc != SQLITE_DONE || rows != expected->schemaRows)
        return false;
      rows.clear();
      auto indexes = c.prepare("SELECT kind, fields FROM \"__indexes\" ORDER BY kind, position");
      while ((rc = sqlite3_step(indexes.get())) == SQLITE_ROW)
        appendRow(rows, indexes.get(), 2);
      if (rc != SQLITE_DONE || rows != expected->indexRows)
        return false;
      std::set<std::pair<std::string, std::string>> partial;
      auto partials = c.prepare(
          "SELECT tbl_name, name FROM sqlite_master WHERE type = 'index' AND "
          "substr(name, 1, 5) = '__px_'");
      while ((rc = sqlite3_step(partials.get())) == SQLITE_ROW) {
        const auto* table = reinterpret_cast<const char*>(sqlite3_column_text(partials.get(), 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(partials.get(), 1));
        if (table && name && registry->find(table))
          partial.emplace(table, name);
      }
      return rc == SQLITE_DONE && partial == expected->partialIndexes;
    }();
  } catch (const std::exception&) {
    matches = false;
  }
  sqlite3_exec(c.db(), "COMMIT", nullptr, nullptr, nullptr);
  return matches;
}

}  // namespace

Result<void> prepareSchema(Connection& connection, const Configuration& configuration) {
  // A file opened again (by a new process) mostly holds the schema already: a read finds that out,
  // with no write lock taken and nothing rewritten.
  if (storedSchemaMatches(connection, configuration))
    return {};
  if (int rc = sqlite3_exec(connection.db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      rc != SQLITE_OK)
    return fail(connection.engineError(rc, "prepare schema"));
  connection.preparing = true;
  connection.markWriting(true);
  try {
    prepare(connection, configuration);
  } catch (const DbException& e) {
    connection.markWriting(false);
    connection.preparing = false;
    sqlite3_exec(connection.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    auto error = e.error();
    if (errorCode(error) != ErrorCode::schemaVersionTooNew &&
        errorCode(error) != ErrorCode::schemaMismatch && !isUnusableFile(error) &&
        !isTransient(error))
      error = makeError(ErrorCode::migrationFailed, error.localizedDescription());
    return fail(error);
  } catch (const std::exception& e) {
    // Anything else thrown while the file is set up (by the migration routine, or by the engine
    // layer on a value the file should not hold) fails this open, not the process.
    connection.markWriting(false);
    connection.preparing = false;
    sqlite3_exec(connection.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    const auto* platformError = dynamic_cast<const platform::Exception*>(&e);
    return fail(makeError(ErrorCode::migrationFailed,
                          platformError ? platformError->reason() : std::string(e.what())));
  }
  connection.markWriting(false);
  connection.preparing = false;
  if (int rc = sqlite3_exec(connection.db(), "COMMIT", nullptr, nullptr, nullptr);
      rc != SQLITE_OK) {
    auto error = connection.engineError(rc, "prepare schema");
    sqlite3_exec(connection.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    return fail(error);
  }
  return {};
}

}  // namespace platform::db::detail
