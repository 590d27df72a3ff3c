// Registry: the record kinds a database file holds. Each subsystem exports
// registerRecords(platform::db::Registry&), which adds the schemas of its record types; the app's
// composition root calls one line per subsystem. A Configuration carries the registry it opens
// files with; Registry::shared() is the process-wide one that the default configuration uses.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/RecordSchema.h"

namespace platform::db {

class Registry {
 public:
  Registry() = default;
  Registry(const Registry& other);
  Registry& operator=(const Registry& other);

  // The process-wide registry (emptied by platform::testing::resetAll()).
  static const std::shared_ptr<Registry>& shared();

  // Adds a kind; adding the same schema again is a no-op, a different schema under a name
  // already present throws platform::Exception("IllegalArgumentException").
  void add(const SchemaPtr& schema);
  SchemaPtr find(const std::string& name) const;
  // All kinds, ordered by name.
  std::vector<SchemaPtr> schemas() const;
  size_t size() const;
  void clear();
  // The layout of every kind as one text (what a file was prepared for), kept until the kinds
  // change: every open of a file compares it (the same text as long as the kinds stay the same).
  std::shared_ptr<const std::string> fingerprint() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, SchemaPtr> kinds_;
  // Raised at every change of the kinds; the fingerprint kept is of generation_ when it matches.
  uint64_t generation_ = 0;
  mutable std::optional<std::pair<uint64_t, std::shared_ptr<const std::string>>> fingerprint_;
};

}  // namespace platform::db
