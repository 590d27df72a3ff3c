#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "DbTestSupport.h"
#include "platform/db/Connection.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/testing/VirtualClockScope.h"

using namespace dbtest;
using platform::Array;

namespace {

// The kind as an older version stored it: sync state in isSynced and updatedDate.
db::SchemaPtr oldVital() {
  return db::makeSchema(db::RecordSchema("Vital")
                            .field("startDate", db::FieldType::integer)
                            .field("isSynced", db::FieldType::boolean)
                            .optionalField("updatedDate", db::FieldType::integer)
                            .field("note", db::FieldType::string)
                            .primaryKey("startDate"));
}

db::SchemaPtr newVital() {
  return db::makeSchema(db::RecordSchema("Vital")
                            .field("startDate", db::FieldType::integer)
                            .field("note", db::FieldType::string)
                            .field("updatedTimestamp", db::FieldType::integer)
                            .field("syncTimestamp", db::FieldType::integer)
                            .field("samples", db::FieldType::list)
                            .primaryKey("startDate"));
}

class DbMigrationTest : public DbTest {
 protected:
  db::Configuration versioned(db::SchemaPtr vital, uint64_t version) {
    auto c = config("vitals.sqlite", version);
    auto registry = std::make_shared<db::Registry>();
    registry->add(vital);
    c.registry = registry;
    return c;
  }

  void makeOldFile() {
    auto c = versioned(oldVital(), 526);
    auto database = open(c);
    ASSERT_TRUE(database->write([&] {
      auto synced = db::Object(oldVital());
      synced.set("startDate", 1);
      synced.set("isSynced", true);
      synced.set("updatedDate", 555);
      synced.set("note", "kept");
      database->add(synced);
      auto unsynced = db::Object(oldVital());
      unsynced.set("startDate", 2);
      database->add(unsynced);
    }));
  }
};

TEST_F(DbMigrationTest, TheRoutineSeesTheOldFieldsAndEveryStepRuns) {
  makeOldFile();
  auto c = versioned(newVital(), 533);
  std::vector<uint64_t> steps;
  std::vector<std::string> oldFields;
  c.migrationBlock = [&](db::Migration& migration, uint64_t oldVersion) {
    EXPECT_EQ(oldVersion, 526u);
    oldFields = migration.oldSchema("Vital")->fieldNames();
    for (uint64_t step = oldVersion + 1; step <= 533; ++step) {
      steps.push_back(step);
      if (step == 531)
        migration.enumerateObjects("Vital", [](const db::Object& oldR, db::Object& newR) {
          EXPECT_FALSE(oldR.schema().hasField("syncTimestamp"));
          EXPECT_EQ(newR.value("note"), oldR.value("note")) << "shared fields are carried over";
          auto updated = oldR.value("updatedDate");
          newR.set("updatedTimestamp", updated.isInteger() ? updated : Value(int64_t{42}));
          newR.set("syncTimestamp", oldR.value("isSynced").boolValue() ? 7 : 0);
        });
    }
  };
  auto database = open(c);
  ASSERT_TRUE(database);
  EXPECT_EQ(oldFields, (std::vector<std::string>{"startDate", "isSynced", "updatedDate", "note"}));
  EXPECT_EQ(steps, (std::vector<uint64_t>{527, 528, 529, 530, 531, 532, 533}));

  auto one = database->object("Vital", Value(1));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->value("updatedTimestamp"), Value(555));
  EXPECT_EQ(one->value("syncTimestamp"), Value(7));
  EXPECT_EQ(one->value("note"), Value("kept"));
  EXPECT_EQ(one->value("samples"), Value(Array{})) << "new fields start at their defaults";
  EXPECT_FALSE(one->value("isSynced").isPresent());
  auto two = database->object("Vital", Value(2));
  EXPECT_EQ(two->value("updatedTimestamp"), Value(42));
  EXPECT_EQ(two->value("syncTimestamp"), Value(0));
}

