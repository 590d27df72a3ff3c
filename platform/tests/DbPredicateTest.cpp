#include <gtest/gtest.h>

#include "DbTestSupport.h"

using namespace dbtest;
using db::field;
using db::Predicate;

namespace {

Predicate pending(int64_t since) {
  return field("updatedTimestamp") > since &&
         (field("syncTimestamp") < since || field("syncTimestamp") == 0);
}

TEST(DbPredicateText, RendersTheFixedTextsOfTheRepositories) {
  struct Case {
    Predicate predicate;
    const char* text;
  };
  const Case cases[] = {
      {pending(1700000000000),
       "updatedTimestamp > 1700000000000 AND (syncTimestamp < 1700000000000 OR syncTimestamp == "
       "0)"},
      {pending(-5), "updatedTimestamp > -5 AND (syncTimestamp < -5 OR syncTimestamp == 0)"},
      {pending(7) && field("measurementLocalDate") <= 99 && field("isHistoricData") == true,
       "updatedTimestamp > 7 AND (syncTimestamp < 7 OR syncTimestamp == 0) AND "
       "measurementLocalDate <= 99 AND isHistoricData == true"},
      {field("isHealthAppSynced") != true && field("errorCode") == 0,
       "isHealthAppSynced != true AND errorCode == 0"},
      {field("deleteFlag") != 1 && field("measurementLocalDate") <= 5,
       "deleteFlag != 1 AND measurementLocalDate <= 5"},
      {field("updatedTimestamp") > field("syncTimestamp"), "updatedTimestamp > syncTimestamp"},
      {field("notes").contains("a\"b"), "notes CONTAINS \"a\\\"b\""},
      {field("notes").containsIgnoringCase("Arm"), "notes CONTAINS[c] \"Arm\""},
      {(field("a") == 1 && field("b") == 2) || field("c") == 3, "(a == 1 AND b == 2) OR c == 3"},
      {!(field("a") == Value()), "NOT (a == nil)"},
      {field("id").in({Value("x"), Value(int64_t{2}), Value()}), "id IN {\"x\", 2, nil}"},
      {Predicate(), "TRUEPREDICATE"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.predicate.description(), c.text);
}

TEST(DbPredicateText, ValuesNeverEnterTheSql) {
  std::vector<Value> bindings;
  auto sql =
      field("notes").contains("x'); DROP TABLE Reading; --").sql(*Reading::schema(), bindings);
  EXPECT_EQ(sql.find("DROP"), std::string::npos);
  ASSERT_EQ(bindings.size(), 1u);
  EXPECT_THROW((field("nope") == 1).sql(*Reading::schema(), bindings), platform::Exception);
}

class DbPredicateTest : public DbTest {
 protected:
  // Stores readings (startDate, updatedTimestamp, syncTimestamp, isHistoricData, notes) and
  // answers the start dates the predicate selects.
  std::vector<int64_t> select(const Predicate& p) {
    auto database = open(config());
    std::vector<int64_t> out;
    for (auto r : database->objects<Reading>().filter(p).sorted("startDate"))
      out.push_back(r.integer(Reading::startDate));
    return out;
  }

  void SetUp() override {
    DbTest::SetUp();
    auto database = open(config());
    struct Row {
      int64_t start, updated, sync;
      bool historic;
      const char* notes;
    };
    const Row rows[] = {
        {1, 200, 0, false, "Arm left"},  // changed, never synced
        {2, 200, 100, false, "arm"},     // synced exactly at since
        {3, 100, 0, true, ""},           // updated exactly at since
        {4, 200, -1, true, "ARM"},       // negative sync time
        {5, 200, 150, false, "x"},       // synced after since
    };
    ASSERT_TRUE(database->write([&] {
      for (const auto& row : rows) {
        Reading r(row.start, 0);
        r.set(Reading::updatedTimestamp, row.updated);
        r.set(Reading::syncTimestamp, row.sync);
        r.set(Reading::isHistoricData, row.historic);
        r.set(Reading::notes, row.notes);
        database->add(r);
      }
    }));
  }
};

TEST_F(DbPredicateTest, ComparisonsSelectTheEdgesExactly) {
  using V = std::vector<int64_t>;
  struct Case {
    Predicate predicate;
    V expected;
  };
  const Case cases[] = {
      {pending(100), V{1, 4}},
      {pending(100) && field("isHistoricData") == true, V{4}},
      {pending(100) && field("isHistoricData") == false, V{1}},
      {field("isHistoricData") != true, V{1, 2, 5}},
      {field("updatedTimestamp") > field("syncTimestamp"), V{1, 2, 3, 4, 5}},
      {field("syncTimestamp") == field("updatedTimestamp") || field("syncTimestamp") == 150, V{5}},
      {field("syncTimestamp") >= field("updatedTimestamp"), V{}},
      {field("notes").contains("arm"), V{2}},
      {field("notes").contains("rm"), V{1, 2}},
      {field("notes").containsIgnoringCase("aRm"), V{1, 2, 4}},
      {!(field("startDate") <= 3), V{4, 5}},
      {field("startDate") == 3 || field("startDate") == 5, V{3, 5}},
      {field("startDate").in({Value(int64_t{5}), Value(int64_t{2}), Value(int64_t{9})}), V{2, 5}},
      {field("notes").in({Value("x"), Value("arm")}) && field("startDate") > 2, V{5}},
      {!field("startDate").in({Value(int64_t{1}), Value(int64_t{4})}), V{2, 3, 5}},
      {field("startDate").in({}), V{}},
      {Predicate(), V{1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(select(c.predicate), c.expected) << c.predicate.description();
}

}  // namespace
