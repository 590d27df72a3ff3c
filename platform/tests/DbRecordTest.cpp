#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "DbTestSupport.h"
#include "platform/db/StoredText.h"
#include "platform/foundation/Json.h"

using namespace dbtest;
using db::field;
using db::UpdatePolicy;
using platform::Array;
using platform::Dictionary;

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

// Values set on a list of records: exactly the records the list names (its condition, order and
// limit, the condition on a field being set included), each as Object::set would leave it.
TEST_F(DbRecordTest, ValuesSetOnResultsChangeExactlyTheRecordsListed) {
  auto database = open(config());
  ASSERT_TRUE(database->write([&] {
    for (int64_t i = 0; i < 6; ++i) {
      Reading r(i, 100 + i);
      r.set(Reading::isHistoricData, true);
      r.set(Reading::updatedTimestamp, 10 + i);
      r.set(Reading::notes, "n" + std::to_string(i));
      database->add(r);
    }
  }));
  auto pending = database->objects<Reading>()
                     .filter(field("updatedTimestamp") > field("syncTimestamp"))
                     .sorted("startDate", false);
  const auto readBefore = *database->object<Reading>(Value(5));
  ASSERT_TRUE(database->write([&] {
    database->setValues(pending.prefix(3), {{"syncTimestamp", Value(int64_t{50})},
                                            {"isHistoricData", Value(false)},
                                            {"notes", Value()}});
    database->setValues(pending.filter(field("startDate") > 100), {{"systolic", Value(1)}});
  }));
  for (int64_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const auto stored = *database->object<Reading>(Value(i));
    const bool marked = i >= 3;
    EXPECT_EQ(stored.integer(Reading::syncTimestamp), marked ? 50 : 0);
    EXPECT_EQ(stored.boolean(Reading::isHistoricData), !marked);
    EXPECT_EQ(stored.string(Reading::notes), marked ? "" : "n" + std::to_string(i));
    EXPECT_EQ(stored.integer(Reading::systolic), 100 + i);
    EXPECT_EQ(stored.integer(Reading::updatedTimestamp), 10 + i);
  }
  EXPECT_EQ(pending.count(), 3u) << "the list follows the write";
  EXPECT_EQ(pending[0].integer(Reading::startDate), 2);
  EXPECT_EQ(readBefore.integer(Reading::syncTimestamp), 0)
      << "a record read before keeps its values";
}

TEST_F(DbRecordTest, ValuesThatCannotBeSetOnAListAreRefusedAndChangeNothing) {
  auto database = open(config());
  ASSERT_TRUE(database->write([&] {
    Reading r(1, 100);
    database->add(r);
  }));
  const auto all = database->objects<Reading>();
  EXPECT_THROW(database->setValues(all, {{"systolic", Value(1)}}), platform::Exception)
      << "outside a write";
  const std::vector<std::string> refused{"noSuchField", "device", "startDate"};
  for (const auto& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_THROW((void)database->write([&] {
      database->setValues(all, {{"systolic", Value(1)}, {name, Value(int64_t{2})}});
    }),
                 platform::Exception);
  }
  EXPECT_EQ(database->object<Reading>(Value(1))->integer(Reading::systolic), 100);
  EXPECT_FALSE(database->isInWriteTransaction());
}

// Results that go hand their loaded records over: the list is the one a copy gives, and results
// still in use (read again, shared by a copy, or being iterated) keep theirs whole.
TEST_F(DbRecordTest, ResultsThatGoHandOverTheirRecords) {
  auto database = open(config());
  ASSERT_TRUE(database->write([&] {
    for (int64_t i = 0; i < 5; ++i) {
      Reading r(i, 100 + i);
      database->add(r);
    }
  }));
  auto starts = [](const std::vector<Reading>& list) {
    std::vector<int64_t> out;
    for (const auto& r : list)
      out.push_back(r.integer(Reading::startDate));
    return out;
  };
  const std::vector<int64_t> all = {4, 3, 2, 1, 0};
  auto results = database->objects<Reading>().sorted("startDate", false);
  const auto copied = results.toVector();
  auto sharer = results;
  EXPECT_EQ(starts(std::move(sharer).toVector()), all);
  EXPECT_EQ(starts(results.toVector()), all) << "a copy sharing the list keeps it";
  auto iterated = results;
  auto it = iterated.begin();
  EXPECT_EQ(starts(std::move(iterated).toVector()), all);
  EXPECT_EQ((*it).integer(Reading::startDate), 4) << "the iteration keeps its rows";
  auto handed = std::move(results).toVector();
  EXPECT_EQ(starts(handed), starts(copied));
  EXPECT_TRUE(handed[0].isSameObject(copied[0]));
  EXPECT_EQ(results.count(), 5u) << "results read again after the hand-over";
  EXPECT_EQ(starts(results.toVector()), all);
  ASSERT_TRUE(database->write([&] { database->remove(handed[4]); }));
  EXPECT_EQ(starts(std::move(results).toVector()), (std::vector<int64_t>{4, 3, 2, 1}));
}

