#include <gtest/gtest.h>

#include "DbTestSupport.h"

using namespace dbtest;
using db::field;
using db::UpdatePolicy;
using platform::Array;

namespace {

class DbRecordTest : public DbTest {};

TEST_F(DbRecordTest, RecordsRoundTripWithTheirListsEmbeddedRecordsAndLinks) {
  auto database = open(config());
  ASSERT_TRUE(database);
  Reading r(1000, 120);
  r.set(Reading::notes, "ünïcode \"quoted\"");
  r.set(Reading::isHistoricData, true);
  r.set(Reading::samples, Array{Value(1), Value(-2), Value(3)});
  Device d;
  d.set(Device::serial, "SN-1");
  d.set(Device::name, "Cuff");
  r.setLink(Reading::device, d);
  Tag t;
  t.set(Tag::label, "arm");
  r.setEmbedded(Reading::tags, std::vector<db::Object>{t, Tag()});

  ASSERT_TRUE(database->write([&] { database->add(r); }));
  EXPECT_TRUE(r.isManaged());
  EXPECT_TRUE(d.isManaged()) << "the linked record is written with its owner";

  auto loaded = database->object<Reading>(Value(1000));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->integer(Reading::systolic), 120);
  EXPECT_EQ(loaded->string(Reading::notes), "ünïcode \"quoted\"");
  EXPECT_TRUE(loaded->boolean(Reading::isHistoricData));
  EXPECT_EQ(loaded->list(Reading::samples), (Array{Value(1), Value(-2), Value(3)}));
  auto device = loaded->linkedObject(Reading::device);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->string(Device::name), "Cuff");
  auto tags = loaded->embeddedObjects(Reading::tags);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].string(Tag::label), "arm");
  EXPECT_EQ(tags[1].integer(Tag::value), -1) << "an embedded record keeps its kind's defaults";
  EXPECT_EQ(database->objects<Device>().count(), 1u);
  EXPECT_EQ(database->storedKinds(), (std::vector<std::string>{"Device", "Reading", "Tag"}));
}

TEST_F(DbRecordTest, UpdatePoliciesReplaceAllFieldsOrOnlyTheChangedOnes) {
  auto database = open(config());
  Reading first(1, 100);
  first.set(Reading::notes, "kept?");
  ASSERT_TRUE(database->write([&] { database->add(first); }));

  Reading duplicate(1, 110);
  auto plain = database->write([&] { database->add(duplicate); });
  ASSERT_FALSE(plain);
  EXPECT_EQ(db::errorCode(plain.error()), db::ErrorCode::primaryKeyExists);

  Reading all(1, 130);  // notes left at ""
  ASSERT_TRUE(database->write([&] { database->add(all, UpdatePolicy::all); }));
  auto stored = database->object<Reading>(Value(1));
  EXPECT_EQ(stored->integer(Reading::systolic), 130);
  EXPECT_EQ(stored->string(Reading::notes), "") << "all fields are replaced";
  EXPECT_EQ(database->objects<Reading>().count(), 1u);

  // An unmanaged copy is edited outside any transaction and written back.
  auto copy = Reading(stored->detachedCopy());
  EXPECT_FALSE(copy.isManaged());
  copy.set(Reading::notes, "edited");
  ASSERT_TRUE(database->write([&] { database->add(copy, UpdatePolicy::modified); }));
  stored->refresh();
  EXPECT_EQ(stored->string(Reading::notes), "edited");
  EXPECT_EQ(stored->integer(Reading::systolic), 130);
}

TEST_F(DbRecordTest, ManagedRecordsChangeOnlyInsideAWriteAndReportDeletion) {
  auto database = open(config());
  Reading r(5, 90);
  ASSERT_TRUE(database->write([&] { database->add(r); }));
  EXPECT_FALSE(database->isInWriteTransaction());
  EXPECT_THROW(r.set(Reading::systolic, 91), platform::Exception);

  ASSERT_TRUE(database->write([&] {
    EXPECT_TRUE(database->isInWriteTransaction());
    r.set(Reading::systolic, 91);
  }));
  EXPECT_EQ(database->object<Reading>(Value(5))->integer(Reading::systolic), 91);

  auto other = *database->object<Reading>(Value(5));
  ASSERT_TRUE(database->write([&] { database->remove(r); }));
  EXPECT_TRUE(r.isInvalidated());
  EXPECT_TRUE(other.isInvalidated()) << "another reference to the deleted row";
  EXPECT_FALSE(Reading(6, 1).isInvalidated()) << "unmanaged records are never invalidated";
}

