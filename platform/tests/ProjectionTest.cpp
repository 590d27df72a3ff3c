// The column-subset read of a Results: the same records in the same order (sort, stored order of
// ties, limit) with each field's value as the record reads it, and no record built.
#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Projection.h"

using namespace dbtest;
using db::field;

namespace {

class DbProjectionTest : public DbTest {
 protected:
  // Readings 1..6 stored in the order 4, 1, 6, 2, 5, 3 with systolic 120 or 130 (ties), notes on
  // the even ones only and a list and an embedded list on every third.
  std::shared_ptr<db::Database> filled() {
    auto database = open(config());
    EXPECT_TRUE(database->write([&] {
      for (int64_t start : {4, 1, 6, 2, 5, 3}) {
        Reading r(start, start % 2 ? 120 : 130);
        if (start % 2 == 0)
          r.set(Reading::notes, Value("note " + std::to_string(start)));
        if (start % 3 == 0) {
          r.set(Reading::samples, platform::Array{Value(start), Value("x")});
          Tag tag;
          tag.set(Tag::label, Value("arm"));
          r.setEmbedded(Reading::tags, std::vector<db::Object>{tag, Tag()});
        }
        database->add(r);
      }
    }));
    return database;
  }
};

TEST_F(DbProjectionTest, GivesTheResultsRecordsInTheirOrderWithTheirFieldValues) {
  auto database = filled();
  const auto all = database->objects<Reading>();
  const auto bySystolic = all.sorted("systolic", false);
  const std::vector<db::Results<Reading>> cases{
      all,
      bySystolic,
      all.sorted("startDate"),
      bySystolic.filter(field("startDate") > 1),
      bySystolic.prefix(4),
      all.filter(field("notes") == Value("")),
      all.filter(field("startDate") > 99),
  };
  const std::vector<std::string> fields{"notes", "startDate", "samples", "tags", "systolic"};
  for (size_t c = 0; c < cases.size(); ++c) {
    const auto records = cases[c].toVector();
    const auto rows = db::project(cases[c], fields);
    ASSERT_EQ(rows.size(), records.size()) << c;
    ASSERT_EQ(rows.fieldCount(), fields.size());
    for (size_t row = 0; row < rows.size(); ++row) {
      EXPECT_EQ(rows.integer(row, 1), records[row].integer(Reading::startDate)) << c;
      EXPECT_EQ(rows.string(row, 0), records[row].string(Reading::notes)) << c;
      EXPECT_EQ(rows.value(row, 2), records[row].value(Reading::samples)) << c;
      const auto* tags = rows.value(row, 3).asArray();
      EXPECT_EQ(tags ? tags->size() : 0u, records[row].embeddedObjects(Reading::tags).size()) << c;
      EXPECT_EQ(rows.integer(row, 4), records[row].integer(Reading::systolic)) << c;
    }
  }
  // Ties of the sort keep the stored order: 130 for 4, 6, 2, then 120 for 1, 5, 3.
  const auto tied = db::project(bySystolic, {"startDate"});
  std::vector<int64_t> order;
  for (size_t row = 0; row < tied.size(); ++row)
    order.push_back(tied.integer(row, 0));
  EXPECT_EQ(order, (std::vector<int64_t>{4, 6, 2, 1, 5, 3}));
  EXPECT_LT(tied.id(0), tied.id(1));
}

// A row's list sizes are those of the values it reads: a list, an embedded list, a list without
// members, a field of another type.
TEST_F(DbProjectionTest, ListSizesAreThoseOfTheValuesRead) {
  auto database = filled();
  size_t rows = 0;
  size_t withMembers = 0;
  db::forEachRow(database->objects<Reading>(), {"samples", "tags", "notes"}, {},
                 [&](const db::ProjectedRow& row) {
                   ++rows;
                   for (size_t field = 0; field < 3; ++field) {
                     const auto value = row.valueAt(field);
                     const auto* list = value.asArray();
                     EXPECT_EQ(row.listSize(field), list ? list->size() : 0) << field;
                   }
                   withMembers += row.listSize(0) == 2 && row.listSize(1) == 2;
                 });
  EXPECT_EQ(rows, 6u);
  EXPECT_EQ(withMembers, 2u);
}

TEST_F(DbProjectionTest, ReadsTheStoredRowsAsTheyAreNowAndRefusesUnknownFields) {
  auto database = filled();
  const auto results = database->objects<Reading>().filter(field("systolic") == Value(120));
  EXPECT_EQ(db::project(results, {"startDate"}).size(), 3u);
  Reading added(7, 120);
  ASSERT_TRUE(database->write([&] { database->add(added); }));
  const auto after = db::project(results, {"startDate", "notes"});
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after.integer(3, 0), 7);
  EXPECT_EQ(after.optionalText(3, 1), std::optional<std::string>(""));
  EXPECT_THROW(db::project(results, {"startDate", "nonsense"}), platform::Exception);
  EXPECT_TRUE(db::project(results.prefix(0), {"startDate"}).empty());
}

