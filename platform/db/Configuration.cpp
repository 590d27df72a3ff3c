/*
 * Holds one process-wide default configuration behind a mutex and hands out copies of it. Until
 * one is set, or after the registered reset runs, callers get a fresh configuration naming a file
 * in the current directory.
 */
#include "platform/db/Configuration.h"

#include <mutex>

#include "platform/testing/Reset.h"

namespace platform::db {

namespace {

struct DefaultHolder {
  std::mutex mutex;
  std::optional<Configuration> configuration;
};

DefaultHolder& holder() {
  // Created on first use, together with its reset hook, and never deleted, so it stays usable
  // while other statics are being destroyed.
  static auto* h = [] {
    auto* created = new DefaultHolder();
    platform::testing::registerReset("platform::db::Configuration", [created] {
      std::lock_guard lock(created->mutex);
      created->configuration.reset();
    });
    return created;
  }();
  return *h;
}

}  // namespace

std::shared_ptr<const Registry> Configuration::records() const {
  return registry ? registry : Registry::shared();
}

Configuration Configuration::defaultConfiguration() {
  auto& h = holder();
  std::lock_guard lock(h.mutex);
  if (h.configuration)
    return *h.configuration;
  Configuration c;
  c.fileURL = std::filesystem::current_path() / "default.sqlite";
  return c;
}

void Configuration::setDefaultConfiguration(Configuration configuration) {
  auto& h = holder();
  std::lock_guard lock(h.mutex);
  h.configuration = std::move(configuration);
}

}  // namespace platform::db
