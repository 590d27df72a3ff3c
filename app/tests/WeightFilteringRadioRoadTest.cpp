// The weight filtering set-up's transfer over the simulated radio, in the app as `vantaline`
// starts it (composition root, web-service stand-in on loopback, virtual clock): a VSC-530 scale
// (a link device advertising group 1 / included 530 with the scale memory image) is paired for
// user 1 as the pairing screens pair it, weighs 72 kg, and the set-up's measuring step transfers
// it through ConnectivityManager and the connected-device manager to the range step; with
// the scale refusing, the connect fails into the transfer error, and try again measures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "VelmoCommunicationLib.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/weightfilter/WeightFilteringViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace apptest::weightfilteringradioroadtest {
namespace {

using platform::Dictionary;
using vantaline::ConnectedDevice;
using vantaline::ConnectivityManager;
using vantaline::ScanData;
using vantaline::WeightFilteringViewController;

constexpr const char* kEmail = "filter.radio@example.org";
constexpr uint16_t kScaleModel = 0x0212;  // group 1, included 530
const platform::Data kScaleSerialPrefix{0x56, 0x53, 0x43, 0x35, 0x33, 0x30, 0x00,
                                        0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};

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

class WeightFilteringRadioRoadTest : public ::testing::Test {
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

  // A signed-in kilogram user with no filter set up yet, in the started app.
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
    profile.setWeightUnit("kg");
    profile.setHeight("180.0");
    profile.setWeight("80.0");
    profile.setDateOfBirth("19800502");
    profile.setGender("male");
    profile.setWeightRange(-1);
    profile.setIsWeightFilteringActive(false);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    // The VSC-530 is in the catalogue but in no region's supported list yet: the list the region
    // gives, with the catalogue's VSC-530 entry as a region listing group 1 / 530 would add it.
    auto list = devices.loadDeviceConfigList();
    for (const platform::Value& entry : devices.completeDeviceConfigList())
      if (entry.asDictionary() && entry.asDictionary()->get("identifier").asString() &&
          *entry.asDictionary()->get("identifier").asString() == "VSC-530")
        list.push_back(std::make_shared<vantaline::PairDeviceModel>(
            *entry.asDictionary(),
            vantaline::PairDeviceModel::deviceName(*entry.asDictionary(), false)));
    devices.setDeviceConfigList(list);
  }

  void addScale() {
    scale_ = addLinkDevice(*radio_, "Scale 530", 1, kScaleModel, "AB",
                           sim::ProprietaryCommands::scaleLayout(), kScaleSerialPrefix,
                           [this](const platform::Data& productIndex) {
                             image_.productIndex = productIndex;
                             image_.clock = sim::Clock{2023, 11, 14, 22, 0, 0};
                             return sim::buildScale(image_);
                           });
  }