TEST_F(DbRecordTest, AFailingBlockRollsBackEverything) {
  auto database = open(config());
  auto result = database->write([&] {
    Reading a(1, 1), b(1, 2);
    database->add(a);
    database->add(b);
  });
  ASSERT_FALSE(result);
  EXPECT_EQ(database->objects<Reading>().count(), 0u);
  EXPECT_FALSE(database->isInWriteTransaction());
}

TEST_F(DbRecordTest, ResultsSortLimitCountAndFollowLaterWrites) {
  auto database = open(config());
  ASSERT_TRUE(database->write([&] {
    for (int64_t i = 0; i < 10; ++i) {
      Reading r(i, 100 + (i % 3));
      database->add(r);
    }
  }));
  auto results = database->objects<Reading>()
                     .filter(field("systolic") >= 101)
                     .sorted({{"systolic", false}, {"startDate", true}});
  EXPECT_EQ(results.count(), 6u);
  EXPECT_EQ(results[0].integer(Reading::startDate), 2);
  EXPECT_EQ(results.first()->integer(Reading::startDate), 2);
  EXPECT_EQ(results.last()->integer(Reading::startDate), 7);
  EXPECT_EQ(results.prefix(2).count(), 2u);
  EXPECT_EQ(results.prefix(0).count(), 0u);
  EXPECT_FALSE(results.prefix(0).first());

  ASSERT_TRUE(database->write([&] {
    Reading r(100, 150);
    database->add(r);
  }));
  EXPECT_EQ(results.count(), 7u) << "results are live";
  EXPECT_EQ(results[0].integer(Reading::startDate), 100);

  ASSERT_TRUE(database->write([&] { database->remove(results.prefix(3)); }));
  EXPECT_EQ(database->objects<Reading>().count(), 8u);
  EXPECT_THROW(results[100], std::out_of_range);
}

TEST_F(DbRecordTest, OneHandlePerThreadAndFile) {
  auto a = open(config());
  auto b = open(config());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, open(config("other.sqlite")));
}

TEST_F(DbRecordTest, TheDefaultConfigurationIsProcessWide) {
  db::Configuration::setDefaultConfiguration(config("default.sqlite"));
  auto database = db::Database::open();
  ASSERT_TRUE(database);
  EXPECT_EQ((*database)->configuration().fileURL, root_ / "default.sqlite");
  platform::testing::resetAll();
  EXPECT_NE(db::Configuration::defaultConfiguration().fileURL, root_ / "default.sqlite");
}

TEST_F(DbRecordTest, DeletingTheFilesInvalidatesOpenHandles) {
  auto c = config();
  auto database = open(c);
  Reading r(1, 1);
  ASSERT_TRUE(database->write([&] { database->add(r); }));
  auto deleted = db::Database::deleteFiles(c);
  ASSERT_TRUE(deleted);
  EXPECT_TRUE(*deleted);
  EXPECT_FALSE(std::filesystem::exists(c.fileURL));
  EXPECT_FALSE(database->isValid());
  EXPECT_TRUE(r.isInvalidated());
  EXPECT_FALSE(database->write([] {}));

  auto fresh = open(c);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, database);
  EXPECT_EQ(fresh->objects<Reading>().count(), 0u);
  EXPECT_FALSE(*db::Database::deleteFiles(config("never-created.sqlite")));
}

// A file removed behind the database's back (by another program, or a file manager) is made
// again with its tables at the next open.
TEST_F(DbRecordTest, AFileRemovedOutsideTheDatabaseIsMadeAgain) {
  auto c = config("gone.sqlite");
  {
    auto database = open(c);
    ASSERT_TRUE(database->write([&] {
      Reading r(1, 120);
      database->add(r);
    }));
  }
  std::filesystem::remove(c.fileURL);
  auto again = open(c);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->objects<Reading>().count(), 0u);
  EXPECT_TRUE(again->write([&] {
    Reading r(2, 130);
    again->add(r);
  }));
}

}  // namespace
