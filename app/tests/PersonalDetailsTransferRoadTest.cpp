// The save of the personal details reaching the registered devices, through the whole app as
// `vantaline` starts it: the composition root, the web-service stand-in on loopback, the virtual
// clock and the simulated radio with the sample scale (a link device with the VSC-400 memory
// image) and a watch-type monitor (a link device with the KV-592 memory image), each paired for
// user 1 as the pairing screens pair them. No app service is installed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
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
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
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
#include "tests/PairingRoadSupport.h"
#include "ui/CustomSegmentedControl.h"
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
constexpr uint16_t kWatchModel = 0x0250;  // group 0, included 592
const platform::Data kWatchSerialPrefix{0x4b, 0x56, 0x35, 0x39, 0x32, 0x00, 0x00,
                                        0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};

// The values user 1 of the scale holds, read back from the device's setting index.
struct ScaleUser {
  int heightTenths = 0;
  int weightSteps = 0;  // 0.05 kg
  int gender = 0;
};

// The values the watch holds for its user, read back from its setting index.
struct WatchUser {
  int heightTenths = 0;
  int weightTenths = 0;
  int strideTenths = 0;
  int gender = 0;
  std::string dateOfBirth;  // yyyymmdd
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
    platform::TimeZone::setDefault(std::nullopt);
  }
  platform::ui::AppHarness& app() { return *harness_; }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }

  void launchSignedIn(const std::string& dateOfBirth = "19800502") {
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
    profile.setDateOfBirth(dateOfBirth);
    profile.setGender("male");
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }

  // Puts a link device with the layout, product index and memory image on the radio.
  SimulatedLinkDevice addDevice(
      const std::string& name,
      uint16_t category,
      uint16_t model,
      const std::string& suffix,
      const sim::ProprietaryCommands::Layout& layout,
      const platform::Data& serialPrefix,
      const std::function<sim::MemoryImage(const platform::Data&)>& build) {
    return addLinkDevice(*radio_, name, category, model, suffix, layout, serialPrefix, build);
  }

  void addScale() {
    scale_ = addDevice("Scale", 1, kScaleModel, "B2", sim::ProprietaryCommands::scaleLayout(),
                       kScaleSerialPrefix, [](const platform::Data& productIndex) {
                         sim::Scale image;
                         image.productIndex = productIndex;
                         image.clock = sim::Clock{2026, 12, 10, 12, 0, 0};
                         return sim::buildScale(image);
                       });
  }

  // The watch holds other values for its user than the profile: the pairing writes them.
  void addWatch() {
    watch_ =
        addDevice("Watch", 0, kWatchModel, "W2", sim::ProprietaryCommands::watchMonitorLayout(),
                  kWatchSerialPrefix, [](const platform::Data& productIndex) {
                    sim::Watch image;
                    image.productIndex = productIndex;
                    image.clock = sim::Clock{2026, 12, 10, 12, 0, 0};
                    image.user = sim::WatchUser{{1990, 1, 1}, 0, 1600, 600, 700};
                    return sim::buildWatch(image);
                  });
  }

  // Pairs the device for user 1 as the pairing screens do and stores its record.
  void pair(SimulatedLinkDevice& device, const std::string& name) {
    pairForUserOne(device, name, *log_, [this](const std::function<bool()>& done, int seconds) {
      return runUntil(done, seconds);
    });
  }

  ScaleUser scaleUser1() const {
    const platform::Data index = settingIndexOf(*scale_);
    return {index[36] | (index[37] << 8), index[44] | (index[45] << 8), index[52] & 1};
  }

  WatchUser watchUser() const {
    const platform::Data index = settingIndexOf(*watch_);
    using at = sim::WatchUserOffsets;
    auto word = [&](size_t offset) { return (index[offset] << 8) | index[offset + 1]; };
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", word(at::dateOfBirth),
                  index[at::dateOfBirth + 2], index[at::dateOfBirth + 3]);
    return {word(at::height), word(at::weight), word(at::stride), index[at::gender] & 1, date};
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
  std::optional<SimulatedLinkDevice> scale_;
  std::optional<SimulatedLinkDevice> watch_;
};