// Records that sort equal come in the order they were stored, whichever way the engine reached
// the sort order (an index, read backwards for a descending sort, or a sort) and with a limit.
TEST_F(DbRecordTest, RecordsThatSortEqualComeInTheOrderTheyWereStored) {
  static const db::SchemaPtr dayKind =
      db::makeSchema(db::RecordSchema("DayEntry")
                         .field("serial", db::FieldType::integer)
                         .field("day", db::FieldType::integer)
                         .field("score", db::FieldType::real)
                         .optionalField("note", db::FieldType::string)
                         .primaryKey("serial")
                         .index("day"));
  registry_->add(dayKind);
  auto database = open(config());
  // Stored in this order, serials running against it; absent notes at 0, 3 and 6.
  const int64_t days[] = {3, 1, 3, 2, 1, 3, 2, 5, 1};
  const double scores[] = {0.5, 2.0, 0.5, 1.0, 2.0, 0.5, 1.0, 3.0, 0.25};
  ASSERT_TRUE(database->write([&] {
    for (int64_t i = 0; i < 9; ++i) {
      db::Object o(dayKind);
      o.set("serial", Value(100 - i));
      o.set("day", Value(days[i]));
      o.set("score", Value(scores[i]));
      if (i % 3 != 0)
        o.set("note", Value(i % 2 ? "odd" : "even"));
      database->add(o);
    }
  }));
  auto serials = [](const std::vector<db::Object>& list) {
    std::vector<int64_t> out;
    for (const auto& o : list)
      out.push_back(o.integer(0));
    return out;
  };
  struct Case {
    std::vector<db::SortDescriptor> sort;
    std::vector<int64_t> expected;
  };
  const Case cases[] = {
      {{{"day", false}}, {93, 100, 98, 95, 97, 94, 99, 96, 92}},
      {{{"day", true}}, {99, 96, 92, 97, 94, 100, 98, 95, 93}},
      {{{"score", false}}, {93, 99, 96, 97, 94, 100, 98, 95, 92}},
      {{{"note", true}, {"day", false}}, {100, 97, 94, 98, 96, 92, 93, 95, 99}},
  };
  for (const auto& c : cases) {
    auto results = database->objects(dayKind->name()).sorted(c.sort);
    EXPECT_EQ(serials(results.objects()), c.expected) << c.sort[0].field;
    const std::vector<int64_t> head(c.expected.begin(), c.expected.begin() + 4);
    EXPECT_EQ(serials(results.prefix(4).objects()), head) << c.sort[0].field;
    EXPECT_EQ(results.prefix(1).first()->integer(0), c.expected[0]) << c.sort[0].field;
  }
}