TEST_F(DbMigrationTest, AMigratedFileIsNotMigratedAgainAndVersionsAreChecked) {
  makeOldFile();
  int runs = 0;
  auto c = versioned(newVital(), 533);
  c.migrationBlock = [&](db::Migration&, uint64_t) { ++runs; };
  ASSERT_TRUE(open(c));
  db::Database::deleteFiles(config("unrelated.sqlite"));  // no effect on this file
  platform::testing::resetAll();

  // Another process start: the stored schema is read from the file again.
  auto fresh = versioned(newVital(), 533);
  fresh.migrationBlock = [&](db::Migration&, uint64_t) { ++runs; };
  auto reopened = db::Database::open(fresh);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(runs, 1);

  auto older = versioned(newVital(), 530);
  auto tooNew = db::Database::open(older);
  ASSERT_FALSE(tooNew);
  EXPECT_EQ(db::errorCode(tooNew.error()), db::ErrorCode::schemaVersionTooNew);
}

TEST_F(DbMigrationTest, ChangedFieldsWithoutANewVersionAreRefused) {
  makeOldFile();
  auto result = db::Database::open(versioned(newVital(), 526));
  ASSERT_FALSE(result);
  EXPECT_EQ(db::errorCode(result.error()), db::ErrorCode::schemaMismatch);
}

TEST_F(DbMigrationTest, AFailingMigrationLeavesTheOldFileAsItWas) {
  makeOldFile();
  auto c = versioned(newVital(), 533);
  c.migrationBlock = [](db::Migration& migration, uint64_t) {
    migration.enumerateObjects("Vital", [](const db::Object&, db::Object& newR) {
      newR.set("startDate", 1);  // both records on one primary key
    });
  };
  auto failed = db::Database::open(c);
  ASSERT_FALSE(failed);
  EXPECT_EQ(db::errorCode(failed.error()), db::ErrorCode::migrationFailed);

  auto old = open(versioned(oldVital(), 526));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->objects("Vital").count(), 2u);
}

// A primary key new to a kind is filled by the migration routine: the old records all start with
// the same initial key and only the routine makes them distinct.
TEST_F(DbMigrationTest, APrimaryKeyNewToAKindIsSetByTheRoutine) {
  auto keyless = db::makeSchema(db::RecordSchema("Day").field("name", db::FieldType::string));
  auto keyed = db::makeSchema(db::RecordSchema("Day")
                                  .field("name", db::FieldType::string)
                                  .field("id", db::FieldType::string)
                                  .primaryKey("id"));
  auto at = [&](db::SchemaPtr day, uint64_t version) {
    auto c = config("days.sqlite", version);
    auto registry = std::make_shared<db::Registry>();
    registry->add(day);
    c.registry = registry;
    return c;
  };
  {
    auto database = open(at(keyless, 1));
    ASSERT_TRUE(database->write([&] {
      for (const char* name : {"Mon", "Wed"}) {
        db::Object day(keyless);
        day.set("name", name);
        database->add(day);
      }
    }));
  }
  platform::testing::resetAll();
  auto c = at(keyed, 2);
  c.migrationBlock = [](db::Migration& migration, uint64_t) {
    migration.enumerateObjects("Day", [](const db::Object& oldR, db::Object& newR) {
      newR.set("id", "day-" + oldR.value("name").stringValue());
    });
  };
  auto database = open(c);
  ASSERT_TRUE(database);
  EXPECT_EQ(database->object("Day", Value("day-Wed"))->value("name"), Value("Wed"));
  EXPECT_EQ(database->objects("Day").count(), 2u);
  // The key is enforced again once the migration is done.
  auto duplicate = database->write([&] {
    db::Object day(keyed);
    day.set("id", "day-Mon");
    database->add(day);
  });
  ASSERT_FALSE(duplicate);
  EXPECT_EQ(db::errorCode(duplicate.error()), db::ErrorCode::primaryKeyExists);
}

