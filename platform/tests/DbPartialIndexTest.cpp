// Partial indexes: declared with a condition on fields, made on every open (a file made without
// them gains them, one whose kind no longer declares them loses them), and a read whose condition
// holds that one walks the index, with the records and order the same read gives without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "platform/db/Connection.h"

using namespace dbtest;
using db::field;

namespace {

namespace dbpartialindextest {

db::RecordSchema entryFields() {
  db::RecordSchema s("Entry");
  s.field("serial", db::FieldType::integer)
      .field("day", db::FieldType::integer)
      .field("updated", db::FieldType::integer)
      .field("synced", db::FieldType::integer)
      .optionalField("note", db::FieldType::string)
      .primaryKey("serial")
      .index("day");
  return s;
}

db::Predicate pendingCondition() {
  return field("updated") > field("synced");
}

db::SchemaPtr entry(bool partial, bool extraField = false) {
  auto s = entryFields();
  if (extraField)
    s.field("extra", db::FieldType::integer);
  if (partial)
    s.partialIndex({db::RecordSchema::storedOrder}, pendingCondition());
  return db::makeSchema(std::move(s));
}

std::vector<std::string> partialIndexNames(db::Database& database) {
  auto statement = database.connection().prepare(
      "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Entry' AND "
      "substr(name, 1, 5) = '__px_' ORDER BY name");
  std::vector<std::string> out;
  while (sqlite3_step(statement.get()) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
  return out;
}

// The engine's plan of the statement `read` prepares (the only one it may prepare).
std::string planOfRead(db::Database& database, const std::function<void()>& read) {
  std::vector<std::string> statements;
  sqlite3* handle = database.connection().db();
  sqlite3_trace_v2(
      handle, SQLITE_TRACE_STMT,
      [](unsigned, void* context, void*, void* sql) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(static_cast<char*>(sql));
        return 0;
      },
      &statements);
  read();
  sqlite3_trace_v2(handle, 0, nullptr, nullptr);
  std::string plan;
  for (const auto& sql : statements) {
    auto statement = database.connection().prepare("EXPLAIN QUERY PLAN " + sql);
    plan += sql + "\n";
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
      plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 3))) +
              "\n";
  }
  return plan;
}

std::vector<int64_t> serialsOf(const db::Results<db::Object>& results) {
  std::vector<int64_t> out;
  for (const auto& o : results.objects())
    out.push_back(o.value("serial").integerValue());
  return out;
}

}  // namespace dbpartialindextest

using namespace dbpartialindextest;

class DbPartialIndexTest : public DbTest {
 protected:
  db::Configuration configWith(const db::SchemaPtr& kind, uint64_t version = 1) const {
    auto c = config("entries.sqlite", version);
    auto registry = std::make_shared<db::Registry>();
    registry->add(kind);
    c.registry = registry;
    return c;
  }

  // `count` entries stored against their day order, every third one changed since it was synced.
  void fill(db::Database& database, const db::SchemaPtr& kind, int64_t count) {
    ASSERT_TRUE(database.write([&] {
      for (int64_t i = 0; i < count; ++i) {
        db::Object o(kind);
        o.set("serial", Value(i));
        o.set("day", Value((count - i) % 50));
        o.set("updated", Value(int64_t{10}));
        o.set("synced", Value(i % 3 == 0 ? int64_t{5} : int64_t{10}));
        database.add(o);
      }
    }));
  }
};

TEST_F(DbPartialIndexTest, DeclarationsThatNameNoIndexAreRefused) {
  struct Case {
    std::vector<std::string> fields;
    db::Predicate condition;
  };
  const std::vector<Case> refused{
      {{}, pendingCondition()},
      {{"nothing"}, pendingCondition()},
      {{"day", "day"}, pendingCondition()},
      {{"day"}, field("updated") > Value(int64_t{3})},
      {{"day"}, pendingCondition() && field("note") == Value("x")},
      {{"day"}, field("updated") > field("nothing")},
      {{"day"}, db::Predicate()},
  };
  for (size_t c = 0; c < refused.size(); ++c) {
    auto s = entryFields();
    EXPECT_THROW(s.partialIndex(refused[c].fields, refused[c].condition), platform::Exception) << c;
  }
  auto s = entryFields();
  s.partialIndex({"day"}, pendingCondition())
      .partialIndex({db::RecordSchema::storedOrder},
                    field("note") != Value() && pendingCondition());
  EXPECT_THROW(s.partialIndex({"day"}, pendingCondition()), platform::Exception);
  ASSERT_EQ(s.partialIndexes().size(), 2u);
  EXPECT_EQ(s.partialIndexes()[0].conditionSql, "\"updated\" > \"synced\"");
}