// Lists and embedded records of fetched records read the same whenever they are first read: on
// the record, on copies made before, on another thread, after a change of another field.
TEST_F(DbRecordTest, ListsAndEmbeddedRecordsOfFetchedRecordsReadTheSameFromCopies) {
  auto database = open(config());
  ASSERT_TRUE(database->write([&] {
    for (int64_t i = 0; i < 3; ++i) {
      Reading r(i, 120);
      r.set(Reading::samples, Array{Value(i), Value("x")});
      Tag t;
      t.set(Tag::label, "arm" + std::to_string(i));
      r.setEmbedded(Reading::tags, std::vector<db::Object>{t});
      database->add(r);
    }
    Reading empty(9, 100);
    database->add(empty);
  }));
  auto fetched = database->objects<Reading>().sorted("startDate").toVector();
  ASSERT_EQ(fetched.size(), 4u);
  std::vector<Reading> copies;
  for (const auto& r : fetched)
    copies.emplace_back(r.detachedCopy());
  for (int64_t i = 0; i < 3; ++i) {
    const Array samples{Value(i), Value("x")};
    Value tags;
    std::thread reader([&] {
      tags = copies[i].value(Reading::tags);
      EXPECT_EQ(copies[i].list(Reading::samples), samples);
    });
    reader.join();
    EXPECT_EQ(tags, fetched[i].value(Reading::tags));
    EXPECT_EQ(fetched[i].embeddedObjects(Reading::tags).at(0).string(Tag::label),
              "arm" + std::to_string(i));
    EXPECT_EQ(fetched[i].list(Reading::samples), samples);
    EXPECT_EQ(fetched[i].toDictionary().get("samples"), Value(samples));
  }
  EXPECT_TRUE(fetched[3].list(Reading::samples).empty());
  EXPECT_TRUE(fetched[3].embeddedObjects(Reading::tags).empty());

  // A list set before it was ever read keeps the new value, stored and in the copy.
  auto fresh = database->objects<Reading>().sorted("startDate").toVector();
  ASSERT_TRUE(database->write([&] { fresh[1].set(Reading::samples, Array{Value(7)}); }));
  EXPECT_EQ(fresh[1].list(Reading::samples), (Array{Value(7)}));
  EXPECT_EQ(Reading(fresh[1].detachedCopy()).list(Reading::samples), (Array{Value(7)}));
  EXPECT_EQ(database->object<Reading>(Value(1))->list(Reading::samples), (Array{Value(7)}));
  // An unread copy written back under another key stores its lists.
  Reading moved(fresh[2].detachedCopy());
  moved.set(Reading::startDate, 50);
  ASSERT_TRUE(database->write([&] { database->add(moved); }));
  EXPECT_EQ(database->object<Reading>(Value(50))->list(Reading::samples),
            (Array{Value(2), Value("x")}));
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

// A record that no other Object shares becomes its own detached copy; a shared one is copied and
// the other Object stays managed.
TEST_F(DbRecordTest, AnUnsharedRecordIsDetachedInPlace) {
  auto database = open(config());
  ASSERT_TRUE(database->write([&] {
    for (int64_t i = 1; i <= 2; ++i) {
      Reading r(i, 110 + i);
      r.set(Reading::samples, Array{Value(i)});
      database->add(r);
    }
  }));
  auto fetched = database->objects<Reading>().sorted("startDate").toVector();
  Reading shared = fetched[1];
  Reading own(std::move(fetched[0]).detachedCopy());
  Reading copy(std::move(fetched[1]).detachedCopy());
  for (const auto& [detached, start] : {std::pair{&own, 1}, std::pair{&copy, 2}}) {
    EXPECT_FALSE(detached->isManaged());
    EXPECT_EQ(detached->integer(Reading::systolic), 110 + start);
    EXPECT_EQ(detached->list(Reading::samples), (Array{Value(start)}));
  }
  EXPECT_TRUE(shared.isManaged());
  ASSERT_TRUE(database->write([&] { shared.set(Reading::systolic, 99); }));
  EXPECT_EQ(copy.integer(Reading::systolic), 112);
  std::thread reader([&] { EXPECT_EQ(own.list(Reading::samples), (Array{Value(1)})); });
  reader.join();
}

// The engine of a closed handle is kept for the next open of the file, on any thread: the next
// handle still sees every write since, a wrong key is still refused and a file replaced at the
// path is read as the new file.
TEST_F(DbRecordTest, AReopenedFileReadsAsItIsNow) {
  auto c = config();
  auto countOn = [](const db::Configuration& conf) {
    auto database = db::Database::open(conf);
    return database ? (*database)->objects<Reading>().count() : size_t{999};
  };
  auto addOn = [&](const db::Configuration& conf, int64_t start) {
    auto database = open(conf);
    ASSERT_TRUE(database->write([&] {
      Reading r(start, 120);
      database->add(r);
    }));
  };
  addOn(c, 1);
  std::thread writer([&] { addOn(c, 2); });
  writer.join();
  EXPECT_EQ(countOn(c), 2u);

  auto keyed = c;
  keyed.fileURL = root_ / "keyed.sqlite";
  keyed.encryptionKey = platform::Data::fromString(std::string(64, 'a'));
  addOn(keyed, 1);
  auto wrong = keyed;
  wrong.encryptionKey = platform::Data::fromString(std::string(64, 'c'));
  EXPECT_FALSE(db::Database::open(wrong));
  EXPECT_EQ(countOn(keyed), 1u);

  // Another file of three readings, closed for good (as at the end of a process), moved over the
  // first one while the first one's engine is kept.
  auto other = config("other.sqlite");
  for (int64_t start = 1; start <= 3; ++start)
    addOn(other, start);
  platform::testing::resetAll();
  EXPECT_EQ(countOn(c), 2u);
  std::filesystem::rename(other.fileURL, c.fileURL);
  std::filesystem::remove(root_ / "test.sqlite-wal");
  std::filesystem::remove(root_ / "test.sqlite-shm");
  EXPECT_EQ(countOn(c), 3u);
}

// A record's dictionary with its linked records by primary key (the default) or as dictionaries,
// stored or not; plain lists stay as they are and embedded records are dictionaries either way.
TEST_F(DbRecordTest, LinksComeAsKeysOrAsDictionariesStoredOrNot) {
  auto database = open(config());
  ASSERT_TRUE(database);
  Reading r(2000, 131);
  r.set(Reading::samples, Array{Value(4), Value("five")});
  Device d;
  d.set(Device::serial, "SN-9");
  d.set(Device::name, "Cuff");
  r.setLink(Reading::device, d);
  Tag t;
  t.set(Tag::label, "wrist");
  r.setEmbedded(Reading::tags, std::vector<db::Object>{t});

  auto check = [](const db::Object& record) {
    const Dictionary keys = record.toDictionary();
    EXPECT_EQ(keys.get("device"), Value("SN-9"));
    const Dictionary nested = record.toDictionary(db::Object::LinkForm::dictionary);
    ASSERT_TRUE(nested.get("device").asDictionary());
    EXPECT_EQ(nested.get("device").asDictionary()->get("name"), Value("Cuff"));
    EXPECT_EQ(nested.get("samples"), Value(Array{Value(4), Value("five")}));
    ASSERT_TRUE(nested.get("tags").asArray());
    ASSERT_EQ(nested.get("tags").asArray()->size(), 1u);
    EXPECT_EQ((*nested.get("tags").asArray())[0].asDictionary()->get("label"), Value("wrist"));
    EXPECT_EQ(nested.get("systolic"), Value(131));
  };
  check(r);
  ASSERT_TRUE(database->write([&] { database->add(r); }));
  auto loaded = database->object<Reading>(Value(2000));
  ASSERT_TRUE(loaded);
  check(*loaded);
  // Without a linked record the entry is empty in both forms.
  Reading bare(2001, 110);
  EXPECT_FALSE(bare.toDictionary(db::Object::LinkForm::dictionary).get("device").asDictionary());
}

// Rows that store the same list text (the same diary entries day after day, with other texts and
// empty lists between them) each read that list, and a change to one row's list is that row's
// alone.
TEST_F(DbRecordTest, RowsStoringTheSameListTextEachReadTheirOwnList) {
  auto database = open(config());
  const std::vector<std::string> labels = {"arm", "arm", "", "arm", "leg", "arm", "leg", "leg"};
  ASSERT_TRUE(database->write([&] {
    for (size_t i = 0; i < labels.size(); ++i) {
      Reading r(static_cast<int64_t>(i), 120);
      if (!labels[i].empty()) {
        Tag t;
        t.set(Tag::label, labels[i]);
        r.setEmbedded(Reading::tags, std::vector<db::Object>{t});
        r.set(Reading::samples, Array{Value(labels[i]), Value(int64_t{1})});
      }
      database->add(r);
    }
  }));
  auto check = [&](const std::vector<Reading>& rows, size_t changed) {
    ASSERT_EQ(rows.size(), labels.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      const Array tags = rows[i].list(Reading::tags);
      if (i == changed) {
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[1]["label"], Value("hand"));
        EXPECT_EQ(rows[i].list(Reading::samples), (Array{Value(int64_t{2})}));
      } else if (labels[i].empty()) {
        EXPECT_TRUE(tags.empty());
        EXPECT_TRUE(rows[i].list(Reading::samples).empty());
      } else {
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tags[0]["label"], Value(labels[i]));
        EXPECT_EQ(tags[0]["value"], Value(int64_t{-1}));
        EXPECT_EQ(rows[i].list(Reading::samples), (Array{Value(labels[i]), Value(int64_t{1})}));
      }
    }
  };
  auto fetched = database->objects<Reading>().sorted("startDate").toVector();
  check(fetched, labels.size());
  ASSERT_TRUE(database->write([&] {
    Tag arm, hand;
    arm.set(Tag::label, "arm");
    hand.set(Tag::label, "hand");
    fetched[3].setEmbedded(Reading::tags, std::vector<db::Object>{arm, hand});
    fetched[3].set(Reading::samples, Array{Value(int64_t{2})});
  }));
  check(fetched, 3);
  check(database->objects<Reading>().sorted("startDate").toVector(), 3);
  std::vector<Reading> copies;
  for (const auto& r : database->objects<Reading>().sorted("startDate").toVector())
    copies.emplace_back(r.detachedCopy());
  check(copies, 3);
}