// Records that a key new to their kind would make duplicates are removed by the routine; the
// others keep their rows.
TEST_F(DbMigrationTest, TheRoutineCanRemoveRecordsThatANewKeyWouldDuplicate) {
  auto keyless = db::makeSchema(db::RecordSchema("Night")
                                    .field("startDate", db::FieldType::integer)
                                    .field("note", db::FieldType::string));
  auto keyed = db::makeSchema(db::RecordSchema("Night")
                                  .field("startDate", db::FieldType::integer)
                                  .field("note", db::FieldType::string)
                                  .primaryKey("startDate"));
  auto at = [&](db::SchemaPtr night, uint64_t version) {
    auto c = config("nights.sqlite", version);
    auto registry = std::make_shared<db::Registry>();
    registry->add(night);
    c.registry = registry;
    return c;
  };
  {
    auto database = open(at(keyless, 1));
    ASSERT_TRUE(database->write([&] {
      for (auto [start, note] : {std::pair{10, "first"}, {20, "other"}, {10, "second"}}) {
        db::Object night(keyless);
        night.set("startDate", start);
        night.set("note", note);
        database->add(night);
      }
    }));
  }
  platform::testing::resetAll();
  auto c = at(keyed, 2);
  c.migrationBlock = [](db::Migration& migration, uint64_t) {
    std::map<int64_t, db::Object> kept;
    migration.enumerateObjects("Night", [&](const db::Object&, db::Object& newR) {
      const int64_t start = newR.value("startDate").longLongValue();
      if (auto it = kept.find(start); it != kept.end()) {
        migration.deleteObject(it->second);
        EXPECT_TRUE(it->second.isInvalidated());
        it->second = newR;
      } else {
        kept.emplace(start, newR);
      }
    });
  };
  auto database = open(c);
  ASSERT_TRUE(database);
  EXPECT_EQ(database->objects("Night").count(), 2u);
  EXPECT_EQ(database->object("Night", Value(10))->value("note"), Value("second"));
  EXPECT_EQ(database->object("Night", Value(20))->value("note"), Value("other"));
}

// The check is decided by the registry's content, not by its address: a registry that gained a
// kind since the file was prepared gets its table, and another registry at a reused address is
// checked like any other.
TEST_F(DbMigrationTest, AFileIsCheckedAgainWhenItsRegistryChanged) {
  makeOldFile();
  platform::testing::resetAll();
  auto c = config("vitals.sqlite", 526);
  auto registry = std::make_shared<db::Registry>();
  registry->add(oldVital());
  c.registry = registry;
  ASSERT_TRUE(open(c));  // the handle goes, what the process knows of the file stays
  registry->add(Device::schema());
  auto database = open(c);
  ASSERT_TRUE(database);
  EXPECT_EQ(database->objects("Vital").count(), 2u);
  EXPECT_EQ(database->objects<Device>().count(), 0u) << "the new kind has its table";

  for (int round = 0; round < 20; ++round) {
    ASSERT_FALSE(db::Database::open(versioned(newVital(), 526))) << round;
  }
}

// A file opened again by a new process at the same version, with nothing of its schema changed, is
// read as it was; a kind the registry added since is still given its table, and fields changed or
// a schema tampered with since are still found.
TEST_F(DbMigrationTest, AFileOpenedAgainStillGetsWhatChangedInItsSchema) {
  makeOldFile();
  auto withNote = [&] {
    auto c = versioned(oldVital(), 526);
    auto registry = std::make_shared<db::Registry>();
    registry->add(oldVital());
    registry->add(db::makeSchema(db::RecordSchema("Note").field("text", db::FieldType::string)));
    c.registry = registry;
    return c;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    platform::testing::resetAll();
    auto database = db::Database::open(versioned(oldVital(), 526));
    ASSERT_TRUE(database) << database.error().description();
    EXPECT_EQ((*database)->objects("Vital").count(), 2u);
  }
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    platform::testing::resetAll();
    auto database = db::Database::open(withNote());
    ASSERT_TRUE(database) << database.error().description();
    EXPECT_EQ((*database)->objects("Vital").count(), 2u);
    auto note = db::Object((*database)->configuration().records()->find("Note"));
    note.set("text", "made once the kind was added");
    ASSERT_TRUE((*database)->write([&] { (*database)->add(note); }));
    EXPECT_EQ((*database)->objects("Note").count(), size_t(round + 1));
  }

  platform::testing::resetAll();
  auto changed = db::Database::open(versioned(newVital(), 526));
  ASSERT_FALSE(changed);
  EXPECT_EQ(db::errorCode(changed.error()), db::ErrorCode::schemaMismatch);

  platform::testing::resetAll();
  open(withNote())
      ->connection()
      .exec("UPDATE \"__schema\" SET name = 'bad name' WHERE kind = 'Vital' AND name = 'note'");
  platform::testing::resetAll();
  auto tampered = db::Database::open(withNote());
  ASSERT_FALSE(tampered);
  EXPECT_EQ(db::errorCode(tampered.error()), db::ErrorCode::corrupt);
}