// A read whose condition holds the index's walks the index in stored order (no sort, so a limited
// read stops at its limit), and gives what the same read gives on the same records without it:
// the same records in the same order, also as records leave the condition (synced) and come back
// to it (changed).
TEST_F(DbPartialIndexTest, AReadHoldingTheConditionWalksTheIndexWithTheSameRecords) {
  const int64_t count = 600;
  std::vector<std::vector<std::vector<int64_t>>> answers(2);
  for (bool partial : {false, true}) {
    auto c = configWith(entry(partial));
    c.fileURL = root_ / (partial ? "partial.sqlite" : "plain.sqlite");
    auto database = open(c);
    ASSERT_TRUE(database);
    fill(*database, entry(partial), count);
    const auto all = database->objects("Entry");
    const auto pending = all.filter(pendingCondition() && field("day") <= Value(int64_t{40}) &&
                                    field("synced") >= Value(int64_t{0}));
    const auto plan = planOfRead(*database, [&] { (void)pending.prefix(100).objects(); });
    EXPECT_EQ(plan.find("USING INDEX __px_") != std::string::npos, partial) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
    // A read without the condition cannot use it.
    const auto other = all.filter(field("day") <= Value(int64_t{40}));
    EXPECT_EQ(planOfRead(*database, [&] { (void)other.objects(); }).find("__px_"),
              std::string::npos);

    auto& answer = answers[partial];
    answer.push_back(serialsOf(pending.prefix(100)));
    answer.push_back(serialsOf(pending));
    answer.push_back(serialsOf(other));
    ASSERT_TRUE(database->write([&] {
      for (auto o : pending.prefix(50).objects()) {
        o.set("synced", Value(int64_t{10}));
        database->add(o, db::UpdatePolicy::all);
      }
      auto changed = *all.filter(field("serial") == Value(int64_t{10})).first();
      changed.set("updated", Value(int64_t{20}));
      database->add(changed, db::UpdatePolicy::all);
    }));
    answer.push_back(serialsOf(pending.prefix(100)));
    answer.push_back(serialsOf(pending));
    platform::testing::resetAll();
  }
  EXPECT_EQ(answers[1], answers[0]);
  size_t expected = 0;
  for (int64_t i = 0; i < count; ++i)
    expected += i % 3 == 0 && (count - i) % 50 <= 40;
  EXPECT_EQ(answers[0][0].size(), 100u);
  EXPECT_EQ(answers[0][1].size(), expected);
  EXPECT_EQ(answers[0][4].size(), expected - 50 + 1);
}

// The index is no part of the stored schema: a file made without it gains it on the next open at
// the same version, loses it when the kind stops declaring it, and keeps it through a migration
// that rebuilds the kind's table.
TEST_F(DbPartialIndexTest, EveryOpenMakesTheDeclaredIndexesOfAnyFile) {
  const std::vector<std::string> made{"__px_Entry(_id) WHERE updated > synced"};
  {
    auto database = open(configWith(entry(false)));
    ASSERT_TRUE(database);
    fill(*database, entry(false), 30);
    EXPECT_TRUE(partialIndexNames(*database).empty());
  }
  platform::testing::resetAll();
  {
    auto database = open(configWith(entry(true)));
    ASSERT_TRUE(database);
    EXPECT_EQ(partialIndexNames(*database), made);
    EXPECT_EQ(database->objects("Entry").filter(pendingCondition()).count(), 10u);
  }
  platform::testing::resetAll();
  {
    auto database = open(configWith(entry(false)));
    ASSERT_TRUE(database);
    EXPECT_TRUE(partialIndexNames(*database).empty());
  }
  platform::testing::resetAll();
  {
    auto database = open(configWith(entry(true, true), 2));
    ASSERT_TRUE(database);
    EXPECT_EQ(partialIndexNames(*database), made);
    EXPECT_EQ(database->objects("Entry").filter(pendingCondition()).count(), 10u);
  }
}

}  // namespace