// The one-pass reader of stored list texts gives exactly what Json::parse gives (kinds
// included), and leaves every text it does not read to Json::parse.

// Equal with the same kind at every level, and members in the same order.
bool sameStoredValue(const Value& a, const Value& b) {
  if (a.kind() != b.kind())
    return false;
  if (const auto* x = a.asArray()) {
    const auto* y = b.asArray();
    if (x->size() != y->size())
      return false;
    for (size_t i = 0; i < x->size(); ++i)
      if (!sameStoredValue((*x)[i], (*y)[i]))
        return false;
    return true;
  }
  if (const auto* x = a.asDictionary()) {
    const auto* y = b.asDictionary();
    if (x->size() != y->size())
      return false;
    for (auto i = x->begin(), j = y->begin(); i != x->end(); ++i, ++j)
      if (i->first != j->first || !sameStoredValue(i->second, j->second))
        return false;
    return true;
  }
  if (a.isDouble())
    return std::signbit(a.doubleValue()) == std::signbit(b.doubleValue()) && a == b;
  return a == b;
}

TEST(DbStoredTextTest, PlainTextsReadAsJsonReadsThem) {
  const std::vector<std::string> texts = {
      "[]",
      "{}",
      "[{}]",
      R"([{"key":"coffee","isSelected":true},{"key":"salt","isSelected":false}])",
      R"({"a":1,"b":-2,"c":0,"d":-0,"e":9223372036854775807,"f":9223372036854775808})",
      R"({"g":18446744073709551615,"h":-9223372036854775808,"i":0.0,"j":-0.0})",
      R"([1.5,2e3,2E-3,-1.25e+2,0.1,1.7976931348623157e308,4.9e-324,123456789.987654321])",
      R"({"k":null,"l":[null,true,false],"m":{"n":{"o":[[],[{}]]}}})",
      R"({"dup":1,"other":"x","dup":"second"})",
      " [ 1 , { \"a\" : \"b c\" } ]\n\t",
      "\"top\"",
      "42",
      "[\"\"]",
      // Numbers at the length where the digits stop fitting 64 bits for certain.
      "[123456789012345678,-123456789012345678,999999999999999999,1000000000000000000]",
      "[-999999999999999999,-1000000000000000000,0,-1,10]",
      // Texts of every plain character, around each multiple of eight.
      R"(["1234567","12345678","123456789"," !#$%&'()*+,-./0123456789:;<=>?@AZ[]^_`az{|}~"])",
      // Records of a list with the same keys, then the same number of keys repeating one, then
      // the same keys in another order.
      R"([{"systolicValue":1,"diastolicValue":2},{"systolicValue":3,"diastolicValue":4}])",
      R"([{"systolicValue":5,"systolicValue":6},{"systolicValue":7,"diastolicValue":8}])",
      R"([{"diastolicValue":9,"systolicValue":10},{"systolicValue":11,"diastolicValue":12}])",
      R"([{"systolicValue":1,"diastolicValue":2},{"systolicValue" : 3, "diastolicValue":4}])",
      R"([{"systolicValue":1,"diastolicValue":2},{"systolicValueX":3,"diastolic":4,"more":5}])",
      // Records with records of another kind inside them, and kinds that take turns.
      R"([{"a":1,"inner":{"x":1,"y":2},"b":2},{"a":3,"inner":{"x":4,"y":5},"b":6},{"a":7}])",
      R"([{"a":1,"b":2},{"c":3},{"a":4,"b":5},{"a":6,"b":7,"a":8},{"a":9,"b":10}])",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    auto expected = platform::Json::parse(text);
    ASSERT_TRUE(expected);
    auto plain = platform::db::detail::parsePlainStoredText(text);
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(sameStoredValue(*plain, *expected))
        << plain->description() << " vs " << expected->description();
  }
}

