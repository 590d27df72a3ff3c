/*
 * Keeps the record kinds by name behind a mutex and hands out shared pointers to their schemas.
 * Each change of the kinds raises generation_, which tells fingerprint() whether its kept text
 * still holds. A new method that changes kinds_ must raise it as well.
 */
#include "platform/db/Registry.h"

#include "platform/db/SchemaStore.h"
#include "platform/foundation/Error.h"
#include "platform/testing/Reset.h"

namespace platform::db {

// Only the kinds are copied; the new registry counts generations from 0 and writes its own
// fingerprint.
Registry::Registry(const Registry& other) {
  std::lock_guard lock(other.mutex_);
  kinds_ = other.kinds_;
}

Registry& Registry::operator=(const Registry& other) {
  if (this != &other) {
    // Takes both mutexes without deadlock, even if another thread assigns the other way round.
    std::scoped_lock lock(mutex_, other.mutex_);
    kinds_ = other.kinds_;
    ++generation_;
  }
  return *this;
}

const std::shared_ptr<Registry>& Registry::shared() {
  static auto* registry = [] {
    auto* r = new std::shared_ptr<Registry>(std::make_shared<Registry>());
    // Empties the registry in place, so pointers already handed out stay valid.
    platform::testing::registerReset("platform::db::Registry", [r] { (*r)->clear(); });
    return r;
  }();
  return *registry;
}

void Registry::add(const SchemaPtr& schema) {
  std::lock_guard lock(mutex_);
  auto it = kinds_.find(schema->name());
  if (it != kinds_.end()) {
    // The schema already held stays, and the generation with it.
    if (it->second == schema || it->second->sameLayout(*schema))
      return;
    throw Exception("IllegalArgumentException",
                    "Another record kind is registered as " + schema->name());
  }
  kinds_[schema->name()] = schema;
  ++generation_;
}

SchemaPtr Registry::find(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = kinds_.find(name);
  return it == kinds_.end() ? nullptr : it->second;
}

std::vector<SchemaPtr> Registry::schemas() const {
  std::lock_guard lock(mutex_);
  std::vector<SchemaPtr> out;
  for (auto& [name, s] : kinds_)
    out.push_back(s);
  return out;
}

size_t Registry::size() const {
  std::lock_guard lock(mutex_);
  return kinds_.size();
}

void Registry::clear() {
  std::lock_guard lock(mutex_);
  kinds_.clear();
  ++generation_;
}

std::shared_ptr<const std::string> Registry::fingerprint() const {
  uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    if (fingerprint_ && fingerprint_->first == generation_)
      return fingerprint_->second;
    generation = generation_;
  }
  // Written with the mutex released, because the public methods that read the kinds lock it again
  // and it is not recursive.
  auto text = std::make_shared<const std::string>(detail::schemaFingerprint(*this));
  std::lock_guard lock(mutex_);
  // Kept only when no kind was added while it was written.
  if (generation == generation_)
    fingerprint_.emplace(generation, text);
  return text;
}

}  // namespace platform::db