// storedText() is text() told apart from a column without value: none for NULL (which text()
// reads as empty for a field that is not optional) and for a field of another type.
TEST_F(DbProjectionTest, StoredTextTellsAColumnWithoutValueFromAnEmptyText) {
  auto database = filled();
  // Reading 2 loses its notes, reading 1 keeps its empty ones.
  database->connection().exec("UPDATE \"Reading\" SET \"notes\" = NULL WHERE \"startDate\" = 2");
  struct Case {
    int64_t start;
    std::optional<std::string_view> stored;
    std::optional<std::string_view> text;
  };
  const std::vector<Case> cases{{1, "", ""}, {2, std::nullopt, ""}, {4, "note 4", "note 4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    size_t met = 0;
    db::forEachRow(database->objects<Reading>().filter(field("startDate") == Value(c.start)),
                   {"notes", "startDate"}, {}, [&](const db::ProjectedRow& row) {
                     ++met;
                     EXPECT_EQ(row.storedText(0), c.stored);
                     EXPECT_EQ(row.text(0), c.text);
                     EXPECT_EQ(row.storedText(0).has_value(), !row.isNull(0));
                     EXPECT_FALSE(row.storedText(1)) << "a number field is not a text";
                   });
    EXPECT_EQ(met, 1u);
  }
}

// A condition reads true, false, or none where the engine knows neither (a comparison with a
// field without value); forEachRow meets the rows project() gives, with the texts in place.
TEST_F(DbProjectionTest, ConditionsReadTrueFalseOrNoneAndEachRowIsMetInOrder) {
  auto database = filled();
  const auto results = database->objects<Reading>().sorted("startDate");
  // No reading links a device: the comparison with the link is unknown for every row.
  const std::vector<db::Predicate> conditions{field("notes").contains("note"),
                                              field("systolic") > 125,
                                              field("device") == Value("serial-1")};
  const auto rows = db::project(results, {"startDate", "notes"}, conditions);
  ASSERT_EQ(rows.size(), 6u);
  for (size_t row = 0; row < rows.size(); ++row) {
    const int64_t start = rows.integer(row, 0);
    SCOPED_TRACE(start);
    EXPECT_EQ(rows.boolean(row, 2), start % 2 == 0);
    EXPECT_FALSE(rows.value(row, 2).isAbsent());
    EXPECT_EQ(rows.boolean(row, 3), start % 2 == 0);
    EXPECT_TRUE(rows.value(row, 4).isAbsent());
    EXPECT_FALSE(rows.boolean(row, 4));
  }
  size_t met = 0;
  db::forEachRow(results, {"startDate", "notes"}, conditions, [&](const db::ProjectedRow& row) {
    ASSERT_LT(met, rows.size());
    EXPECT_EQ(row.id(), rows.id(met));
    EXPECT_EQ(row.integer(0), rows.integer(met, 0));
    EXPECT_EQ(row.text(1), rows.optionalText(met, 1));
    EXPECT_EQ(row.boolean(2), rows.boolean(met, 2));
    EXPECT_EQ(row.isAbsent(2), rows.value(met, 2).isAbsent());
    EXPECT_TRUE(row.isAbsent(4));
    EXPECT_FALSE(row.text(0)) << "a number field is not a text";
    ++met;
  });
  EXPECT_EQ(met, rows.size());
}

// Rows read without their ids give the same fields and conditions, in the same order (the texts,
// a text without value and the numbers at their places); id() is refused. A read of no field and
// no condition still meets each row.
TEST_F(DbProjectionTest, RowsReadWithoutIdsGiveTheSameFieldsAndRefuseTheId) {
  auto database = filled();
  const auto results = database->objects<Reading>().sorted("systolic", false).prefix(5);
  const std::vector<db::Predicate> conditions{field("notes").contains("note")};
  const auto rows = db::project(results, {"notes", "startDate"}, conditions);
  ASSERT_EQ(rows.size(), 5u);
  size_t met = 0;
  db::forEachRow(
      results, {"notes", "startDate"}, conditions,
      [&](const db::ProjectedRow& row) {
        ASSERT_LT(met, rows.size());
        EXPECT_EQ(row.text(0), rows.optionalText(met, 0));
        EXPECT_EQ(row.storedText(0).has_value(), !rows.value(met, 0).isNull());
        EXPECT_EQ(row.integer(1), rows.integer(met, 1));
        EXPECT_EQ(row.valueAt(1), rows.value(met, 1));
        EXPECT_EQ(row.boolean(2), rows.boolean(met, 2));
        EXPECT_THROW(row.id(), platform::Exception);
        ++met;
      },
      db::RowIds::notRead);
  EXPECT_EQ(met, rows.size());
  size_t counted = 0;
  db::forEachRow(
      results, {}, {}, [&](const db::ProjectedRow&) { ++counted; }, db::RowIds::notRead);
  EXPECT_EQ(counted, rows.size());
}

}  // namespace