TEST(DbStoredTextTest, OtherTextsAreLeftToTheJsonReader) {
  const std::vector<std::string> texts = {
      "",
      " ",
      R"(["with \"escape\""])",
      R"(["caf\u00e9"])",
      "[\"caf\xc3\xa9\"]",
      "\xef\xbb\xbf[]",
      "[\"tab\there\"]",
      "[\"abcdefghij\\\"k\"]",
      "[\"0123456789abcdef\x01\"]",
      "[\"01234567\xc3\xa9\"]",
      "[\"0123456789abcdefghijklmnop",
      R"([{"systolicValue":1,"diastolicValue":2},{"systolicValue":1,"diastolicValue":}])",
      R"([{"systolicValue":1,"diastolicValue":2},{"systolicValue"1,"diastolicValue":2}])",
      R"([{"systolicValue":1,"diastolicValue":2},{"systolicValue":1,"diastolicValue\u0041":2}])",
      "[01]",
      "[1.]",
      "[.5]",
      "[1e]",
      "[-]",
      "[+1]",
      "[18446744073709551616]",
      "[-9223372036854775809]",
      "[1e400]",
      "[1,]",
      "[1 2]",
      "{\"a\" 1}",
      "{\"a\":1,}",
      "{1:2}",
      "[tru]",
      "[nul]",
      "[1]x",
      "[[1]",
      "[1]]",
      "{\"a\":[}",
      std::string(600, '[') + std::string(600, ']'),
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_FALSE(platform::db::detail::parsePlainStoredText(text).has_value());
  }
}

