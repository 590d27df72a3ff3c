// Indexes over several fields: declared with the kind, made with its table, stored and compared
// with its schema, changed in place by a migration, and reads of the fields they hold answered
// from them in stored order with the values the records hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Projection.h"

using namespace dbtest;
using db::field;

namespace {

namespace dbcompoundindextest {

constexpr const char* kStoredOrder = db::RecordSchema::storedOrder;

db::RecordSchema visitFields() {
  db::RecordSchema s("Visit");
  s.field("serial", db::FieldType::integer)
      .field("day", db::FieldType::integer)
      .field("score", db::FieldType::real)
      .optionalField("note", db::FieldType::string)
      .field("flag", db::FieldType::boolean)
      .field("samples", db::FieldType::list)
      .field("payload", db::FieldType::string)
      .primaryKey("serial");
  return s;
}

db::SchemaPtr visit(const std::vector<std::vector<std::string>>& indexes) {
  auto s = visitFields();
  for (const auto& fields : indexes)
    s.compoundIndex(fields);
  return db::makeSchema(std::move(s));
}

// The statements the engine is asked to prepare while `read` runs.
std::vector<std::string> statementsOf(db::Database& database, const std::function<void()>& read) {
  std::vector<std::string> out;
  sqlite3* handle = database.connection().db();
  sqlite3_trace_v2(
      handle, SQLITE_TRACE_STMT,
      [](unsigned, void* context, void*, void* sql) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(static_cast<char*>(sql));
        return 0;
      },
      &out);
  read();
  sqlite3_trace_v2(handle, 0, nullptr, nullptr);
  return out;
}

// The engine's plan of `sql`, one line per step.
std::string planOf(db::Database& database, const std::string& sql) {
  auto statement = database.connection().prepare("EXPLAIN QUERY PLAN " + sql);
  std::string plan;
  while (sqlite3_step(statement.get()) == SQLITE_ROW)
    plan +=
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 3))) + "\n";
  return plan;
}

std::vector<std::string> indexNames(db::Database& database) {
  auto statement = database.connection().prepare(
      "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Visit' ORDER BY name");
  std::vector<std::string> out;
  while (sqlite3_step(statement.get()) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
  return out;
}

}  // namespace dbcompoundindextest

using namespace dbcompoundindextest;

class DbCompoundIndexTest : public DbTest {
 protected:
  // Visits stored with serials running against stored order: days with ties, whole and
  // fractional scores, notes on some, lists on some, and a long text no index holds.
  void fill(db::Database& database, const db::SchemaPtr& kind) {
    ASSERT_TRUE(database.write([&] {
      for (int64_t i = 0; i < 12; ++i) {
        db::Object o(kind);
        o.set("serial", Value(100 - i));
        o.set("day", Value(i % 4));
        o.set("score", Value(i % 3 ? 2.0 : 0.25 * static_cast<double>(i)));
        if (i % 3 != 1)
          o.set("note", Value(i % 2 ? "odd" : ""));
        o.set("flag", Value(i % 5 == 0));
        if (i % 2)
          o.set("samples", platform::Array{Value(i), Value("x")});
        o.set("payload", Value(std::string(3000, static_cast<char>('a' + i))));
        database.add(o);
      }
    }));
  }
};

TEST_F(DbCompoundIndexTest, DeclarationsThatNameNoIndexAreRefused) {
  const std::vector<std::vector<std::vector<std::string>>> refused{
      {{"day"}},
      {{}},
      {{"day", "nothing"}},
      {{"day", "score", "day"}},
      {{kStoredOrder, "day", kStoredOrder}},
      {{"day", "score"}, {"day", "score"}},
  };
  for (const auto& indexes : refused)
    EXPECT_THROW(visit(indexes), platform::Exception) << indexes.back().size();
  const auto kept = visit({{"day", "score"}, {"score", "day"}, {kStoredOrder, "day"}});
  EXPECT_EQ(kept->compoundIndexes(),
            (std::vector<std::vector<std::string>>{
                {"day", "score"}, {"score", "day"}, {kStoredOrder, "day"}}));
}

