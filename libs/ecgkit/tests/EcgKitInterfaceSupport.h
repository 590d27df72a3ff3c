// Shared by the tests of the kit's interface: each test runs in a fresh sandbox with a main bundle
// of its own ("Cardiotrack" 4.2) that carries a small kit bundle: version 7.1.0, an en-US string
// table without "Got it" and a de-DE table with a few translations.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/Reset.h"

namespace ritmova::testing::kitinterface {

namespace fs = std::filesystem;

inline void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

inline std::string infoPlist(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
         "</dict>\n</plist>\n";
}

class KitInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    root = platform::files::makeTemporaryDirectory("ecgkit-interface");
    platform::Sandbox::setRoot(root / "sandbox");
    resources = root / "resources";
    writeText(resources / "Info.plist",
              infoPlist("<key>CFBundleName</key><string>Cardiotrack</string>\n"
                        "<key>CFBundleShortVersionString</key><string>4.2</string>\n"));
    kitBundle = resources / "RitmovaKitAssets.bundle";
    writeText(kitBundle / "Info.plist",
              infoPlist("<key>CFBundleShortVersionString</key><string>7.1.0</string>\n"));
    writeText(kitBundle / "en-US.lproj" / "Localizable.json",
              R"({"Cancel": "Cancel", "BPM": "BPM", "s": "s", "min": "min"})");
    writeText(kitBundle / "de-DE.lproj" / "Localizable.json",
              R"({"Got it": "Verstanden",
                  "Move away from chargers, electrical devices, and outlets, then start a new recording.": "Bitte Abstand zu Ladegeräten halten.",
                  "%@ requires Bluetooth access": "%@ braucht Bluetooth %@",
                  "min": "Min."})");
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::Bundle::setResourceRoot(resources);
  }

  void TearDown() override {
    platform::testing::resetAll();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void removeKitBundle() { fs::remove_all(kitBundle); }

  fs::path root;
  fs::path resources;
  fs::path kitBundle;
};

}  // namespace ritmova::testing::kitinterface