// A list's members are counted on its text as the reader reads it: the texts it reads give the
// size of the list they are (0 for another value), the others none.
TEST(DbStoredTextTest, ListsAreCountedAsTheReaderReadsThem) {
  const std::vector<std::string> texts = {
      "[]",
      " [ ] ",
      "[1]",
      R"([{"a":[1,2,3]},{},[],"x,y",null,true,false,-1.5e3])",
      R"([[1,2],[3]])",
      R"({"a":[1,2]})",
      "\"top\"",
      "42",
      R"(["with \"escape\""])",
      "[\"caf\xc3\xa9\"]",
      "[18446744073709551616]",
      "[1e400]",
      "[1,]",
      "[1 2]",
      "[1]x",
      "[[1]",
      "{\"a\":[}",
      "",
      std::string(600, '[') + std::string(600, ']'),
      std::string(300, '[') + std::string(300, ']'),
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    const auto plain = platform::db::detail::parsePlainStoredText(text);
    const auto counted = platform::db::detail::plainStoredListSize(text);
    ASSERT_EQ(counted.has_value(), plain.has_value());
    if (plain) {
      const auto* list = plain->asArray();
      EXPECT_EQ(*counted, list ? list->size() : 0);
    }
  }
}

}  // namespace

// Rows of many fields read back field for field as they were stored: zeros (0, false, "", empty
// lists, absent) and other values at every position, below and past the 64th and 128th field, of
// the value kinds a fresh record gives; a read record's fields change, and its copies keep their
// own values.
namespace dbwiderowstest {
namespace {

using namespace dbtest;

// Field n: an integer, boolean, real, string, optional integer, optional string or list, by n % 7.
db::SchemaPtr wideSchema(const std::string& kind, size_t count) {
  db::RecordSchema s(kind);
  s.field("key", db::FieldType::integer);
  for (size_t n = 1; n < count; ++n) {
    const std::string name = "f" + std::to_string(n);
    switch (n % 7) {
      case 0:
        s.field(name, db::FieldType::integer);
        break;
      case 1:
        s.field(name, db::FieldType::boolean);
        break;
      case 2:
        s.field(name, db::FieldType::real);
        break;
      case 3:
        s.field(name, db::FieldType::string);
        break;
      case 4:
        s.optionalField(name, db::FieldType::integer);
        break;
      case 5:
        s.optionalField(name, db::FieldType::string);
        break;
      default:
        s.field(name, db::FieldType::list);
        break;
    }
  }
  s.primaryKey("key");
  return db::makeSchema(std::move(s));
}

// A value for field n of the record `row`: its zero on some rows, another value on the others.
Value wideValue(size_t n, int64_t row) {
  const bool zero = (static_cast<int64_t>(n) + row) % 3 == 0;
  switch (n % 7) {
    case 0:
      return zero ? Value(int64_t{0}) : Value(static_cast<int64_t>(n) * 10 + row);
    case 1:
      return Value(!zero);
    case 2:
      return zero ? Value(0.0) : Value(static_cast<double>(n) / 4.0 - 3.0);
    case 3:
      return zero ? Value(std::string()) : Value("text " + std::to_string(n));
    case 4:
      return zero ? Value() : Value(int64_t{0});  // an optional 0 is present
    case 5:
      return zero ? Value() : Value(std::string());
    default:
      return zero ? Value(Array{}) : Value(Array{Value(static_cast<int64_t>(n)), Value("x")});
  }
}

class DbWideRowsTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    for (size_t count : {40, 100, 140}) {
      schemas_.push_back(wideSchema("Wide" + std::to_string(count), count));
      registry_->add(schemas_.back());
    }
  }
  std::vector<db::SchemaPtr> schemas_;
};

