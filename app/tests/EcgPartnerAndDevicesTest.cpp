// The ECG recorders the region offers, the partner app's reminder and links, the ECG settings'
// recorder check, and the ECG record operations on a database that cannot be opened.
#include <algorithm>

#include "data/EKGRecord.h"
#include "data/UserEKGSettings.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGDeviceModel.h"
#include "ecg/SivaroUrlScheme.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettingsManager.h"
#include "tests/RegionTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

// Checks ECG device selection, the partner reminder and link rules, and record calls against a
// database opened with the wrong key. The first two tests write region files and load them through
// useRegion before asking the shared managers; the device list comes from a property list written
// once. The managers, the user defaults and the default database configuration outlive a single
// case, so each case sets what it depends on and the database test puts the configuration back.
class EcgPartnerAndDevicesTest : public RegionTest {
 protected:
  // The "US" region with these ECG device types and the cardiogram display flag.
  void useRegion(const std::string& ekgDevices, bool cardiogram) {
    writeCountries({country("US", "NA")});
    // The device list is pasted in unquoted, so ekgDevices must itself be JSON array text, such as
    // "[]" for no devices. The flag is likewise written as a bare true or false, a JSON boolean
    // and not a string.
    write("NADefaultConfiguration.json",
          R"({"DEVICES_CONFIGURATION": {"EKG_AVAILABILITY": true, "SUPPORTED_EKG_DEVICES": )" +
              ekgDevices + R"(}, "DISPLAY_CONFIGURATION": {"CARDIOGRAM_AVAILABLE": )" +
              (cardiogram ? "true" : "false") + "}}");
    // Selected and loaded only after both files are written, so that the load finds this case's
    // configuration and not the previous one's.
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  }
  void writeDeviceModels() {
    // The entries differ where the tests look: "one" has a boolean enabled and three messages, the
    // middle one with an image but no description; "six" has enabled as a string; "combined" has
    // no messages at all.
    write("EKGDeviceModels.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>name</key><string>one</string><key>deviceType</key><string>KVQDeviceTypeMobile</string><key>enabled</key><true/><key>category</key><integer>1</integer>
<key>introductionMessages</key><array><dict><key>description</key><string>Sit</string></dict><dict><key>image</key><string>x</string></dict><dict><key>description</key><string>Rest</string></dict></array><key>instructionsNote</key><string>note</string></dict>
<dict><key>name</key><string>six</string><key>deviceType</key><string>KVQDeviceTypeQuillon</string><key>enabled</key><string>true</string></dict>
<dict><key>name</key><string>combined</string><key>deviceType</key><string>KVQDeviceTypeTessaroOne</string><key>enabled</key><true/></dict>
</array></plist>)");
  }
  static std::vector<std::string> offered() {
    std::vector<std::string> names;
    for (const auto& model : vantaline::EKGDeviceManager::shared().availableEKGDevices())
      names.push_back(model.name);
    return names;
  }
};

TEST_F(EcgPartnerAndDevicesTest, TheRegionAndTheListDecideTheOfferedRecorders) {
  writeDeviceModels();
  struct Case {
    const char* devices;
    std::vector<std::string> expected;
    bool partner;
  };
  // The partner flag is false for the combined device alone and true once the Mobile and Quillon
  // types are listed with it. Names are compared in order, so "one" must come before "combined".
  const std::vector<Case> cases{
      {"[]", {}, false},
      {R"(["KVQDeviceTypeTessaroOne"])", {"combined"}, false},
      {R"(["KVQDeviceTypeMobile", "KVQDeviceTypeQuillon", "KVQDeviceTypeTessaroOne"])",
       {"one", "combined"},  // "enabled" as text is never offered
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.devices);
    useRegion(c.devices, false);
    EXPECT_EQ(offered(), c.expected);
    EXPECT_EQ(vantaline::EKGDeviceManager::shared().isPartnerRecorderSupported(), c.partner);
  }
  // Uses the region left by the loop's last pass, which makes "one" the front model.
  auto models = vantaline::EKGDeviceManager::shared().availableEKGDevices();
  ASSERT_FALSE(models.empty());
  // A message without a description gives no line but still uses up its number: "Sit" is 1, the
  // image is 2 and is left out, "Rest" is 3. A full stop is added to each description, and the
  // note follows after blank lines.
  EXPECT_EQ(models.front().instructionsMessage(),
            vantaline::localized("ekg_device_model_instruction_message_title") +
                "\n1. Sit.\n3. Rest.\n\n\nnote");
  EXPECT_FALSE(vantaline::EKGDeviceManager::shared().isTessaroDeviceSelected());  // no settings
  vantaline::EKGDeviceModel noImage;
  noImage.identifier = "nothing";
  EXPECT_FALSE(noImage.deviceImage());
}