  // Pairs the scale for user 1 as the pairing screens do and stores its record.
  void pair() {
    auto model = vantaline::ConnectedDeviceManager::shared().pairDeviceModel(
        ConnectedDevice::lowercasedLocalName(scale_->advertiser.localName()));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->identifier, "VSC-530");
    auto manager = ConnectivityManager::create();
    auto screen = std::make_shared<ScalePairing>();
    manager->pairDelegateZKM = screen;
    const size_t before = log_->lines().size();
    manager->startScan(model);
    ASSERT_TRUE(runUntil([&] { return screen->success || screen->failure; }, 300));
    ASSERT_FALSE(screen->failure) << *screen->failure;
    auto scanData = screen->success->get("scanData").objectAs<ScanData>();
    ASSERT_TRUE(scanData);
    Dictionary record = *screen->success;
    record.set("deviceLocalName", scanData->localName);
    record.set("uuid", scanData->bdAdress);
    ConnectedDevice paired;
    paired.update(record);
    paired.setDeviceLocalName(ConnectedDevice::lowercasedLocalName(scanData->localName));
    paired.setUserNumberInDevice(1);
    paired.setAutoSync(1);
    paired.setIsActive(1);
    paired.setApp("TDM");
    paired.setName("Scale 530");
    storeRecord(paired);
    manager->resumeConnection(1, scanData);
    ASSERT_TRUE(runUntil(
        [&] {
          const auto lines = log_->lines();
          for (size_t i = before; i < lines.size(); ++i)
            if (lines[i].find("Connectivity: Received onSetDeviceSetting Callback") !=
                std::string::npos)
              return true;
          return false;
        },
        300));
    runUntil([] { return false; }, 30);
  }

  // User 1 steps on the scale: one unsent reading of 72 kg, announced in the advertisement.
  void weigh72() {
    sim::ScaleReading reading;
    reading.time = sim::Clock{2023, 11, 14, 21, 50, 0};
    reading.weightSteps = 1440;  // 0.05 kg steps
    image_.users[0].readings = {reading};
    image_.users[0].unsent = 1;
    image_.users[0].sequence = 1;
    const auto built = sim::buildScale(image_);
    for (const auto& [offset, bytes] :
         scale_->commands->placements(built.settingIndex, built.records))
      scale_->device->writeMemory(offset, bytes);
    scale_->advertiser.setFlags({});
    scale_->advertiser.setLatestSequenceNumber(1, 1);
    scale_->advertiser.apply(*scale_->device);
  }

  std::optional<ConnectedDevice> storedScale() {
    auto database = platform::db::Database::open();
    if (!database)
      return std::nullopt;
    auto stored = ConnectedDevice::device(
        ConnectedDevice::lowercasedLocalName(scale_->advertiser.localName()), true, **database);
    if (!stored)
      return std::nullopt;
    return ConnectedDevice(stored->detachedCopy());
  }

  static std::shared_ptr<WeightFilteringViewController> topStep() {
    return std::dynamic_pointer_cast<WeightFilteringViewController>(appTopScreen());
  }
  void tap(platform::ui::Button& button) {
    ASSERT_FALSE(button.isHidden());
    button.tapped();
    app().settle();
  }

  // The set-up of a first pairing opened on the app's navigation with the stored scale, moved on
  // to its transfer step and started measuring there.
  std::shared_ptr<WeightFilteringViewController> startMeasuring() {
    auto scale = storedScale();
    EXPECT_TRUE(scale);
    auto intro =
        platform::ui::Storyboard::named("Weight")->instantiate<WeightFilteringViewController>(
            "WeightFilteringViewController");
    auto navigation = appNavigation();
    EXPECT_TRUE(intro && navigation);
    if (!scale || !intro || !navigation)
      return nullptr;
    intro->filteringFlow = vantaline::FilteringFlow::onboardingFlow;
    intro->viewType = vantaline::PairingViewType::add;
    intro->viewModel->connectedDevice = *scale;
    navigation->pushViewController(intro, false);
    app().settle();
    tap(*intro->nextStepButton);
    auto transfer = topStep();
    EXPECT_TRUE(transfer && transfer != intro);
    if (!transfer || transfer == intro)
      return nullptr;
    tap(*transfer->nextStepButton);
    EXPECT_TRUE(transfer->isMeasuring()) << "Bluetooth is on and no transfer runs";
    return transfer;
  }

  // The measuring step shows the 72 kg the scale sent, recorded as that scale's reading.
  void expectMeasured72(WeightFilteringViewController& transfer) {
    EXPECT_EQ(transfer.messageLabel->text(),
              vantaline::localized("weight_filtering_your_weight_label"));
    EXPECT_NE(transfer.measurementLabel->attributedText().string().find("72.0"), std::string::npos)
        << transfer.measurementLabel->attributedText().string();
    ASSERT_TRUE(transfer.viewModel->measuredWeight);
    EXPECT_DOUBLE_EQ(transfer.viewModel->measuredWeight->measurement(), 72.0);
    EXPECT_EQ(transfer.viewModel->measuredWeight->deviceLocalName(),
              ConnectedDevice::lowercasedLocalName(scale_->advertiser.localName()));
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  sim::Scale image_;
  std::optional<SimulatedLinkDevice> scale_;
};

