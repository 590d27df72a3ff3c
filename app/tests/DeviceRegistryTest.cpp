// The registry operations: device-kind tests, queries over the user's records, record changes,
// marking uploads and stopping automatic transfers.
#include <gtest/gtest.h>

#include "account/LocationManager.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/AutomationDataTransfer.h"
#include "devices/registry/PairDeviceModel.h"
#include "medication/SmartCapDevice.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "screen/BaseViewController.h"
#include "tests/DeviceRegistryTestSupport.h"

namespace {

using apptest::kDuetra337;
using apptest::kLetterScale;
using apptest::kOximeter;
using apptest::kSampleMonitor;
using apptest::kScale272;
using apptest::kScale520;
using apptest::kTeleBP;
using apptest::kWatch80;
using apptest::RegistryTest;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::PairDeviceModel;

// Writes records straight into the signed-in user's database with store(), then asks the shared
// manager behind registry() about them, or reads a record back to see what a change left behind.
// Answers that depend on the region follow services_->emea, which some tests flip midway.
// Statements within a test build on one another: a record stored, removed or edited early shapes
// later expectations, so their order matters. Transfers that end on the main queue need the run
// loop drained before their results can be checked.
class DeviceRegistryTest : public RegistryTest {};

// No record is stored here, so these answers come from the names alone. The eight digits after the
// underscore are two hexadecimal numbers of four digits, the group and the included group:
// 00000251 is group 0 and 0x251, which is 593.
TEST_F(DeviceRegistryTest, KindsOfLocalNames) {
  auto& r = registry();
  EXPECT_FALSE(r.isThermometerModel("", ""));
  // The first argument is matched with its case, so capitals fail here. The same capitals pass
  // further down only because the second argument, TQ-415D, is enough by itself.
  EXPECT_FALSE(r.isThermometerModel("MODEL_TQ_415D_K", ""));
  EXPECT_TRUE(r.isThermometerModel("model_tq_415d_k", ""));
  EXPECT_TRUE(r.isThermometerModel("", "TQ-415D"));
  EXPECT_TRUE(r.isThermometerModel("MODEL_TQ_415D_K", "TQ-415D"));
  EXPECT_FALSE(r.isThermometerModel("x", "VBP-200"));

  // The combined blood-pressure and ECG monitor: 593 in EMEA, 337 elsewhere.
  const std::string d593 = "Nodarvix_00000251D9";
  EXPECT_TRUE(r.isDuetraDevice(kDuetra337));
  EXPECT_FALSE(r.isDuetraDevice(d593));
  services_->emea = true;
  EXPECT_TRUE(r.isDuetraDevice(d593));
  EXPECT_FALSE(r.isDuetraDevice(kDuetra337));
  // The region is still EMEA and the included group is 593, but the group is 1, so both halves of
  // the code have to fit.
  EXPECT_FALSE(r.isDuetraDevice("Nodarvix_00010251D9"));

  ConnectedDevice watch;
  watch.setDeviceLocalName("Nodarvix_00070050W7");
  EXPECT_TRUE(r.isKorvaneWatchDevice(watch));  // whatever the device group
  EXPECT_TRUE(r.isGroupSixSubgroupTwoDevice(kOximeter));
  EXPECT_FALSE(r.isGroupSixSubgroupTwoDevice("Nodarvix_00060003x"));
  // 0x212 is 530 and 0x213 is 531. The check ignores the case of the prefix but insists on group
  // 1, so the same 0212 under group 0 is refused.
  EXPECT_TRUE(r.isScale530Or531("Nodarvix_00010212S"));
  EXPECT_TRUE(r.isScale530Or531("nodarvix_00010213s"));
  EXPECT_FALSE(r.isScale530Or531("Nodarvix_00000212S"));
  EXPECT_FALSE(r.isScale530Or531("no groups"));

  PairDeviceModel scale;
  scale.deviceGroupIDKey = "01";
  scale.deviceGroupIncludedGroupIDKey = "531";
  EXPECT_TRUE(scale.isScale530Or531());
  // The catalogue key is compared as text and not as a number, so a leading zero is enough to
  // miss.
  scale.deviceGroupIncludedGroupIDKey = "0531";
  EXPECT_FALSE(scale.isScale530Or531());

  // The code is the first eight characters of the part right after the first underscore. A longer
  // part is cut, 123456789 giving 12345678, while a shorter or empty one gives nothing, even when
  // a later part would fit.
  const struct {
    const char* name;
    std::optional<std::string> code;
  } codes[] = {{"Nodarvix_00000200A1", "00000200"},
               {"a_123456789_b", "12345678"},
               {"a_0000020_00000200", std::nullopt},
               {"no underscore", std::nullopt},
               {"a__00000200", std::nullopt}};
  for (const auto& c : codes)
    EXPECT_EQ(r.modelCode(c.name), c.code) << c.name;

  // A leading f gives -1 and a leading e gives -2. Otherwise the first two characters are read as
  // a decimal number, 0601 giving 6, so 0a01 has no category although it would be valid
  // hexadecimal.
  const struct {
    const char* key;
    std::optional<int> category;
  } keys[] = {{"f001", -1},           {"e00020", -2},      {"0601", 6},       {"0101", 1},
              {"0a01", std::nullopt}, {"x", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : keys)
    EXPECT_EQ(r.dataCategory(c.key), c.category) << c.key;
}

TEST_F(DeviceRegistryTest, TheGroupZero337DeviceInEveryCountry) {
  // The lookup works on the stored record, ignores its app marker and, unlike isDuetraDevice,
  // still finds included group 337 once the region is EMEA.
  store(kDuetra337, {{"app", "XQ"}});
  EXPECT_TRUE(registry().groupZeroSubgroup337Device());
  services_->emea = true;
  EXPECT_EQ(registry().groupZeroSubgroup337Device()->deviceLocalName(), "nodarvix_00000151d1");
  EXPECT_FALSE(registry().groupSixSubgroupTwoDevice());
  // An inactive record is found as well, so callers that need an active device have to check
  // isActive themselves.
  store(kOximeter, {{"isActive", 0}});
  EXPECT_TRUE(registry().groupSixSubgroupTwoDevice());
}

TEST_F(DeviceRegistryTest, LetteredUserNumbers) {
  store(kLetterScale);
  store(kSampleMonitor);
  EXPECT_EQ(registry().userNumberText(kLetterScale, 1), "A");
  // Numbers 1 to 26 become A to Z for this scale. Outside that range, at 0 or 27, the plain number
  // is returned, so no value is left without a text.
  EXPECT_EQ(registry().userNumberText(kLetterScale, 2), "B");
  EXPECT_EQ(registry().userNumberText(kLetterScale, 26), "Z");
  EXPECT_EQ(registry().userNumberText(kLetterScale, 27), "27");
  EXPECT_EQ(registry().userNumberText(kLetterScale, 0), "0");
  EXPECT_EQ(registry().userNumberText(kSampleMonitor, 2), "2");
  // This name has the same model code as the lettered scale, 00010117, yet gets a digit: letters
  // need a stored record of that exact device.
  EXPECT_EQ(registry().userNumberText("Nodarvix_00010117zz", 2), "2");  // not registered
}

TEST_F(DeviceRegistryTest, BodyCompositionScales) {
  EXPECT_FALSE(registry().hasBCMDevicePaired());
  store(kScale272);
  EXPECT_TRUE(registry().hasBCMDevicePaired());
  EXPECT_TRUE(registry().hasOnlyBCMDevicePaired());
  // A removed scale still counts as paired, but no longer as the only device.
  EXPECT_TRUE(registry().deleteDeviceFromDatabase(kScale272));
  EXPECT_TRUE(registry().hasBCMDevicePaired());
  EXPECT_FALSE(registry().hasOnlyBCMDevicePaired());
  // The removed 272 scale is still stored, so this second scale makes two records and the "only"
  // answer stays false, although both are body composition scales.
  store(kScale520);
  EXPECT_FALSE(registry().hasOnlyBCMDevicePaired());  // two records
  // A catalogue of one entry answers false.
  registry().setDeviceConfigList({registry().deviceConfigList().front()});
  EXPECT_FALSE(registry().hasBCMDevicePaired());
  EXPECT_FALSE(registry().hasOnlyBCMDevicePaired());
}

TEST_F(DeviceRegistryTest, PulseWaveMultiUserAndCategoryQueries) {
  store(kSampleMonitor, {{"deviceSeries", "ppw"}, {"isActive", 0}});
  // The record is inactive. With both flags off it is not found, and turning on either one is
  // enough to find it.
  EXPECT_TRUE(registry().hasPairedPPWDevice(false, true));
  EXPECT_FALSE(registry().hasPairedPPWDevice(false, false));
  EXPECT_TRUE(registry().hasPairedPPWDevice(true, false));

  // The arguments of hasMultiUserDevice are the included group and then the group, both as text.
  // This record carries two user numbers and answers true; the 520 scale answers false before it
  // is stored, and also afterwards, because it is stored without a user number list.
  store(kScale272, {{"app", "ZQ"}, {"userNumberList", Array{Value(1), Value(3)}}});
  EXPECT_TRUE(registry().hasMultiUserDevice("272", "1"));
  EXPECT_FALSE(registry().hasMultiUserDevice("520", "1"));
  store(kScale520, {{"app", "ZQ"}});
  EXPECT_FALSE(registry().hasMultiUserDevice("520", "1"));

  store(kOximeter);
  store(kTeleBP, {{"isTeleHealth", true}});
  store("model_tq_415d_k");
  // The oximeter is not a telehealth device. A second argument of -1 or 0 accepts it, while 1 and
  // 2 do not.
  EXPECT_TRUE(registry().hasRegisteredDevice(6, -1));
  EXPECT_TRUE(registry().hasRegisteredDevice(6, 0));
  EXPECT_FALSE(registry().hasRegisteredDevice(6, 1));
  EXPECT_FALSE(registry().hasRegisteredDevice(6, 2));
  EXPECT_TRUE(registry().hasRegisteredDevice(0, 1));  // the telehealth model's category
  EXPECT_FALSE(registry().hasRegisteredDevice(19, -1));
}

TEST_F(DeviceRegistryTest, ModelsPairedAlready) {
  auto list = registry().deviceConfigList();
  const PairDeviceModel& monitor = *list[0];                                 // category 0
  const PairDeviceModel& oximeter = *registry().pairDeviceModel(kOximeter);  // category 6
  EXPECT_FALSE(registry().isDeviceModelPaired(oximeter, std::nullopt, false));
  store(kOximeter);
  store(kSampleMonitor);
  EXPECT_TRUE(registry().isDeviceModelPaired(oximeter, std::nullopt, false));
  // This is another oximeter of the same model, with a different ending after the code. One stored
  // oximeter makes the whole model count as paired, whichever unit is advertising.
  EXPECT_TRUE(registry().isDeviceModelPaired(oximeter, std::string("Nodarvix_00060002zz"), false));
  // A monitor counts as paired only as the advertising device itself.
  EXPECT_FALSE(registry().isDeviceModelPaired(monitor, std::nullopt, false));
  EXPECT_FALSE(registry().isDeviceModelPaired(monitor, std::string("Nodarvix_00000200zz"), false));
  EXPECT_TRUE(registry().isDeviceModelPaired(monitor, kSampleMonitor, false));
  // The last argument asks about a secondary device. The monitor was stored as an ordinary one, so
  // even its own name does not match.
  EXPECT_FALSE(registry().isDeviceModelPaired(monitor, kSampleMonitor, true));  // no secondary
}

TEST_F(DeviceRegistryTest, NamesPrioritiesMigrationListsAndBeacons) {
  // The timestamps 1, 2 and 3 fix the order of the names below, newest first. The telehealth
  // record has no name of its own and gets a general label.
  store(kSampleMonitor, {{"updatedTimestamp", 1},
                         {"name", "Monitor"},
                         {"deviceModel", "M-1"},
                         {"serialId", "S1"},
                         {"proximityUUID", "E2C56DB5-DFFB-48D2-B060-D0F5A71096E0"}});
  store(kTeleBP, {{"updatedTimestamp", 2}, {"isTeleHealth", true}, {"serialId", "S2"}});
  store("Nodarvix_12345678U1", {{"updatedTimestamp", 3}, {"name", "Unknown"}});
  EXPECT_EQ(registry().registeredDeviceNames(),
            (std::vector<std::string>{"Unknown", "Telehealth", "Monitor"}));
  services_->emea = true;
  // In EMEA the monitor is listed by its deviceModel, M-1, instead of its name.
  EXPECT_EQ(registry().registeredDeviceNames()[2], "M-1");

  // The -1 arguments leave the query unfiltered, so the unknown model is among the records handed
  // on.
  auto all = ConnectedDevice::devices(-1, -1, -1, false, *database_);
  auto copies = registry().devicesWithCataloguePriority(*all);
  ASSERT_EQ(copies.size(), 2u);  // the unknown model is left out
  EXPECT_EQ(copies[0].deviceLocalName(), "nodarvix_00000300t1");
  EXPECT_EQ(copies[0].priorityOfTransfer(), 11);
  EXPECT_EQ(copies[1].priorityOfTransfer(), 3);
  // The copies are detached from the database. Their priorities, 11 and 3, can therefore be set
  // without a write, and the stored monitor keeps its 1.
  EXPECT_FALSE(copies[1].isManaged());
  EXPECT_EQ(ConnectedDevice::device(kSampleMonitor, false, *database_)->priorityOfTransfer(), 1);

  auto monitor = ConnectedDevice::device(kSampleMonitor, false, *database_);
  auto one = registry().libraryMigrationLists(monitor);
  EXPECT_EQ(one.deviceUIDs, (Array{Value("S1")}));
  // For a single device the Bluetooth identifier is left blank, while the lists for all devices
  // carry the stored uuid.
  EXPECT_EQ(one.bleUUIDs, (Array{Value("")}));
  EXPECT_EQ(one.localNames, (Array{Value("nodarvix_00000200a1")}));
  EXPECT_EQ(one.profiles, (Array{Value(0)}));
  EXPECT_EQ(one.iBeacons, (Array{Value("E2C56DB5-DFFB-48D2-B060-D0F5A71096E0")}));
  auto every = registry().libraryMigrationLists(std::nullopt);
  // The lists run in parallel by index, so a record without a serial, like the unknown model,
  // still takes a place: three records, three entries.
  EXPECT_EQ(every.deviceUIDs.size(), 3u);
  EXPECT_EQ(every.bleUUIDs[2], Value("UUID-" + kSampleMonitor));

  // Beacons: every automatic-sync device needs a valid proximity UUID.
  EXPECT_FALSE(registry().buildDeviceBeacons());
  // Removed records no longer count, so taking away the two without a proximity UUID leaves only
  // the monitor, which has one. Once that is removed too, the answer is false again: no devices
  // means no beacons.
  ASSERT_TRUE(registry().deleteDeviceFromDatabase(kTeleBP));
  ASSERT_TRUE(registry().deleteDeviceFromDatabase("Nodarvix_12345678U1"));
  EXPECT_TRUE(registry().buildDeviceBeacons());
  ASSERT_TRUE(registry().deleteDeviceFromDatabase(kSampleMonitor));
  EXPECT_FALSE(registry().buildDeviceBeacons());
}

// Location access is asked for only when it is still open and the automatic-sync devices can be
// found by their beacons.
TEST_F(DeviceRegistryTest, LocationAccessIsAskedForOnlyWhenOpenAndBeaconsExist) {
  using platform::location::AuthorizationStatus;
  EXPECT_FALSE(vantaline::BaseViewController::shouldRequestLocationPermission()) << "no device";
  store(kSampleMonitor, {{"proximityUUID", "E2C56DB5-DFFB-48D2-B060-D0F5A71096E0"}});
  auto manager = vantaline::LocationManager::shared().locationManager();
  ASSERT_TRUE(manager);
  // Restricted counts as open here, just like notDetermined. Denied and both granted states end
  // the asking.
  const std::pair<AuthorizationStatus, bool> cases[] = {
      {AuthorizationStatus::notDetermined, true},
      {AuthorizationStatus::restricted, true},
      {AuthorizationStatus::denied, false},
      {AuthorizationStatus::authorizedAlways, false},
      {AuthorizationStatus::authorizedWhenInUse, false},
  };
  for (const auto& [status, asks] : cases) {
    // The status is delivered to the shared manager, so each case replaces the state left by the
    // one before it.
    manager->deliverAuthorizationStatus(status);
    EXPECT_EQ(vantaline::BaseViewController::shouldRequestLocationPermission(), asks)
        << platform::location::toString(status);
  }
}

TEST_F(DeviceRegistryTest, RecordChangesOnCopies) {
  store(kSampleMonitor, {{"isSynced", true}, {"updatedTimestamp", 5}});
  (*clock_)->runFor(1.0);
  // The capitals show that the name is lowered before the lookup, since records are stored under
  // lower-case names.
  registry().disableAutoSync("NODARVIX_00000200A1");
  auto stored = ConnectedDevice::device(kSampleMonitor, false, *database_);
  EXPECT_EQ(stored->autoSync(), 0);
  EXPECT_FALSE(stored->isSynced());
  // The change is stamped from the test clock in milliseconds, one second after 1700000000,
  // replacing the stored 5. Clearing isSynced goes with it.
  EXPECT_EQ(stored->updatedTimestamp(), 1700000001000);

  auto written = registry().updateDevice(
      kSampleMonitor,
      Dictionary{{"userNumberList", Array{Value(1)}}, {"sequenceNumber", Array{Value(42)}}});
  ASSERT_TRUE(written);
  // This object was read before the update, so it has to be refreshed before its fields are
  // compared. User number 1 and sequence number 42 sit at the same index of their lists and come
  // back as one pair.
  stored->refresh();
  EXPECT_EQ(stored->sequenceNumbers(), (std::vector<vantaline::SequenceNumber>{{1, 42}}));
  EXPECT_EQ(registry().updateDevice("nodarvix_unknown", Dictionary{}), std::nullopt);

  // A deleted device stays, inactive and unsynced.
  EXPECT_TRUE(registry().deleteDeviceFromDatabase(kSampleMonitor));
  stored->refresh();
  EXPECT_EQ(stored->isActive(), 0);
  EXPECT_FALSE(stored->isSynced());
  // The count also shows that updating an unknown name did not create a record.
  EXPECT_EQ(database_->objects<ConnectedDevice>().count(), 1u);
  EXPECT_FALSE(registry().deleteDeviceFromDatabase("nodarvix_unknown"));
}

TEST_F(DeviceRegistryTest, AnUploadMarksOnlyWhatItSent) {
  store(kSampleMonitor);
  store(kScale272);
  auto uploaded = registry().unsyncedDeviceDictionaries();
  ASSERT_EQ(uploaded.size(), 2u);
  // The order of the upload list is not relied on; each dictionary is picked by its local name.
  const Dictionary monitor =
      uploaded[0]["deviceLocalName"] == Value("nodarvix_00000200a1") ? uploaded[0] : uploaded[1];
  const Dictionary scale =
      uploaded[0]["deviceLocalName"] == Value("nodarvix_00010110s1") ? uploaded[0] : uploaded[1];

  // The monitor is edited while its upload is under way.
  auto edited = ConnectedDevice::device(kSampleMonitor, true, *database_);
  ASSERT_TRUE(database_->write([&] { edited->setDisplayName("Renamed"); }));
  // The dictionary is what was sent, and the record no longer matches it, so the monitor stays
  // unsynced and its edit is not lost. The untouched scale still matches and is marked.
  registry().markDeviceSynced(monitor);
  registry().markDeviceSynced(scale);
  EXPECT_FALSE(ConnectedDevice::device(kSampleMonitor, true, *database_)->isSynced());
  EXPECT_TRUE(ConnectedDevice::device(kScale272, true, *database_)->isSynced());
  EXPECT_EQ(registry().unsyncedDeviceDictionaries().size(), 1u);

  // The next upload carries the edit; the prefix in capitals still names a device record.
  Dictionary again = registry().unsyncedDeviceDictionaries().front();
  again.set("deviceLocalName", "NODARVIX_00000200A1");
  registry().markDeviceSynced(again);
  EXPECT_TRUE(ConnectedDevice::device(kSampleMonitor, true, *database_)->isSynced());
  EXPECT_TRUE(registry().unsyncedDeviceDictionaries().empty());
}

TEST_F(DeviceRegistryTest, AnUploadedSmartCapIsMarked) {
  vantaline::SmartCapDevice cap(
      Dictionary{{"attributes", Dictionary{{"deviceLocalName", "Cap_1"}}}});
  cap.setIsSynced(false);
  ASSERT_TRUE(database_->write([&] { database_->add(cap); }));
  // A name without the device prefix is looked up among the smart caps, ignoring case. The name
  // alone is enough here; no other field is compared.
  registry().markDeviceSynced(Dictionary{{"deviceLocalName", "CAP_1"}});
  EXPECT_TRUE(vantaline::SmartCapDevice::cap("cap_1", *database_)->isSynced());
  // A dictionary without a local name names no record, and the call has to return normally.
  registry().markDeviceSynced(Dictionary{{"name", "no local name"}});
}

// An automatic transfer that records its stop and ends on the main queue.
class StoppingTransfer : public vantaline::AutomationDataTransfer {
 public:
  StoppingTransfer() : vantaline::AutomationDataTransfer(vantaline::ConnectedDevice()) {}
  // Counts the call and then hands the completion to the base class, which has to run it;
  // swallowing it here would leave the registry's stop unfinished.
  void stopAutoDataTransfer(const std::string& serialID,
                            std::function<void()> completion) override {
    ++stops;
    vantaline::AutomationDataTransfer::stopAutoDataTransfer(serialID, std::move(completion));
  }
  int stops = 0;
};

TEST_F(DeviceRegistryTest, StoppingAutomaticTransfers) {
  // Signed in: a new manager does not stop every automatic transfer.
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  int ran = 0;
  registry().stopAutoDataTransfer("SERIAL-0", [&] { ++ran; });
  EXPECT_EQ(ran, 1);  // no automatic transfer: at once

  auto first = std::make_shared<StoppingTransfer>();
  auto second = std::make_shared<StoppingTransfer>();
  registry().setAutoDataTransferConnection("SERIAL-1", first);
  registry().setAutoDataTransferConnection("SERIAL-2", second);
  bool goneWhenRun = false;
  registry().stopAutoDataTransfer("SERIAL-1", [&] {
    ++ran;
    goneWhenRun = registry().autoDataTransferConnectionList().count("SERIAL-1") == 0;
  });
  // The second completion is still pending, so only the immediate one has been counted. It runs
  // when the main loop is drained, and by then the connection has left the list.
  EXPECT_EQ(ran, 1);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(goneWhenRun);
  EXPECT_EQ(first->stops, 1);

  registry().setAutoDataTransferConnection("SERIAL-1", first);
  registry().stopAllAutoDataTransfer();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(registry().autoDataTransferConnectionList().empty());
  // The count carries over from the single stop earlier, 1 + 1 = 2, while the second transfer is
  // stopped just once. ran stays at 2 because the earlier completions are not run again.
  EXPECT_EQ(first->stops, 2);
  EXPECT_EQ(second->stops, 1);
  EXPECT_EQ(ran, 2);
}

TEST_F(DeviceRegistryTest, WatchesAreAskedForATransfer) {
  auto& connectivity = vantaline::ConnectivityManager::shared();
  // Set to true as a marker: a transfer request switches it to false, so an unchanged value shows
  // that no request was made.
  connectivity.isManualSync = true;
  store(kSampleMonitor);
  registry().startWatchTransferIfPaired();
  EXPECT_TRUE(connectivity.isManualSync);  // no watch: no request
  store(kWatch80);
  registry().startWatchTransferIfPaired();
  EXPECT_FALSE(connectivity.isManualSync);  // a request that is not the user's
}

TEST_F(DeviceRegistryTest, ImagesOfAnEntry) {
  const auto folder = platform::files::makeTemporaryDirectory("entry-images");
  platform::Bundle::setResourceRoot(folder);
  // The two pictures differ in width, 3 and 5 pixels, so the width tells which file was loaded.
  const auto png = *platform::graphics::Image(3, 2).pngData();
  ASSERT_TRUE(platform::files::writeFileAtomically(folder / "Plain.png", png));
  ASSERT_TRUE(platform::files::writeFileAtomically(folder / "Wide.png",
                                                   *platform::graphics::Image(5, 1).pngData()));
  PairDeviceModel model;
  model.image = "Plain";
  // Without an introduction image the display image falls back to the plain one; once an
  // introduction image is named, it wins.
  EXPECT_EQ(model.displayImage()->pixelWidth(), 3);
  EXPECT_EQ(model.resultImage(true)->pixelWidth(), 3);
  model.introductionImage = "Wide";
  model.errorImage = "Missing";
  EXPECT_EQ(model.displayImage()->pixelWidth(), 5);
  // A named image that cannot be found gives no picture. There is no fallback to "Plain", which is
  // present, nor to the introduction image in the last check.
  EXPECT_FALSE(model.resultImage(false));  // a named image the resources lack
  model.image = "Missing";
  EXPECT_FALSE(model.resultImage(true));
  std::filesystem::remove_all(folder);
}

}  // namespace
