/*
 * Checks the text of the support mail against stored fixture files, and the list of registered
 * devices on its own. The text depends on the phone, its storage, the locale, the region and the
 * clock, so the fixture class pins the shared ones and each mail test sets the machine, locale and
 * country before asking for the body. Devices reach the text through the default database
 * configuration: addDevice writes there, and one test swaps in a configuration that cannot open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/app/Device.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "ui/Utilities.h"

namespace apptest::supportmailtest {
namespace {

using vantaline::ConnectedDevice;
using vantaline::Utilities;

// The phone facts fixed, the shipped resources, an English app language and a user database.
class SupportMailTest : public ::testing::Test {
 protected:
  // The reset comes first, so that the settings below start from a cleared state and are not
  // undone by it. Whatever feeds the mail text must be fixed here or in the test, or the
  // comparison with the fixture would vary by machine.
  void SetUp() override {
    root_ = platform::files::makeTemporaryDirectory("support-mail");
    platform::testing::resetAll();
    platform::Sandbox::setRoot(root_ / "sandbox");
    clock_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::Device::setSystem(std::make_pair("iOS", "17.4"));
    // Sizes in bytes: 64ull << 30 is 64 GiB, or 68,719,476,736. The ull suffix matters, as 64 <<
    // 30 does not fit a 32-bit int.
    platform::files::setFileSystemAttributesOverride(
        platform::files::FileSystemAttributes{64ull << 30, 10ull << 30});
    platform::db::Configuration configuration;
    configuration.fileURL = root_ / "user.db";
    configuration.schemaVersion = 1;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
  }
  // The environment variable belongs to the whole process and would leak into later tests. Queued
  // work runs before the clock goes, and the folder is deleted last, after the reset.
  void TearDown() override {
    unsetenv("SIMULATOR_MODEL_IDENTIFIER");
    platform::RunLoop::main().runUntilIdle();
    clock_.reset();
    platform::testing::resetAll();
    std::filesystem::remove_all(root_);
  }

  // Returns void because ASSERT macros need that. A failed assertion ends this helper but not the
  // calling test, which runs on with the device absent.
  static void addDevice(const std::string& localName,
                        const std::string& uuid,
                        const std::string& model,
                        const std::string& serial,
                        int64_t active,
                        const std::string& app,
                        int64_t updated) {
    ConnectedDevice device;
    device.setDeviceLocalName(localName);
    device.setUuid(uuid);
    device.setDeviceModel(model);
    device.setSerialId(serial);
    device.setIsActive(active);
    device.setApp(app);
    device.setUpdatedTimestamp(updated);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database) << database.error();
    ASSERT_TRUE((*database)->write([&] { (*database)->add(device); }));
  }
  // Uses EXPECT because the function returns a value. An unreadable file marks the test failed and
  // gives an empty string, so the caller can go on.
  static std::string fixture(const std::string& name) {
    auto text = platform::files::readText(platform::testing::fixturesFolder() / name);
    EXPECT_TRUE(text) << name;
    return text ? *text : std::string();
  }

  std::filesystem::path root_;
  std::optional<platform::testing::VirtualClockScope> clock_;
};

TEST_F(SupportMailTest, AnEuUserWithTwoDevicesGetsTheNoteAndTheDeviceLines) {
  platform::Device::setMachineIdentifier("iPhone10,6");
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  vantaline::RegionSettingsManager::shared().setSelectedCountry("DE");
  addDevice("bp-7000_4a21", "UUID-1", "BP-7000", "4A21", 0, "TDM", 1000);
  addDevice("00000151rq4410", "UUID-2", "RQ-4410T_E3", "20240131A", 1, "TDM", 2000);
  // This record differs by its app value and the next by its empty uuid; the other two have "TDM"
  // and an identifier.
  addDevice("other-app", "UUID-3", "BP-9000", "9", 1, "ZQ", 3000);
  addDevice("no-identifier", "", "BP-1", "1", 1, "TDM", 4000);
  EXPECT_EQ(Utilities::supportMailBody(), fixture("SupportMailEU.txt"));
}

TEST_F(SupportMailTest, AnNaUserWithoutDevicesGetsNoHyphenLines) {
  platform::Device::setMachineIdentifier("x86_64");
  // The machine identifier is a processor name here, so the model has to come from this variable.
  setenv("SIMULATOR_MODEL_IDENTIFIER", "iPhone10,3", 1);
  platform::Locale::setCurrent(platform::Locale("en_US"));
  vantaline::RegionSettingsManager::shared().setSelectedCountry("US");
  EXPECT_EQ(Utilities::supportMailBody(), fixture("SupportMailNA.txt"));
  EXPECT_EQ(Utilities::registeredDevicesText(), "");
}

TEST_F(SupportMailTest, ADatabaseThatCannotOpenListsNoDevices) {
  platform::db::Configuration broken;
  // A folder given as the database file makes opening fail. The expected answer is the same empty
  // text as for a user without devices.
  broken.fileURL = root_;
  broken.registry = vantaline::appRecordRegistry();
  platform::db::Configuration::setDefaultConfiguration(broken);
  EXPECT_EQ(Utilities::registeredDevicesText(), "");
}

}  // namespace
}  // namespace apptest::supportmailtest