TEST_F(WeightFilteringRadioRoadTest, TheMeasuringStepTransfersFromThePairedScaleToTheRange) {
  addScale();
  launchSignedIn();
  pair();
  weigh72();
  auto transfer = startMeasuring();
  ASSERT_TRUE(transfer && transfer->isMeasuring());
  ASSERT_TRUE(runUntil([&] { return !transfer->isMeasuring(); }, 600));
  expectMeasured72(*transfer);

  tap(*transfer->nextStepButton);
  auto range = topStep();
  ASSERT_TRUE(range && range != transfer);
  const std::string five = "5 " + vantaline::localized("def_kg");
  EXPECT_NE(range->messageLabel->text().find(five), std::string::npos);
  EXPECT_NE(range->instructionLabel->text().find("72.0 " + vantaline::localized("def_kg")),
            std::string::npos);
  range->view()->layoutIfNeeded();
  // The step as WeightDashboard-filtering-range-step shows it, from the same 72 kg.
  EXPECT_TRUE(platform::ui::snapshotImage(*range->view()));
}

// The scale refuses the connects: the step shows the transfer error with try again, and trying
// again once it accepts measures the 72 kg.
TEST_F(WeightFilteringRadioRoadTest, ARefusedConnectShowsTheErrorAndTryAgainMeasures) {
  addScale();
  launchSignedIn();
  pair();
  weigh72();
  scale_->device->failConnects(100);
  auto transfer = startMeasuring();
  ASSERT_TRUE(transfer && transfer->isMeasuring());
  ASSERT_TRUE(runUntil([&] { return !transfer->isMeasuring(); }, 900));
  EXPECT_EQ(transfer->messageLabel->text(),
            vantaline::localized("weight_filtering_transfer_error_message"));
  EXPECT_FALSE(transfer->viewModel->measuredWeight);
  ASSERT_FALSE(transfer->nextStepButton->isHidden());
  EXPECT_NE(transfer->nextStepButton->currentTitle().find(vantaline::localized("def_try_again")),
            std::string::npos);

  scale_->device->failConnects(0);
  tap(*transfer->nextStepButton);
  ASSERT_TRUE(transfer->isMeasuring());
  ASSERT_TRUE(runUntil([&] { return !transfer->isMeasuring(); }, 600));
  expectMeasured72(*transfer);
}

// The scale is out of reach: the transfer's scan ends without finding it, and the step leaves
// measuring for the transfer error with try again.
TEST_F(WeightFilteringRadioRoadTest, AScaleOutOfReachEndsMeasuringWithTheTransferError) {
  addScale();
  launchSignedIn();
  pair();
  weigh72();
  scale_->device->stopAdvertising();
  auto transfer = startMeasuring();
  ASSERT_TRUE(transfer && transfer->isMeasuring());
  ASSERT_TRUE(runUntil([&] { return !transfer->isMeasuring(); }, 600))
      << "the scan ended without the scale but the step still measures";
  EXPECT_EQ(transfer->messageLabel->text(),
            vantaline::localized("weight_filtering_transfer_error_message"));
  EXPECT_FALSE(transfer->viewModel->measuredWeight);
  EXPECT_FALSE(ConnectivityManager::shared().isSyncingStatus());
  ASSERT_FALSE(transfer->nextStepButton->isHidden());
  EXPECT_NE(transfer->nextStepButton->currentTitle().find(vantaline::localized("def_try_again")),
            std::string::npos);

  // Back in reach, trying again measures.
  scale_->device->startAdvertising();
  tap(*transfer->nextStepButton);
  ASSERT_TRUE(transfer->isMeasuring());
  ASSERT_TRUE(runUntil([&] { return !transfer->isMeasuring(); }, 600));
  expectMeasured72(*transfer);
}

}  // namespace
}  // namespace apptest::weightfilteringradioroadtest
