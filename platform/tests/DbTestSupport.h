// Record kinds and a fixture shared by the database tests: a temporary folder, a registry of the
// test kinds and a configuration on a file in that folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"

namespace dbtest {

namespace db = platform::db;
using platform::Value;

// A reading shaped like the blood-pressure records: integer primary key, sync times, a flag.
class Reading : public db::Object {
 public:
  // The enumerators follow the order of the field, link and embedded calls in schema(), from
  // startDate = 0 to tags = 8, and the constructor below passes them to set() instead of names.
  // Add or move a field in both lists together.
  enum Field : size_t {
    startDate,
    systolic,
    isHistoricData,
    notes,
    updatedTimestamp,
    syncTimestamp,
    samples,
    device,
    tags
  };
  static const db::SchemaPtr& schema() {
    // Built on the first call and shared from then on. Initialization of a local static is
    // thread-safe, which matters because tests create readings on several threads at once.
    static const db::SchemaPtr s =
        db::makeSchema(db::RecordSchema("Reading")
                           .field("startDate", db::FieldType::integer)
                           .field("systolic", db::FieldType::integer)
                           .field("isHistoricData", db::FieldType::boolean)
                           .field("notes", db::FieldType::string)
                           .field("updatedTimestamp", db::FieldType::integer)
                           .field("syncTimestamp", db::FieldType::integer)
                           .field("samples", db::FieldType::list)
                           .link("device", "Device")
                           .embedded("tags", "Tag", true)
                           .primaryKey("startDate"));
    return s;
  }
  Reading() : Object(schema()) {}
  explicit Reading(db::Object o) : Object(std::move(o)) {}
  // Delegates to the default constructor so that the schema is in place before set() runs.
  // Reading(1, 120) sets startDate, the primary key, to 1 and systolic to 120, and touches no
  // other field.
  Reading(int64_t start, int64_t sys) : Reading() {
    set(startDate, start);
    set(systolic, sys);
  }
};

// The target of Reading's device link. The link names this kind by the text "Device", so the name
// given to RecordSchema here has to stay the same as that one.
class Device : public db::Object {
 public:
  enum Field : size_t { serial, name };
  static const db::SchemaPtr& schema() {
    static const db::SchemaPtr s = db::makeSchema(db::RecordSchema("Device")
                                                      .field("serial", db::FieldType::string)
                                                      .field("name", db::FieldType::string)
                                                      .primaryKey("serial"));
    return s;
  }
  Device() : Object(schema()) {}
  explicit Device(db::Object o) : Object(std::move(o)) {}
};

// Key-less, stored inside its owner.
class Tag : public db::Object {
 public:
  enum Field : size_t { label, value };
  static const db::SchemaPtr& schema() {
    static const db::SchemaPtr s =
        db::makeSchema(db::RecordSchema("Tag")
                           .field("label", db::FieldType::string)
                           .field("value", db::FieldType::integer, Value(int64_t{-1})));
    return s;
  }
  Tag() : Object(schema()) {}
  explicit Tag(db::Object o) : Object(std::move(o)) {}
};

// Reading refers to the other two kinds by name only, so all three go into the same registry. A
// new kind has to be added here to reach the configurations that config() makes.
inline void registerRecords(db::Registry& registry) {
  registry.add(Reading::schema());
  registry.add(Device::schema());
  registry.add(Tag::schema());
}

class DbTest : public ::testing::Test {
 protected:
  // A derived fixture that overrides this has to call it, or root_ stays empty and registry_ null
  // when config() reads them.
  void SetUp() override {
    platform::testing::resetAll();
    root_ = platform::files::makeTemporaryDirectory("db-test");
    registry_ = std::make_shared<db::Registry>();
    registerRecords(*registry_);
  }
  void TearDown() override {
    platform::testing::resetAll();
    // Locals of the test body, such as database handles, are already destroyed here. This overload
    // throws if the removal fails.
    std::filesystem::remove_all(root_);
  }

  // Calls with the same name give the same path within a test, so several handles can open one
  // file; another name gives a separate file in the folder.
  db::Configuration config(const std::string& name = "test.sqlite", uint64_t version = 1) const {
    db::Configuration c;
    c.fileURL = root_ / name;
    c.schemaVersion = version;
    c.registry = registry_;
    return c;
  }

  // A failed open is recorded as a non-fatal failure with the error's description and returns
  // null, so the test goes on; callers check the pointer before using it.
  std::shared_ptr<db::Database> open(const db::Configuration& c) {
    auto r = db::Database::open(c);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().description());
    return r ? *r : nullptr;
  }

  std::filesystem::path root_;
  std::shared_ptr<db::Registry> registry_;
};

}  // namespace dbtest
