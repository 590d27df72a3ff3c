// The save of the personal details reaching the registered devices, through the whole app as
// `vantaline` starts it: the composition root, the web-service stand-in on loopback, the virtual
// clock and the simulated radio with the sample scale (a link device with the VSC-400 memory
// image) paired for user 1, and a watch registered next to it (a record only: nothing answers for
// it on the radio, so its session only shows when it starts). No app service is installed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "account/PersonalDetailsViewController.h"
#include "account/PersonalSettingsFieldsTableViewCell.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"
#include "ui/DefaultTextField.h"
#include "user/UserProfileManager.h"

namespace apptest::personaldetailstransferroadtest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::ConnectivityManager;
using vantaline::ScanData;

constexpr const char* kEmail = "details.transfer@example.org";
constexpr uint16_t kScaleModel = 0x0110;  // group 1, included 272
const platform::Data kScaleSerialPrefix{0x56, 0x53, 0x43, 0x34, 0x30, 0x30, 0x00,
                                        0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};
constexpr const char* kWatchName = "Nodarvix_00000250W2";  // included group 592

class ScalePairing : public vantaline::ZKMConnectivityManagerPairDelegate {
 public:
  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>&) override {}
  void onConnectionStateChange(int64_t) override {}
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) override {
    failure = error ? error->toString() : "nil";
  }
  void onPairingSuccess(const Dictionary& info) override { success = info; }
  std::optional<std::string> failure;
  std::optional<Dictionary> success;
};

// The values user 1 of the scale holds, read back from the device's setting index.
struct ScaleUser {
  int heightTenths = 0;
  int weightSteps = 0;  // 0.05 kg
  int gender = 0;
};

class PersonalDetailsTransferRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::Log::removeSink(log_);
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }

  void launchSignedIn() {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    profile.setHeightUnit("cms");
    profile.setStrideUnit("cms");
    profile.setWeightUnit("kg");
    profile.setStrideAuto(true);
    profile.setHeight("180.0");
    profile.setWeight("80.0");
    profile.setStride("81.0");
    profile.setDateOfBirth("19800502");
    profile.setGender("male");
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }

  void addScale() {
    scale_ = sim::JorvelLinkDevice::create();
    commands_ = std::make_shared<sim::ProprietaryCommands>(sim::ProprietaryCommands::scaleLayout());
    const auto productIndex = sim::ProprietaryCommands::makeProductIndex(
        kScaleSerialPrefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
    commands_->setProductIndex(productIndex);
    image_.productIndex = platform::Data(productIndex.bytes(), 11);
    image_.clock = sim::Clock{2026, 12, 10, 12, 0, 0};
    auto built = sim::buildScale(image_);
    for (const auto& [offset, bytes] : commands_->placements(built.settingIndex, built.records))
      scale_->writeMemory(offset, bytes);
    scale_->setProprietaryCommands(commands_);
    advertiser_.setServiceUUIDs({sim::link::kService});
    advertiser_.setNameSuffix("B2");
    advertiser_.setFlags({.pairing = true});
    advertiser_.apply(*scale_);
    radio_->addDevice(scale_);
  }

  // Pairs the scale for user 1 as the pairing screens do and stores its record.
  void pairScale() {
    auto model = vantaline::ConnectedDeviceManager::shared().pairDeviceModel(
        ConnectedDevice::lowercasedLocalName(advertiser_.localName()));
    ASSERT_TRUE(model);
    auto manager = ConnectivityManager::create();
    auto screen = std::make_shared<ScalePairing>();
    manager->pairDelegateZKM = screen;
    manager->startScan(model);
    ASSERT_TRUE(runUntil([&] { return screen->success || screen->failure; }, 300));
    ASSERT_FALSE(screen->failure) << *screen->failure;
    auto scanData = screen->success->get("scanData").objectAs<ScanData>();
    ASSERT_TRUE(scanData);
    Dictionary record = *screen->success;
    record.set("deviceLocalName", scanData->localName);
    record.set("uuid", scanData->bdAdress);
    ConnectedDevice device;
    device.update(record);
    device.setDeviceLocalName(ConnectedDevice::lowercasedLocalName(scanData->localName));
    device.setUserNumberInDevice(1);
    device.setAutoSync(1);
    device.setIsActive(1);
    device.setApp("TDM");
    device.setName("Sample scale");
    storeRecord(device);
    manager->resumeConnection(1, scanData);
    ASSERT_TRUE(runUntil(
        [&] { return log_->contains("Connectivity: Received onSetDeviceSetting Callback"); }, 300));
    runUntil([] { return false; }, 30);
    advertiser_.setFlags({});
    advertiser_.apply(*scale_);
  }

  ScaleUser scaleUser1() const {
    const auto placed = commands_->placements(platform::Data(56, 0)).front();
    platform::Data index = scale_->readMemory(placed.first, 56);
    for (size_t i = 0; i + 1 < index.size(); i += 2)
      std::swap(index[i], index[i + 1]);
    return {index[36] | (index[37] << 8), index[44] | (index[45] << 8), index[52] & 1};
  }

  static void registerWatch() {
    ConnectedDevice device;
    device.setDeviceLocalName(ConnectedDevice::lowercasedLocalName(kWatchName));
    device.setUuid("uuid-watch");
    device.setSerialId("serial-watch");
    device.setUserNumberInDevice(1);
    device.setIsActive(1);
    device.setApp("TDM");
    device.setName("Sample watch");
    storeRecord(device);
  }

  std::shared_ptr<vantaline::PersonalDetailsViewController> openProfileDetails() {
    auto screen = platform::ui::Storyboard::named("Profile")
                      ->instantiate<vantaline::PersonalDetailsViewController>(
                          "PersonalDetailsViewController");
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    screen->viewType = vantaline::InfoViewType::profile;
    auto navigation =
        vantaline::BaseNavigationController::make(std::make_shared<platform::ui::ViewController>());
    app().show(navigation);
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }

  // Index of the first log line at or after `from` that contains the fragment; none when none.
  std::optional<size_t> lineOf(const std::string& fragment, size_t from = 0) const {
    const auto lines = log_->lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(fragment) != std::string::npos)
        return i;
    return std::nullopt;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<sim::JorvelLinkDevice> scale_;
  std::shared_ptr<sim::ProprietaryCommands> commands_;
  sim::Scale image_;
  sim::MakerAdvertiser advertiser_{1, kScaleModel, sim::link::kCompanyIdentifier};
};

