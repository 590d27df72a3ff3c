// The ECG recorder selection screen in the launched app: the region's recorders (with the
// combined monitor's catalogue picture), Proceed dead until a row is chosen and harmless with a
// stale index, a stand-alone recorder's introduction, the paired combined monitor's introduction
// flagged paired, the telehealth alert after two selection events, the pairing introduction of
// the monitor's catalogue model by region, and the buy link online and offline. Drawn to
// build/app/gallery/EKGReadingScreen.png.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "ecg/dashboard/EKGReadingViewController.h"
#include "ecg/dashboard/PulsorMobileViewController.h"
#include "ecg/recording/EKGVelmoDuetraIntroViewController.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "tests/AppTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"

namespace apptest::ekgreadingscreentest {
namespace {

using vantaline::EKGReadingViewController;

class EKGReadingScreenTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    optIn();
    vantaline::WQAnalytics::shared().configure();
    vantaline::WQAnalytics::shared().applyOptInState();
  }
  std::shared_ptr<EKGReadingViewController> open() {
    auto screen = std::dynamic_pointer_cast<EKGReadingViewController>(
        platform::ui::Storyboard::named("EKGRecording")
            ->instantiateViewController("EKGReadingViewController"));
    EXPECT_TRUE(screen);
    navigation_ = vantaline::BaseNavigationController::make(screen);
    app().show(navigation_);
    app().settle();
    seen_ = events().size();
    return screen;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    const auto all = events();
    for (size_t i = seen_; i < all.size(); ++i)
      out.push_back(all[i].name);
    return out;
  }
  int indexOf(EKGReadingViewController& screen, bool combined) {
    const auto& list = *screen.viewModel.ekgDeviceConfigList;
    for (size_t i = 0; i < list.size(); ++i)
      if ((list[i].category == 0) == combined)
        return static_cast<int>(i);
    return -1;
  }
  void select(EKGReadingViewController& screen, int row) {
    screen.didSelectRowAt(*screen.ekgDeviceListTableView, platform::ui::IndexPath{0, row});
    app().settle();
  }

  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
  size_t seen_ = 0;
};

TEST_F(EKGReadingScreenTest, ProceedIsDeadUntilARowIsChosenAndIgnoresAStaleIndex) {
  auto screen = open();
  ASSERT_TRUE(screen->viewModel.ekgDeviceConfigList);
  EXPECT_EQ(screen->ekgDeviceListTableView->numberOfRowsInSection(0),
            static_cast<int>(screen->viewModel.ekgDeviceConfigList->size()));
  EXPECT_FALSE(screen->proceedButton->isUserInteractionEnabled());
  screen->proceedActionButton();
  EXPECT_EQ(names(), (std::vector<std::string>{"EKG_DEVICE_PROCEED_SELECT_ACTION"}));
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);

  const int combined = indexOf(*screen, true);
  ASSERT_GE(combined, 0);
  select(*screen, combined);
  EXPECT_TRUE(screen->proceedButton->isUserInteractionEnabled());
  EXPECT_DOUBLE_EQ(screen->proceedButton->alpha(), 1);
  // Proceed keeps a margin above the screen's bottom edge; the link and the list stand above it.
  {
    const auto& proceed = *screen->proceedButton;
    const auto inWindow = proceed.convertRectTo(proceed.bounds(), nullptr);
    const double bottom = app().window()->bounds().maxY();
    EXPECT_GE(bottom - inWindow.maxY(), 16) << "Proceed at " << inWindow.maxY();
    EXPECT_LE(bottom - inWindow.maxY(), 40);
    EXPECT_LE(screen->buyEKGDeviceButton->frame().maxY(), proceed.frame().minY());
    EXPECT_LE(screen->ekgDeviceListTableView->frame().maxY(),
              screen->doNotHaveDeviceLabel->frame().minY());
  }
  auto dir = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::ui::snapshot(dir / "EKGReadingScreen.png"));

  // A list that became shorter than the chosen row: nothing happens.
  screen->viewModel.ekgDeviceConfigList->clear();
  screen->proceedActionButton();
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(EKGReadingScreenTest, PairedCombinedMonitorOpensItsIntroductionFlaggedPaired) {
  pair(kPairedDuetra337);
  auto screen = open();
  select(*screen, indexOf(*screen, true));
  screen->proceedActionButton();
  app().settle();
  auto intro = std::dynamic_pointer_cast<vantaline::EKGVelmoDuetraIntroViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(intro);
  EXPECT_TRUE(intro->isDevicePairedInRecordingFlow);
  EXPECT_TRUE(intro->selectDeviceElement.identifier == "RQ-4410T-Z" ||
              intro->selectDeviceElement.secondaryIdentifier == "RQ-4410T_E3");
}

