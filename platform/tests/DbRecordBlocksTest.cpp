// The records of a query share the memory they are made in, which goes to the next queries once
// its records are gone: a record kept, copied, changed or released on another thread stays whole.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DbTestSupport.h"

using namespace dbtest;

namespace {

class DbRecordBlocksTest : public DbTest {
 protected:
  // Readings 0..n-1: every third with notes, every fifth with a tag, reading 0 all zeros.
  void store(db::Database& database, int64_t n) {
    ASSERT_TRUE(database.write([&] {
      for (int64_t i = 0; i < n; ++i) {
        Reading r(i, i ? 100 + i % 50 : 0);
        if (i % 3 == 1)
          r.set(Reading::notes, Value("note " + std::to_string(i)));
        if (i % 5 == 1) {
          Tag tag;
          tag.set(Tag::label, Value("tag " + std::to_string(i)));
          tag.set(Tag::value, Value(i));
          r.setEmbedded(Reading::tags, std::vector<db::Object>{tag});
        }
        database.add(r);
      }
    }));
  }

  static void expectReading(const Reading& r, int64_t i) {
    SCOPED_TRACE("reading " + std::to_string(i));
    EXPECT_EQ(r.integer(Reading::startDate), i);
    EXPECT_EQ(r.integer(Reading::systolic), i ? 100 + i % 50 : 0);
    EXPECT_EQ(r.string(Reading::notes), i % 3 == 1 ? "note " + std::to_string(i) : "");
    // The tag as stored (a detached copy reads its embedded records as dictionaries).
    const auto tags = r.list(Reading::tags);
    ASSERT_EQ(tags.size(), i % 5 == 1 ? 1u : 0u);
    if (!tags.empty()) {
      ASSERT_TRUE(tags[0].asDictionary());
      EXPECT_EQ(tags[0].asDictionary()->get("label"), Value("tag " + std::to_string(i)));
      EXPECT_EQ(tags[0].asDictionary()->get("value"), Value(i));
    }
  }
};

TEST_F(DbRecordBlocksTest, RecordsKeptFromAQueryStayWholeWhileLaterQueriesReuseItsMemory) {
  auto database = open(config());
  constexpr int64_t kCount = 1500;
  store(*database, kCount);
  std::vector<Reading> kept;
  std::vector<int64_t> keptStarts;
  std::vector<Reading> copies;
  {
    auto all = database->objects<Reading>().sorted("startDate").toVector();
    ASSERT_EQ(all.size(), static_cast<size_t>(kCount));
    for (size_t i = 0; i < all.size(); i += 97) {
      kept.push_back(all[i]);
      keptStarts.push_back(static_cast<int64_t>(i));
    }
    kept.push_back(all.back());
    keptStarts.push_back(kCount - 1);
    // Copies made before the record's lazily read fields are read.
    copies.push_back(Reading(all[1].detachedCopy()));
    copies.push_back(Reading(all[0].detachedCopy()));
  }
  // The rest of the records go on another thread while this one reads the file again (its
  // records made in the memory the others left).
  for (int round = 0; round < 3; ++round) {
    auto again = database->objects<Reading>().sorted("startDate").toVector();
    std::thread releaser([list = std::move(again)]() mutable { list.clear(); });
    auto third = database->objects<Reading>().filter(db::field("systolic") > Value(120)).toVector();
    EXPECT_FALSE(third.empty());
    releaser.join();
  }
  for (size_t k = 0; k < kept.size(); ++k)
    expectReading(kept[k], keptStarts[k]);
  expectReading(copies[0], 1);
  expectReading(copies[1], 0);

  // A kept record changed in place: the field set and the fields it had keep their values.
  Reading& changed = kept[1];
  const int64_t start = keptStarts[1];
  const Value& systolicBefore = changed.value(Reading::systolic);
  ASSERT_TRUE(database->write([&] { changed.set(Reading::syncTimestamp, Value(int64_t{7})); }));
  EXPECT_EQ(systolicBefore.longLongValue(), 100 + start % 50);
  EXPECT_EQ(changed.integer(Reading::syncTimestamp), 7);
  expectReading(changed, start);
  auto fresh = database->objects<Reading>().filter(db::field("startDate") == Value(start)).first();
  ASSERT_TRUE(fresh.has_value());
  EXPECT_EQ(fresh->integer(Reading::syncTimestamp), 7);
}

}  // namespace
