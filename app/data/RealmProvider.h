// RealmProvider: carries a handle to the object database opened with the process-wide default
// configuration on the calling thread. A database that cannot be opened is an error the caller
// handles (see open()), never a stop of the app.
#pragma once

#include <memory>

#include "data/DBProvider.h"
#include "platform/foundation/Error.h"

namespace vantaline {

class RealmProvider : public DBProvider {
 public:
  explicit RealmProvider(std::shared_ptr<platform::db::Database> database)
      : database_(std::move(database)) {}
  // Opens the default configuration now, on this thread; the database's error when it cannot.
  static platform::Result<std::shared_ptr<RealmProvider>> open();

  const std::shared_ptr<platform::db::Database>& database() const override { return database_; }
  void setDatabase(std::shared_ptr<platform::db::Database> database) override {
    database_ = std::move(database);
  }

 private:
  std::shared_ptr<platform::db::Database> database_;
};

}  // namespace vantaline
