// Helpers of the device-registry tests: a stand-in for the app's other parts (string table,
// region, country, profile), a fixture on a signed-in user's encrypted database with the test
// catalogue of fixtures/registry as the app's resources, and a way to store device records.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/DeviceRegistryServices.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/testing/Fixtures.h"
#include "tests/DataTestSupport.h"

namespace apptest {

class FakeRegistryServices : public vantaline::DeviceRegistryServices {
 public:
  std::string localizedString(const std::string& key) override {
    auto it = strings.find(key);
    return it == strings.end() ? key : it->second;
  }
  std::vector<std::vector<std::string>> supportedDevices() override { return supported; }
  bool isEMEACountry() override { return emea; }
  bool isEKGFeatureAvailable() override { return ekg; }
  std::optional<std::string> currentUserAppRoot() override { return appRoot; }

  std::map<std::string, std::string> strings{
      {"device_user_display_name", "<%@>"},
      {"korvane_item_title", "Korvane watch"},
      {"def_connection", "BT"},
      {"fmt_once", "Pairing %@"},
      {"fmt_twice", "Find %@, keep %@ close"},
      {"fmt_bluetooth", "Turn on PLACEHOLDER_BLUETOOTH, then PLACEHOLDER_BLUETOOTH on %@"},
      {"fmt_intro", "Use %@ with VELMO {AppName} and {AppName}"},
  };
  std::vector<std::vector<std::string>> supported;
  bool emea = false;
  bool ekg = false;
  std::optional<std::string> appRoot;
};

// Local names of the test catalogue's kinds.
inline const std::string kSampleMonitor = "Nodarvix_00000200A1";  // group 0, included 512
inline const std::string kWatch80 = "Nodarvix_00000050W1";        // group 0, included 80
inline const std::string kScale272 = "Nodarvix_00010110S1";       // group 1, included 272
inline const std::string kScale520 = "Nodarvix_00010208S2";       // group 1, included 520
inline const std::string kLetterScale = "Nodarvix_00010117L1";    // group 1, included 279
inline const std::string kOximeter = "Nodarvix_00060002X1";       // group 6, included 2
inline const std::string kDuetra337 = "Nodarvix_00000151D1";      // group 0, included 337
inline const std::string kTeleBP = "Nodarvix_00000300T1";         // group 0, included 768

class RegistryTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    signInCloud("registry-user", "client-r");
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
    ASSERT_TRUE(database_->configuration().encryptionKey.has_value());
    platform::Bundle::setResourceRoot(platform::testing::fixturesFolder() / "registry");
    services_ = std::make_shared<FakeRegistryServices>();
    services_->supported = {{"0", "512"}, {"0", "80"},  {"1", "272"}, {"1", "520"}, {"1", "279"},
                            {"6", "2"},   {"0", "337"}, {"2", "16"},  {"19", "0"},  {"0", "768"}};
    overrides_.deviceRegistry = services_;
    installServices();
  }
  void TearDown() override {
    database_.reset();
    DataTest::TearDown();
  }

  static vantaline::ConnectedDeviceManager& registry() {
    return vantaline::ConnectedDeviceManager::shared();
  }

  // The test catalogue beside the app's device-definition archive, in a resource folder of that
  // name in the sandbox.
  void useCatalogueWithDefinitions(const std::string& folderName) {
    platform::Bundle::setResourceRoot({});
    auto archive = platform::Bundle::main().pathForResource("DeviceDefinitionFile", "zip");
    ASSERT_TRUE(archive);
    const auto resources = root_ / folderName;
    std::filesystem::create_directories(resources);
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::testing::fixturesFolder() / "registry"))
      std::filesystem::copy(entry.path(), resources / entry.path().filename());
    std::filesystem::copy(*archive, resources / "DeviceDefinitionFile.zip");
    platform::Bundle::setResourceRoot(resources);
  }

  // Stores a record of that name with the given fields (by name) over the defaults: a uuid, this
  // app's marker, active. Returns the stored record.
  vantaline::ConnectedDevice store(const std::string& localName,
                                   const platform::Dictionary& fields = {}) {
    vantaline::ConnectedDevice record;
    record.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    record.setUuid("UUID-" + localName);
    record.setApp("TDM");
    for (const auto& [name, value] : fields)
      record.set(name, value);
    auto written =
        database_->write([&] { database_->add(record, platform::db::UpdatePolicy::all); });
    EXPECT_TRUE(written.has_value());
    return record;
  }

  // The local names of records, in order.
  static std::vector<std::string> names(const std::vector<vantaline::ConnectedDevice>& devices) {
    std::vector<std::string> out;
    for (const auto& device : devices)
      out.push_back(device.deviceLocalName());
    return out;
  }
  static std::vector<std::string> names(
      const std::optional<std::vector<vantaline::ConnectedDevice>>& devices) {
    return devices ? names(*devices) : std::vector<std::string>{"<none>"};
  }

  std::shared_ptr<platform::db::Database> database_;
  std::shared_ptr<FakeRegistryServices> services_;
};

}  // namespace apptest