TEST_F(EcgPartnerAndDevicesTest, ThePartnerReminderWaitsNinetyThreeDaysAndLinksNeedTheFlag) {
  auto defaults = platform::UserDefaults::standard();
  // Read once, so that each age counts back from the same instant. The limit itself is included:
  // 93 days, or 8,035,200 seconds, brings the reminder back, while 92 days, or 7,948,800 seconds,
  // does not.
  const platform::Date now = platform::Clock::now();
  struct Case {
    const char* name;
    std::optional<int> daysAgo;
    bool cardiogram;
    bool expected;
  };
  // The "flag off" row has no skip stored, so only the flag can account for its false result.
  for (const Case& c : std::vector<Case>{{"never skipped", std::nullopt, true, true},
                                         {"92 days", 92, true, false},
                                         {"93 days", 93, true, true},
                                         {"flag off", std::nullopt, false, false}}) {
    SCOPED_TRACE(c.name);
    useRegion("[]", c.cardiogram);
    // A row without an age removes the key, since the date stored by the row before it would
    // otherwise still be there.
    if (c.daysAgo)
      defaults->setObject(
          platform::Value(platform::Date(now.timeIntervalSince1970 - *c.daysAgo * 86400.0)),
          vantaline::SivaroManager::lastSkipKey);
    else
      defaults->removeObjectForKey(vantaline::SivaroManager::lastSkipKey);
    EXPECT_EQ(vantaline::SivaroManager::shouldShowUsageReminder(), c.expected);
  }
  // A skip stored as another type counts as none.
  useRegion("[]", true);
  defaults->setObject(platform::Value("yesterday"), vantaline::SivaroManager::lastSkipKey);
  EXPECT_TRUE(vantaline::SivaroManager::shouldShowUsageReminder());

  // Each link fails on one condition alone: this one matches but has its flag off, the next has
  // its flag on but a different host.
  const vantaline::SivaroUrlScheme link("https://www.tandry.example/app/sivaro", false);
  EXPECT_TRUE(link.matches());
  EXPECT_FALSE(link.canNavigate());
  EXPECT_FALSE(
      vantaline::SivaroUrlScheme("https://elsewhere.example/app/sivaro", true).canNavigate());
}

TEST_F(EcgPartnerAndDevicesTest, AnUnopenableDatabaseGivesNothingAndStopsNothing) {
  // The default file is encrypted with another key.
  auto configuration = platform::db::Configuration::defaultConfiguration();
  {
    auto keyed = configuration;
    keyed.encryptionKey = platform::Data::fromString(std::string(64, 'a'));
    platform::db::Configuration::setDefaultConfiguration(keyed);
    // Opening and writing under the first key leaves a file with content for the second key to
    // fail on. The handle goes out of scope with the block, before that key is set.
    auto made = platform::db::Database::open();
    ASSERT_TRUE(made);
    vantaline::EKGRecord record;
    record.setUuid("kept");
    ASSERT_TRUE((*made)->write([&] { (*made)->add(record, platform::db::UpdatePolicy::all); }));
  }
  // Starts from the saved configuration and uses a key of the same length, 64 characters, so the
  // two differ in the key's content and not in its size.
  auto wrong = configuration;
  wrong.encryptionKey = platform::Data::fromString(std::string(64, 'b'));
  platform::db::Configuration::setDefaultConfiguration(wrong);
  vantaline::EKGRecord record;
  record.setUuid("lost");
  // Failure comes back as false, an absent value or an empty list, depending on the call. An
  // exception escaping from one of them would fail the test.
  EXPECT_FALSE(vantaline::EKGRecord::save(record));
  EXPECT_FALSE(vantaline::EKGRecord::recordsWithoutImage(0, 1));
  EXPECT_TRUE(vantaline::EKGRecord::recordsPendingHealthExport().empty());
  EXPECT_FALSE(vantaline::CardiogramDataManager::shared().saveDownloadedCardiograms(
      platform::Array{platform::Value(platform::Dictionary{})}));
  EXPECT_FALSE(vantaline::CardiogramDataManager::shared().todaysCardiogram());
  EXPECT_FALSE(vantaline::UserEKGSettings::current());
  // The default configuration is shared, so the saved one is put back for whatever opens a
  // database next. A failed EXPECT above does not end the test, so this line is still reached.
  platform::db::Configuration::setDefaultConfiguration(configuration);
}

}  // namespace
}  // namespace apptest
