// A scale's readings through the app's transfer: the simulated link device with the VSC-400
// memory image (four users) is paired for user 2 and transfers through
// ConnectivityManager::startManualTransfer into the signed-in user's encrypted database, in
// December with the phone in New York; a reading taken in July keeps July's offset. A repeated
// transfer stores nothing new; a failed write keeps the device's resume.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "data/TransferWriter.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/ScanData.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/DeviceRegistryTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::ConnectivityManager;
using vantaline::ScanData;

constexpr uint16_t kScaleModel = 0x0110;  // group 1, included 272
// Fourteen bytes from which makeProductIndex builds the index in addScale.
const platform::Data kScaleSerialPrefix{0x56, 0x53, 0x43, 0x34, 0x30, 0x30, 0x00,
                                        0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};
// Serves as both the current user and the stored profile's address; the two must match for the
// profile to be the signed-in user's.
const std::string kScaleEmail = "scale@example.com";

// Keeps the outcome of a pairing. While both optionals are empty no answer has come, which is what
// pairScale polls for.
class ScalePairing : public vantaline::ZKMConnectivityManagerPairDelegate {
 public:
  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>&) override {}
  void onConnectionStateChange(int64_t) override {}
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) override {
    // A null error still fills failure, so the wait in pairScale ends in that case too.
    failure = error ? error->toString() : "nil";
  }
  void onPairingSuccess(const Dictionary& info) override { success = info; }
  std::optional<std::string> failure;
  std::optional<Dictionary> success;
};

// Collects a transfer's callbacks in order of arrival. The text's start tells which callback came,
// and an empty list means that the transfer has not answered yet.
class ScaleTransferDriver : public vantaline::ConnectivityManagerTransferDelegate {
 public:
  void onTransferSuccess() override { results.push_back("success"); }
  void onTransferFailureWithError(const platform::Error& error) override {
    results.push_back("failure " + std::to_string(error.code()));
  }
  void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) override {
    results.push_back("library " + (error ? error->toString() : std::string("nil")));
  }
  std::vector<std::string> results;
};