TEST_F(DbWideRowsTest, EveryFieldReadsBackAsStored) {
  auto database = open(config());
  ASSERT_TRUE(database);
  for (const auto& schema : schemas_) {
    SCOPED_TRACE(schema->name());
    ASSERT_TRUE(database->write([&] {
      for (int64_t row = 1; row <= 3; ++row) {
        db::Object o(schema);
        o.set(0, Value(row));
        for (size_t n = 1; n < schema->fieldCount(); ++n)
          o.set(n, wideValue(n, row));
        database->add(o);
      }
    }));
    // A record as a new one reads its fields, for the kinds the fields give.
    auto fresh = [&](int64_t row) {
      db::Object o(schema);
      for (size_t n = 1; n < schema->fieldCount(); ++n)
        o.set(n, wideValue(n, row));
      return o;
    };
    auto rows = database->objects(schema->name()).sorted("key").objects();
    ASSERT_EQ(rows.size(), 3u);
    for (int64_t row = 1; row <= 3; ++row) {
      const auto& read = rows[static_cast<size_t>(row - 1)];
      const auto expected = fresh(row);
      for (size_t n = 1; n < schema->fieldCount(); ++n) {
        SCOPED_TRACE(schema->fieldAt(n).name);
        EXPECT_EQ(read.value(n), expected.value(n));
        EXPECT_EQ(read.value(n).kind(), expected.value(n).kind());
      }
    }

    // Changing a zero field (65, a real) and a kept one (66, a string) of a read record, past
    // the 64th field; its copy keeps the values it had.
    if (schema->fieldCount() <= 66)
      continue;
    auto record = rows[0];
    auto copy = record.detachedCopy();
    ASSERT_EQ(record.value(65), Value(0.0));
    ASSERT_EQ(record.value(66), Value("text 66"));
    ASSERT_TRUE(database->write([&] {
      record.set(65, Value(77.5));
      record.set(66, Value("changed"));
    }));
    EXPECT_EQ(record.value(65), Value(77.5));
    auto again = database->objects(schema->name()).sorted("key").objects();
    EXPECT_EQ(again[0].value(65), Value(77.5));
    EXPECT_EQ(again[0].value(66), Value("changed"));
    EXPECT_EQ(again[0].value(64), fresh(1).value(64));
    EXPECT_EQ(copy.value(65), Value(0.0));
    EXPECT_EQ(copy.value(66), Value("text 66"));
  }
}

}  // namespace
}  // namespace dbwiderowstest
