// DBProvider: hands out the handle of an opened object database. RealmProvider is its one
// implementation. The handle belongs to the thread that opened it.
#pragma once

#include <memory>

namespace platform::db {
class Database;
}

namespace vantaline {

class DBProvider {
 public:
  virtual ~DBProvider() = default;
  virtual const std::shared_ptr<platform::db::Database>& database() const = 0;
  virtual void setDatabase(std::shared_ptr<platform::db::Database> database) = 0;
};

}  // namespace vantaline