TEST_F(PersonalDetailsTransferRoadTest, ASaveWritesTheDetailsToTheScaleThenToTheWatch) {
  addScale();
  addWatch();
  launchSignedIn();
  pair(*scale_, "Sample scale");
  ASSERT_EQ(scaleUser1().heightTenths, 1800) << "the pairing wrote the stored height";
  pair(*watch_, "Sample watch");
  const WatchUser paired = watchUser();
  ASSERT_EQ(paired.heightTenths, 1800) << "the pairing wrote the stored height";
  EXPECT_EQ(paired.strideTenths, 810);
  EXPECT_EQ(paired.dateOfBirth, "19800502");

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
  EXPECT_EQ(stored->stride(), "79.0") << "the stride follows the height with auto on";

  ASSERT_TRUE(runUntil(
      [&] {
        return lineOf("Start Transfer Connection Success for device Sample watch", before)
            .has_value();
      },
      600))
      << "the watch's transfer never ended";
  const ScaleUser scale = scaleUser1();
  EXPECT_EQ(scale.heightTenths, 1750);
  EXPECT_EQ(scale.weightSteps, 1600) << "80.0 kg in 0.05 kg steps";
  EXPECT_EQ(scale.gender, 1);
  const WatchUser watch = watchUser();
  EXPECT_EQ(watch.heightTenths, 1750);
  EXPECT_EQ(watch.weightTenths, 800);
  EXPECT_EQ(watch.strideTenths, 790);
  EXPECT_EQ(watch.gender, 1);
  EXPECT_EQ(watch.dateOfBirth, "19800502");

  // Each session ended with its settings written before the next one started: scale, then watch.
  const auto scaleStart = lineOf("Start Transfer for Sample scale", before);
  ASSERT_TRUE(scaleStart);
  const auto scaleWritten =
      lineOf("Connectivity: Received onSetDeviceSetting Callback", *scaleStart);
  ASSERT_TRUE(scaleWritten);
  const auto scaleEnded =
      lineOf("Start Transfer Connection Success for device Sample scale", *scaleWritten);
  ASSERT_TRUE(scaleEnded);
  const auto watchStart = lineOf("Start Transfer for Sample watch", before);
  ASSERT_TRUE(watchStart);
  EXPECT_GT(*watchStart, *scaleEnded);
  const auto watchWritten =
      lineOf("Connectivity: Received onSetDeviceSetting Callback", *watchStart);
  ASSERT_TRUE(watchWritten);
  EXPECT_LT(*watchWritten,
            *lineOf("Start Transfer Connection Success for device Sample watch", *watchStart));

  // Once the queue is done, the watch letting its link go starts no further session on the
  // shared instance: that is left to the watch's automatic transfer.
  runUntil([] { return false; }, 150);
  const auto lines = log_->lines();
  EXPECT_EQ(std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(*watchStart), lines.end(),
                          [](const std::string& line) {
                            return line.find("Connect with Device for Transfer") !=
                                   std::string::npos;
                          }),
            1);
}

// A user of a zone that moves its clocks forward at midnight, born on such a day: the day has no
// midnight there, yet it is the user's birthday, and the pairing writes it to the watch with the
// rest of the details.
TEST_F(PersonalDetailsTransferRoadTest, ABirthdayWhoseMidnightTheClocksSkippedReachesTheWatch) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/Sao_Paulo"));
  addWatch();
  launchSignedIn("19901021");
  const size_t before = log_->lines().size();
  pair(*watch_, "Sample watch");
  EXPECT_FALSE(lineOf("set Value error", before));
  const WatchUser watch = watchUser();
  EXPECT_EQ(watch.dateOfBirth, "19901021");
  EXPECT_EQ(watch.heightTenths, 1800);
  EXPECT_EQ(watch.weightTenths, 800);
  EXPECT_EQ(watch.gender, 1);
}