TEST_F(EKGReadingScreenTest, TelehealthDeviceGivesTwoSelectEventsThenTheAlert) {
  vantaline::ConnectedDevice device;
  device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(kPairedOximeter));
  device.setUuid("UUID-tele");
  device.setApp("TDM");
  device.setIsActive(1);
  device.setIsTeleHealth(true);
  store(device);
  auto screen = open();
  select(*screen, indexOf(*screen, true));
  screen->proceedActionButton();
  app().settle();
  EXPECT_EQ(names(),
            (std::vector<std::string>{"EKG_DEVICE_PROCEED_SELECT_ACTION",
                                      "EKG_DEVICE_SELECT_ACTION", "EKG_DEVICE_SELECT_ACTION"}));
  EXPECT_EQ(alertMessage(), std::optional<std::string>(vantaline::localized(
                                "def_remove_paired_telehealth_pairing_message")));
}

TEST_F(EKGReadingScreenTest, TheRegionListsItsRecordersWithTheCombinedMonitorsCataloguePicture) {
  auto screen = open();
  ASSERT_TRUE(screen->viewModel.ekgDeviceConfigList);
  std::vector<std::string> types;
  for (const auto& model : *screen->viewModel.ekgDeviceConfigList)
    types.push_back(model.deviceType);
  EXPECT_EQ(types, (std::vector<std::string>{"KVQDeviceTypeMobile", "KVQDeviceTypeQuillon",
                                             "KVQDeviceTypeTessaroOne"}));
  EXPECT_EQ(screen->ekgDeviceListTableView->numberOfRowsInSection(0), 3);
  auto row = std::dynamic_pointer_cast<vantaline::EKGDeviceModelTableViewCell>(
      screen->ekgDeviceListTableView->cellForRow(platform::ui::IndexPath{0, 2}));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->ekgDeviceName->text(), vantaline::localized("ekg_device_model_tessaro_name"));
  auto picture = row->ekgDeviceImageView->image();
  auto catalogue = platform::ui::imageNamed("DT337Device");
  ASSERT_TRUE(picture);
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(picture->pngData().value(), catalogue->pngData().value());
  EXPECT_EQ(row->accessibilityLabel, vantaline::localized("ekg_device_model_tessaro_name") +
                                         vantaline::localized("def_button"));

  selectCountry("JP");
  vantaline::RegionSettingsManager::shared().loadRegionSettings("JP");
  auto japan = open();
  ASSERT_TRUE(japan->viewModel.ekgDeviceConfigList);
  EXPECT_TRUE(japan->viewModel.ekgDeviceConfigList->empty());
  EXPECT_EQ(japan->ekgDeviceListTableView->numberOfRowsInSection(0), 0);
  EXPECT_FALSE(japan->proceedButton->isUserInteractionEnabled());
}

TEST_F(EKGReadingScreenTest, TheQuestionStandsCentredOverItsBuyLink) {
  auto screen = open();
  auto inWindow = [](const platform::ui::View& view, const platform::ui::Rect& rect) {
    return view.convertRectTo(rect, nullptr);
  };
  const auto& question = *screen->doNotHaveDeviceLabel;
  const auto asked = question.textRangeRects(0, question.text().size());
  const auto& title = *screen->buyEKGDeviceButton->titleLabel();
  // The link's words, without the spaces its title ends with.
  const auto link = title.textRangeRects(0, vantaline::localized("buy_ekg_device_link").size());
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(link.size(), 1u);
  EXPECT_NEAR(inWindow(question, asked[0]).midX(), inWindow(title, link[0]).midX(), 1)
      << "the question reads as the heading of the link under it";
  EXPECT_LT(inWindow(question, asked[0]).maxY(), inWindow(title, link[0]).minY());
  // The spaces the titles end with take no room: the words stand in the middle of the screen, as
  // the question does, and Proceed in the middle of its button.
  const double middle = screen->view()->convertRectTo(screen->view()->bounds(), nullptr).midX();
  EXPECT_NEAR(inWindow(title, link[0]).midX(), middle, 1);
  const auto& proceed = *screen->proceedButton->titleLabel();
  const auto word = proceed.textRangeRects(0, vantaline::localized("def_proceed").size());
  ASSERT_EQ(word.size(), 1u);
  EXPECT_FALSE(proceed.textIsCut());
  EXPECT_FALSE(title.textIsCut());
  EXPECT_NEAR(inWindow(proceed, word[0]).midX(),
              inWindow(*screen->proceedButton, screen->proceedButton->bounds()).midX(), 1);
}

