#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "platform/db/Connection.h"

using namespace dbtest;

namespace {

class DbEngineReuseTest : public DbTest {};

// Writes through a connection of its own, as another process would.
void commitElsewhere(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(other);
}

// A handle opened after the last one closed gets the kept engine with the queries it prepared;
// whatever shape of query ran before (one left after its first rows included), the new handle
// reads the commits made meanwhile by another connection.
TEST_F(DbEngineReuseTest, AKeptEngineAndItsQueriesSeeTheCommitsMadeWhileItWaited) {
  struct Case {
    const char* name;
    std::function<int64_t(const db::Results<Reading>&)> read;
    int64_t before;  // what it reads before the other connection's commit
    int64_t after;   // and after it
  };
  const std::vector<Case> cases = {
      {"every row",
       [](const db::Results<Reading>& r) {
         return r.toVector().front().integer(Reading::systolic);
       },
       120, 121},
      {"the first row of a sorted list",
       [](const db::Results<Reading>& r) {
         return r.sorted("startDate").prefix(1)[0].integer(Reading::systolic);
       },
       120, 121},
      {"first()",
       [](const db::Results<Reading>& r) {
         return r.sorted("startDate").first()->integer(Reading::systolic);
       },
       120, 121},
      {"count()",
       [](const db::Results<Reading>& r) {
         return static_cast<int64_t>(
             r.filter(db::field("systolic") == Value(int64_t{120})).count());
       },
       3, 2},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    auto c = config("reuse" + std::to_string(i) + ".sqlite");
    sqlite3* engine = nullptr;
    int64_t before = 0;
    {
      auto database = open(c);
      ASSERT_TRUE(database->write([&] {
        for (int64_t start : {1, 2, 3}) {
          Reading r(start, 120);
          database->add(r);
        }
      }));
      before = cases[i].read(database->objects<Reading>());
      engine = database->connection().db();
    }
    commitElsewhere(c.fileURL, "UPDATE \"Reading\" SET \"systolic\" = 121 WHERE \"startDate\" = 1");
    auto database = open(c);
    ASSERT_EQ(database->connection().db(), engine) << "the kept engine serves the new handle";
    EXPECT_NE(sqlite3_next_stmt(engine, nullptr), nullptr) << "its queries came with it";
    EXPECT_EQ(before, cases[i].before);
    EXPECT_EQ(cases[i].read(database->objects<Reading>()), cases[i].after);
  }
}

}  // namespace