// A New York user flies to Tokyo and changes her height there: the stored profile now carries
// Tokyo's offset and the time of the save, as a profile stored on the phone always does.
TEST_F(PersonalDetailsTransferRoadTest, ASaveAfterAFlightStampsTheProfileWithTheNewZoneAndTime) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  launchSignedIn();
  auto before = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(before);
  const std::string westOffset = before->userTimeZone();
  ASSERT_TRUE(westOffset == "-18000" || westOffset == "-14400") << westOffset;
  runUntil([] { return false; }, 3600);
  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));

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
  const int64_t savedAt =
      static_cast<int64_t>(std::llround(platform::Clock::now().timeIntervalSince1970 * 1000));
  screen->saveDetails();

  auto stored = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->height(), "175.0");
  EXPECT_EQ(stored->userTimeZone(), "32400") << "Tokyo is nine hours east of GMT";
  EXPECT_GE(stored->updatedTimestamp(), savedAt);
  EXPECT_GT(stored->updatedTimestamp(), before->updatedTimestamp() + 3'000'000)
      << "the save an hour later is stamped with its own time";
  EXPECT_FALSE(stored->isSynced());
}

// The profile holds height and stride in centimetres and the weight in kilograms whatever units
// it shows them in; a save in feet and inches or in pounds reaches the scale as the same length
// and weight, and the rest of the settings with them.
struct OtherUnitsCase {
  const char* name;
  void (*edit)(platform::ui::AppHarness&, vantaline::PersonalSettingsFieldsTableViewCell&);
  const char* heightUnit;
  const char* weightUnit;
  int heightTenths;
};
void PrintTo(const OtherUnitsCase& c, std::ostream* os) {
  *os << c.name;
}

class PersonalDetailsOtherUnitsRoadTest : public PersonalDetailsTransferRoadTest,
                                          public ::testing::WithParamInterface<OtherUnitsCase> {};

TEST_P(PersonalDetailsOtherUnitsRoadTest, ASaveReachesTheScaleAsTheSameValues) {
  const OtherUnitsCase& c = GetParam();
  addScale();
  launchSignedIn();
  pair(*scale_, "Sample scale");
  ASSERT_EQ(scaleUser1().heightTenths, 1800) << "the pairing wrote the stored height";

  auto screen = openProfileDetails();
  ASSERT_TRUE(screen);
  auto cell = screen->detailsCell();
  ASSERT_TRUE(cell);
  c.edit(app(), *cell);
  app().settle();
  const size_t before = log_->lines().size();
  screen->saveDetails();
  auto stored = vantaline::UserProfile::fetch(kEmail);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->heightUnit(), c.heightUnit);
  EXPECT_EQ(stored->weightUnit(), c.weightUnit);
  ASSERT_DOUBLE_EQ(std::stod(stored->height()) * 10, c.heightTenths);

  ASSERT_TRUE(runUntil(
      [&] {
        return lineOf("Start Transfer Connection Success for device Sample scale", before) ||
               lineOf("Start Transfer connectWithDeviceZKM error for device Sample scale", before);
      },
      600))
      << "the scale's transfer never ended";
  EXPECT_FALSE(lineOf("convert Unit error", before));
  EXPECT_FALSE(lineOf("Received onSetDeviceSetting Callback with Error", before));
  const ScaleUser scale = scaleUser1();
  EXPECT_EQ(scale.heightTenths, c.heightTenths);
  EXPECT_EQ(scale.weightSteps, static_cast<int>(std::floor(std::stod(stored->weight()) * 10)) * 2)
      << "the stored " << stored->weight() << " kg in 0.05 kg steps";
  EXPECT_EQ(scale.gender, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Units,
    PersonalDetailsOtherUnitsRoadTest,
    ::testing::Values(
        OtherUnitsCase{"HeightInFeetAndInches",
                       [](platform::ui::AppHarness& app,
                          vantaline::PersonalSettingsFieldsTableViewCell& cell) {
                         ASSERT_TRUE(app.tap(cell.heightSegmentedControl->buttons[0]));  // feet
                         ASSERT_TRUE(app.tap(cell.heightFeetTextField));
                         ASSERT_TRUE(app.pickRow(cell.heightPickerView, 2, 0));  // 5 ft
                         ASSERT_TRUE(app.pickRow(cell.heightPickerView, 9, 1));  // 9 in
                       },
                       "feet", "kg", 1755},
        OtherUnitsCase{"WeightInPounds",
                       [](platform::ui::AppHarness& app,
                          vantaline::PersonalSettingsFieldsTableViewCell& cell) {
                         ASSERT_TRUE(app.tap(cell.weightSegmentedControl->buttons[0]));  // pounds
                       },
                       "cms", "lbs", 1800}),
    [](const ::testing::TestParamInfo<OtherUnitsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace apptest::personaldetailstransferroadtest