// The steps build on each other: addScale, then MBRTManager::initialize, then pairScale, then
// measureUser2, and only then transfer. The scale is described by image_, which writeImage puts
// into the simulated memory.
class WeightScaleTransferTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    // A zone with summer time is needed: July and December then have different offsets, which the
    // first test tells apart.
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
    clock_->clock().setWallTime(platform::Date(1796922000.0));  // 2026-12-10 12:00 in New York
    useCatalogueWithDefinitions("scale-resources");

    vantaline::UserProfileManager::setCurrentUserEmail(kScaleEmail);
    vantaline::UserProfile profile;
    profile.setEmailAddress(kScaleEmail);
    profile.setWeightUnit("kg");
    profile.setWeightRange(5);
    // The filter is on, so the test's isDiscarded check runs with filtering active.
    profile.setIsWeightFilteringActive(true);
    ASSERT_TRUE(database_->write([&] { database_->add(profile); }));

    // The tests wait for certain log lines, so the lowest level is let through to the recording
    // sink.
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    // Lets 200 seconds of virtual time pass while the sink, the radio and the database still
    // exist, so that work left over from a test can end first.
    clock_->clock().runFor(std::chrono::seconds(200));
    platform::Log::removeSink(log_);
    RegistryTest::TearDown();
  }

  // The limit is in seconds of the virtual clock; the result is false when the condition was not
  // met within it.
  bool runUntil(const std::function<bool()>& done, int seconds) {
    return clock_->clock().runUntil(done, std::chrono::seconds(seconds));
  }

  void addScale() {
    scale_ = sim::JorvelLinkDevice::create();
    commands_ = std::make_shared<sim::ProprietaryCommands>(sim::ProprietaryCommands::scaleLayout());
    const auto productIndex = sim::ProprietaryCommands::makeProductIndex(
        kScaleSerialPrefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
    commands_->setProductIndex(productIndex);
    // The image carries the first 11 bytes of the same index that the commands answer with, so
    // both must come from one productIndex.
    image_.productIndex = platform::Data(productIndex.bytes(), 11);
    // The same local moment that SetUp gives the phone.
    image_.clock = sim::Clock{2026, 12, 10, 12, 0, 0};
    // Needs commands_ as well as the index and clock set above, since the commands decide where
    // each piece of the image goes.
    writeImage();
    scale_->setProprietaryCommands(commands_);
    advertiser_.setServiceUUIDs({sim::link::kService});
    advertiser_.setNameSuffix("B2");
    advertiser_.setFlags({.pairing = true});
    advertiser_.apply(*scale_);
    radio_->addDevice(scale_);
  }
  // Rebuilds the whole image from image_ and writes each piece at its offset. A change to image_
  // reaches the scale only through another call.
  void writeImage() {
    auto built = sim::buildScale(image_);
    for (const auto& [offset, bytes] : commands_->placements(built.settingIndex, built.records))
      scale_->writeMemory(offset, bytes);
  }
  // Four readings of user 2: one in July, three in December (device local time).
  void measureUser2() {
    // The array counts from 0, so index 1 is user 2, the number used in the advertisement below.
    auto& user = image_.users[1];
    const sim::Clock times[] = {{2026, 7, 15, 8, 0, 0},
                                {2026, 12, 7, 8, 0, 0},
                                {2026, 12, 8, 8, 0, 0},
                                {2026, 12, 9, 8, 0, 0}};
    int k = 0;
    for (const auto& time : times) {
      sim::ScaleReading r;
      r.time = time;
      // A step is 0.05 kg: 1400 steps are 70.0 kg. k++ yields its old value, so the four readings
      // get 1400, 1402, 1404 and 1406 steps.
      r.weightSteps = 1400 + 2 * k++;  // 70.0, 70.1, 70.2, 70.3 kg
      user.readings.push_back(r);
    }
    // Both numbers, and the advertised 4 below, match the four entries in times and must change
    // with them.
    user.unsent = 4;
    user.sequence = 4;
    writeImage();
    // Drops the pairing flag set in addScale; the scale now announces its newest reading instead.
    advertiser_.setFlags({});
    advertiser_.setLatestSequenceNumber(2, 4);
    advertiser_.apply(*scale_);
  }

  // Scans until the delegate has an answer, stores the device from the pairing's dictionary, then
  // resumes the connection as user 2 and waits for the settings to be answered.
  ConnectedDevice pairScale() {
    auto manager = ConnectivityManager::create();
    auto screen = std::make_shared<ScalePairing>();
    manager->pairDelegateZKM = screen;
    manager->startScan(registry().pairDeviceModel(advertiser_.localName()));
    EXPECT_TRUE(runUntil([&] { return screen->success || screen->failure; }, 300));
    // The message is evaluated only when the check fails, so failure is dereferenced only when it
    // holds a value.
    EXPECT_FALSE(screen->failure) << *screen->failure;
    // The function returns a value, so it cannot use ASSERT; after a failed pairing it goes on
    // with an empty dictionary and null scanData, hence the tests for null below.
    Dictionary info = screen->success.value_or(Dictionary());
    auto scanData = info.get("scanData").objectAs<ScanData>();
    EXPECT_TRUE(scanData);
    Dictionary record = info;
    record.set("deviceLocalName", scanData ? scanData->localName : "");
    record.set("uuid", scanData ? scanData->bdAdress : "");
    record.set("userNumberInDevice", Value(int64_t{2}));
    ConnectedDevice device;
    device.update(record);
    device.setDeviceLocalName(scanData ? scanData->localName : "");
    device.setUserNumberInDevice(2);
    device.setAutoSync(1);
    device.setIsActive(1);
    device.setName("Sample scale");
    // Stored before the connection resumes, so the record is already in the database by then.
    EXPECT_TRUE(device.markUpdated(*database_));
    manager->resumeConnection(2, scanData);
    // ScalePairing records nothing for this step, so its end is read from the log.
    EXPECT_TRUE(runUntil(
        [&] { return log_->contains("Connectivity: Received onSetDeviceSetting Callback"); }, 300));
    clock_->clock().runFor(std::chrono::seconds(30));
    return storedDevice();
  }

  // Refreshes first to see writes made elsewhere, and returns a detached copy, so a device kept as
  // before does not change with a later transfer.
  ConnectedDevice storedDevice() {
    database_->refresh();
    auto stored = ConnectedDevice::device(advertiser_.localName(), true, *database_);
    EXPECT_TRUE(stored);
    return stored ? ConnectedDevice(stored->detachedCopy()) : ConnectedDevice();
  }

  std::vector<vantaline::Weight> readings() {
    database_->refresh();
    return database_->objects<vantaline::Weight>().sorted("startDate", true).toVector();
  }

  // Uses a new manager each time and reads the device afresh, so a repeat starts from the resume
  // stored last. The 30 seconds after the first answer let a second callback show up in the
  // results.
  std::vector<std::string> transfer() {
    auto manager = ConnectivityManager::create();
    auto driver = std::make_shared<ScaleTransferDriver>();
    manager->transferDelegate = driver;
    manager->startManualTransfer(storedDevice());
    EXPECT_TRUE(runUntil([&] { return !driver->results.empty(); }, 600));
    clock_->clock().runFor(std::chrono::seconds(30));
    return driver->results;
  }

  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<sim::JorvelLinkDevice> scale_;
  std::shared_ptr<sim::ProprietaryCommands> commands_;
  sim::Scale image_;
  sim::MakerAdvertiser advertiser_{1, kScaleModel, sim::link::kCompanyIdentifier};
};