// A file whose own tables were tampered with is damage (an unusable file, which the app moves
// aside), never an exception out of open and never a migration over the user's records.
TEST_F(DbMigrationTest, ATamperedSchemaIsADamagedFile) {
  struct Case {
    const char* name;
    const char* sql;
  };
  const Case cases[] = {
      {"field name that is no identifier",
       "UPDATE \"__schema\" SET name = 'bad name' WHERE kind = 'Vital' AND name = 'note'"},
      {"field twice",
       "UPDATE \"__schema\" SET name = 'isSynced' WHERE kind = 'Vital' AND name = 'note'"},
      {"primary key on no field",
       "UPDATE \"__schema\" SET primaryKey = 1 WHERE kind = 'Vital' AND name = 'isSynced'; "
       "UPDATE \"__schema\" SET name = '' WHERE kind = 'Vital' AND name = 'isSynced'"},
      {"kind name that is no identifier", "UPDATE \"__schema\" SET kind = 'Vi tal'"},
      {"version that is no number",
       "UPDATE \"__meta\" SET value = 'seven' WHERE key = 'schemaVersion'"},
      {"negative version", "UPDATE \"__meta\" SET value = -3 WHERE key = 'schemaVersion'"},
      {"index over no field", "INSERT INTO \"__indexes\" VALUES ('Vital', 0, 'note,nothing')"},
      {"index of no kind", "INSERT INTO \"__indexes\" VALUES ('Nothing', 0, 'a,b')"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    db::Database::deleteFiles(versioned(oldVital(), 526));
    makeOldFile();
    open(versioned(oldVital(), 526))->connection().exec(t.sql);
    platform::testing::resetAll();

    int migrations = 0;
    auto c = versioned(newVital(), 533);
    c.migrationBlock = [&](db::Migration&, uint64_t) { ++migrations; };
    auto opened = db::Database::open(c);
    ASSERT_FALSE(opened);
    EXPECT_EQ(db::errorCode(opened.error()), db::ErrorCode::corrupt);
    EXPECT_TRUE(db::isUnusableFile(opened.error()));
    EXPECT_EQ(migrations, 0);
    EXPECT_TRUE(std::filesystem::exists(c.fileURL));

    // The same through the asynchronous open, whose worker has nobody to catch for it.
    platform::testing::VirtualClockScope clock;
    std::optional<platform::Error> error;
    db::Database::asyncOpen(c, [&](platform::Result<std::shared_ptr<db::Database>> result) {
      error = result ? platform::Error() : result.error();
    });
    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(error);
    EXPECT_EQ(db::errorCode(*error), db::ErrorCode::corrupt);
  }
}

// A file of a newer version is left alone even when its schema could not be read by this one.
TEST_F(DbMigrationTest, ANewerFileIsTooNewWhateverItsSchemaHolds) {
  makeOldFile();
  {
    auto database = open(versioned(oldVital(), 526));
    database->connection().exec(
        "UPDATE \"__meta\" SET value = 900 WHERE key = 'schemaVersion'; UPDATE \"__schema\" "
        "SET type = 'futureType', name = 'new field' WHERE name = 'note'");
  }
  platform::testing::resetAll();
  auto opened = db::Database::open(versioned(newVital(), 533));
  ASSERT_FALSE(opened);
  EXPECT_EQ(db::errorCode(opened.error()), db::ErrorCode::schemaVersionTooNew);
}

}  // namespace
