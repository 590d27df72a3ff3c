// Configuration: how to open one database file: its path, its 64-byte encryption key (none for
// an unencrypted file), the schema version and the migration routine that brings an older file up
// to it, and the record kinds (a Registry). The process-wide default configuration is what every
// part of the app opens; the app installs it at start-up and whenever the signed-in user changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/Registry.h"
#include "platform/foundation/Data.h"

namespace platform::db {

class Migration;

struct Configuration {
  // Runs inside the open that meets a file stored at a lower schema version.
  using MigrationBlock = std::function<void(Migration& migration, uint64_t oldSchemaVersion)>;

  // The database file; its folder must exist.
  std::filesystem::path fileURL;
  // 64 bytes, or none for an unencrypted file.
  std::optional<Data> encryptionKey;
  uint64_t schemaVersion = 0;
  MigrationBlock migrationBlock;
  // The record kinds; Registry::shared() when null.
  std::shared_ptr<const Registry> registry;

  // The registry in force (the configured one or the shared one).
  std::shared_ptr<const Registry> records() const;

  // The process-wide default configuration. Before any is installed it names "default.sqlite" in
  // the current directory, which the app never relies on.
  static Configuration defaultConfiguration();
  static void setDefaultConfiguration(Configuration configuration);
};

}  // namespace platform::db
