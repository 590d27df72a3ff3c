// Test support: running a body while the default database cannot be opened.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Data.h"

namespace apptest {

// Runs `body` while the default database is a file in `folder` opened with another key than its
// own, then restores the configuration.
inline void withUnopenableDatabase(const std::filesystem::path& folder,
                                   const std::function<void()>& body) {
  const auto original = platform::db::Configuration::defaultConfiguration();
  auto configuration = original;
  configuration.fileURL = folder / "keyed.db";
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  ASSERT_TRUE(platform::db::Database::open());
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  body();
  platform::db::Configuration::setDefaultConfiguration(original);
}

}  // namespace apptest