TEST_F(EKGReadingScreenTest, AStandAloneRecorderOpensItsIntroduction) {
  auto screen = open();
  const int row = indexOf(*screen, false);
  ASSERT_GE(row, 0);
  select(*screen, row);
  screen->proceedActionButton();
  app().settle();
  auto intro = std::dynamic_pointer_cast<vantaline::PulsorMobileViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->selectDeviceElement.deviceType,
            (*screen->viewModel.ekgDeviceConfigList)[row].deviceType);
  // The two selection events, then the introduction's own screen event.
  EXPECT_EQ(names(),
            (std::vector<std::string>{"EKG_DEVICE_PROCEED_SELECT_ACTION",
                                      "EKG_DEVICE_SELECT_ACTION", "EKG_DEVICE_INTRO_SCREEN"}));
  const auto properties = events()[seen_ + 1].properties;
  ASSERT_TRUE(properties.find("DeviceIdentifier"));
  EXPECT_EQ(properties.find("DeviceIdentifier")->stringValue(),
            (*screen->viewModel.ekgDeviceConfigList)[row].identifier);
}

struct PairingCase {
  const char* country;
  const char* identifier;  // of the catalogue model the pairing introduction gets
};

class EKGReadingPairingTest : public EKGReadingScreenTest,
                              public ::testing::WithParamInterface<PairingCase> {};

TEST_P(EKGReadingPairingTest, AnUnpairedCombinedMonitorOpensThePairingIntroductionOfItsModel) {
  selectCountry(GetParam().country);
  vantaline::RegionSettingsManager::shared().loadRegionSettings(GetParam().country);
  auto& devices = vantaline::ConnectedDeviceManager::shared();
  devices.setDeviceConfigList(devices.loadDeviceConfigList());
  // A monitor of the other region's included group does not count as paired.
  pair(std::string(GetParam().country) == "DE" ? kPairedDuetra337 : kPairedDuetra593);
  auto screen = open();
  select(*screen, indexOf(*screen, true));
  screen->proceedActionButton();
  app().settle();
  auto intro = std::dynamic_pointer_cast<vantaline::PairingIntroViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(intro);
  ASSERT_TRUE(intro->selectedDeviceModel);
  EXPECT_EQ(intro->selectedDeviceModel->identifier, GetParam().identifier);
  EXPECT_EQ(intro->viewType, vantaline::PairingViewType::ekgAdd);
}

INSTANTIATE_TEST_SUITE_P(Regions,
                         EKGReadingPairingTest,
                         ::testing::Values(PairingCase{"US", "RQ-4410T-Z"},
                                           PairingCase{"DE", "RQ-4410T_E3"}),
                         [](const ::testing::TestParamInfo<PairingCase>& info) {
                           return std::string(info.param.country);
                         });

TEST_F(EKGReadingScreenTest, TheBuyLinkOpensTheShopOnlineAndTellsOfflineThatThereIsNoConnection) {
  auto screen = open();
  auto& application = platform::ui::Application::shared();
  application.setOpenableSchemes({"https"});
  const size_t opened = application.openedURLs().size();
  setOnline(true);
  screen->buyEKGDeviceButton->tapped();
  app().settle();
  ASSERT_EQ(application.openedURLs().size(), opened + 1);
  const std::string& address = application.openedURLs().back();
  EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
  EXPECT_NE(address.find("/app-redirect/app_buy_device-ios-velmo"), std::string::npos) << address;

  setOnline(false);
  screen->buyEKGDeviceButton->tapped();
  app().settle();
  EXPECT_EQ(application.openedURLs().size(), opened + 1);
  EXPECT_EQ(alertMessage(),
            std::optional<std::string>(vantaline::localized("def_error_no_internet")));
  EXPECT_EQ(names(), (std::vector<std::string>{"EKG_DEVICE_SELECT_BUY_ACTION",
                                               "EKG_DEVICE_SELECT_BUY_ACTION"}));
}

}  // namespace
}  // namespace apptest::ekgreadingscreentest