// What a read of the held fields gives is what the records hold, row for row in stored order,
// and the engine reads it from the index without reading a row or sorting.
TEST_F(DbCompoundIndexTest, AReadOfTheHeldFieldsComesFromTheIndexInStoredOrder) {
  const auto kind = visit({{kStoredOrder, "flag", "day", "score", "note", "samples"}});
  registry_->add(kind);
  auto database = open(config());
  fill(*database, kind);
  const auto all = database->objects("Visit");
  const std::vector<db::Results<db::Object>> cases{
      all,
      all.filter(field("flag") != Value(true)),
      all.filter(field("day") > 1 && field("note") != Value()),
      all.filter(field("samples") != Value("[]")),
  };
  const std::vector<std::string> fields{"note", "score", "day", "samples", "flag"};
  const std::vector<db::Predicate> conditions{field("note") == Value(), field("score") > 1};
  for (size_t c = 0; c < cases.size(); ++c) {
    db::ProjectedRows rows;
    const auto statements =
        statementsOf(*database, [&] { rows = db::project(cases[c], fields, conditions); });
    ASSERT_EQ(statements.size(), 1u) << c;
    const auto plan = planOf(*database, statements.front());
    EXPECT_NE(plan.find("COVERING INDEX"), std::string::npos) << c << "\n" << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << c << "\n" << plan;

    const auto records = cases[c].objects();
    ASSERT_EQ(rows.size(), records.size()) << c;
    ASSERT_GT(rows.size(), 0u) << c;
    for (size_t row = 0; row < rows.size(); ++row) {
      const auto& record = records[row];
      for (size_t f = 0; f < fields.size(); ++f)
        EXPECT_EQ(rows.value(row, f), record.value(fields[f])) << c << " " << fields[f];
      EXPECT_EQ(rows.value(row, fields.size()), Value(!record.value("note").isPresent())) << c;
      EXPECT_EQ(rows.value(row, fields.size() + 1), Value(record.value("score").doubleValue() > 1))
          << c;
    }
  }
}

// The indexes are part of the stored schema: another set of indexes needs a higher version, whose
// migration changes them in place (the records and their ids stay), and the file then opens as
// it was left.
TEST_F(DbCompoundIndexTest, IndexesAreStoredWithTheSchemaAndChangedByAMigration) {
  auto registryOf = [](const db::SchemaPtr& kind) {
    auto registry = std::make_shared<db::Registry>();
    registry->add(kind);
    return registry;
  };
  auto versioned = [&](const db::SchemaPtr& kind, uint64_t version) {
    auto c = config("visits.sqlite", version);
    c.registry = registryOf(kind);
    return c;
  };
  const auto before = visit({{kStoredOrder, "day", "note"}});
  const auto after = visit({{kStoredOrder, "day", "score"}, {"score", "flag"}});
  auto rowsOf = [](db::Database& database) {
    return db::project(database.objects("Visit"), {"serial", "day", "score", "note", "payload"});
  };
  std::vector<int64_t> ids;
  std::vector<Value> values;
  {
    auto database = open(versioned(before, 1));
    fill(*database, before);
    const auto rows = rowsOf(*database);
    for (size_t row = 0; row < rows.size(); ++row) {
      ids.push_back(rows.id(row));
      for (size_t f = 0; f < rows.fieldCount(); ++f)
        values.push_back(rows.value(row, f));
    }
    EXPECT_EQ(indexNames(*database),
              (std::vector<std::string>{"__cx_Visit(_id,day,note)", "__pk_Visit_serial"}));
  }
  platform::testing::resetAll();

  auto same = db::Database::open(versioned(after, 1));
  ASSERT_FALSE(same);
  EXPECT_EQ(db::errorCode(same.error()), db::ErrorCode::schemaMismatch);
  platform::testing::resetAll();

  int migrations = 0;
  auto migrating = versioned(after, 2);
  migrating.migrationBlock = [&](db::Migration& migration, uint64_t) {
    ++migrations;
    EXPECT_EQ(migration.oldSchema("Visit")->compoundIndexes(), before->compoundIndexes());
  };
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    auto database = open(migrating);
    ASSERT_TRUE(database);
    EXPECT_EQ(migrations, 1);
    EXPECT_EQ(indexNames(*database),
              (std::vector<std::string>{"__cx_Visit(_id,day,score)", "__cx_Visit(score,flag)",
                                        "__pk_Visit_serial"}));
    const auto rows = rowsOf(*database);
    ASSERT_EQ(rows.size(), ids.size());
    for (size_t row = 0; row < rows.size(); ++row) {
      EXPECT_EQ(rows.id(row), ids[row]);
      for (size_t f = 0; f < rows.fieldCount(); ++f)
        EXPECT_EQ(rows.value(row, f), values[row * rows.fieldCount() + f]) << row;
    }
    database.reset();
    platform::testing::resetAll();
  }
}

}  // namespace