TEST_F(WeightScaleTransferTest, UserTwoReadingsKeepTheirOwnOffsetAndArriveOnce) {
  addScale();
  velmo::MBRTManager::initialize(ConnectivityManager::sharedInstance());
  ASSERT_TRUE(runUntil([&] { return log_->contains("MBRTManager initialized"); }, 10));
  pairScale();
  // The readings are taken after pairing, so the transfer below is what has to bring them in.
  measureUser2();

  EXPECT_EQ(transfer(), std::vector<std::string>{"success"});
  auto stored = readings();
  ASSERT_EQ(stored.size(), 4u);
  // Sorted by start date, July comes first: 4 hours behind UTC is -14400 seconds, and December's 5
  // hours are -18000.
  EXPECT_EQ(stored[0].timeZone(), "-14400") << "July in New York";
  for (size_t i = 1; i < stored.size(); ++i)
    EXPECT_EQ(stored[i].timeZone(), "-18000");
  for (const auto& w : stored) {
    EXPECT_EQ(w.userNumberInDevice(), 2);
    EXPECT_EQ(w.deviceLocalName(),
              vantaline::ConnectedDevice::lowercasedLocalName(advertiser_.localName()));
    EXPECT_FALSE(w.deviceModel().empty());
    EXPECT_FALSE(w.isDiscarded()) << "a 272 scale never discards";
    // The offset is in seconds and the dates in milliseconds: -14400 moves the local date
    // 14'400'000 ms back from the start date.
    EXPECT_EQ(w.measurementLocalDate(), w.startDate() + std::stoll(w.timeZone()) * 1000);
  }
  // The remainder of a day of 86'400'000 ms is the local time of day, here 28'800'000 ms.
  EXPECT_EQ(stored[0].measurementLocalDate() % 86'400'000, 8 * 3'600'000) << "08:00 local";

  const ConnectedDevice before = storedDevice();
  EXPECT_EQ(transfer(), std::vector<std::string>{"success"});
  EXPECT_EQ(readings().size(), 4u);
  EXPECT_EQ(storedDevice().resume(), before.resume());
}

TEST_F(WeightScaleTransferTest, AFailedWriteKeepsTheResume) {
  addScale();
  velmo::MBRTManager::initialize(ConnectivityManager::sharedInstance());
  ASSERT_TRUE(runUntil([&] { return log_->contains("MBRTManager initialized"); }, 10));
  pairScale();
  measureUser2();
  const ConnectedDevice before = storedDevice();
  std::vector<std::string> results;
  {
    // Lives only in this block, so the last transfer of the test runs without it.
    FullDisk full;
    results = transfer();
    // Waits for the writer's queue while the disk is still full; a write left waiting could
    // otherwise run after the block and succeed.
    vantaline::TransferWriter::queue()->sync([] {});
  }
  // Must be fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(results.empty());
  EXPECT_NE(results.front(), "success");
  EXPECT_TRUE(readings().empty());
  EXPECT_EQ(storedDevice().resume(), before.resume());
  // With the resume unchanged, the four readings are still to be fetched, and this run stores
  // them.
  EXPECT_EQ(transfer(), std::vector<std::string>{"success"});
  EXPECT_EQ(readings().size(), 4u);
}

}  // namespace
}  // namespace apptest
