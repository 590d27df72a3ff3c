// saveObject: adds a record to the database inside the caller's write transaction, replacing a
// stored record with the same primary key. With touch, the record first counts as synchronised
// now: its updatedTimestamp and syncTimestamp both become the current time in milliseconds.
#pragma once

namespace platform::db {
class Database;
class Object;
}  // namespace platform::db

namespace vantaline {

void saveObject(platform::db::Object& object, bool touch, platform::db::Database& database);

}  // namespace vantaline