TEST_F(PersonalDetailsTransferRoadTest, ASaveWritesTheDetailsToTheScaleThenStartsTheWatch) {
  addScale();
  launchSignedIn();
  pairScale();
  ASSERT_EQ(scaleUser1().heightTenths, 1800) << "the pairing wrote the stored height";
  registerWatch();

  auto screen = openProfileDetails();
  ASSERT_TRUE(screen);
  auto cell = screen->detailsCell();
  ASSERT_TRUE(cell);
  ASSERT_TRUE(app().tap(cell->heightCmsTextField));
  cell->heightCmsTextField->setText("");
  for (char c : std::string("175"))
    cell->heightCmsTextField->replaceCharacters({cell->heightCmsTextField->text().size(), 0},
                                                std::string(1, c));
  app().settle();
  const size_t before = log_->lines().size();
  screen->saveDetails();
  auto stored = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->height(), "175.0");

  ASSERT_TRUE(
      runUntil([&] { return lineOf("Start Transfer for Sample watch", before).has_value(); }, 300))
      << "the watch's transfer never started";
  const ScaleUser user = scaleUser1();
  EXPECT_EQ(user.heightTenths, 1750);
  EXPECT_EQ(user.weightSteps, 1600) << "80.0 kg in 0.05 kg steps";
  EXPECT_EQ(user.gender, 1);

  // The scale's session ended with its settings written before the watch's session started.
  const auto scaleStart = lineOf("Start Transfer for Sample scale", before);
  ASSERT_TRUE(scaleStart);
  const auto scaleWritten =
      lineOf("Connectivity: Received onSetDeviceSetting Callback", *scaleStart);
  ASSERT_TRUE(scaleWritten);
  const auto scaleEnded =
      lineOf("Start Transfer Connection Success for device Sample scale", *scaleWritten);
  ASSERT_TRUE(scaleEnded);
  EXPECT_GT(*lineOf("Start Transfer for Sample watch", before), *scaleEnded);
}

}  // namespace
}  // namespace apptest::personaldetailstransferroadtest
