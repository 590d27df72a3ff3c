// Single operations of other subsystems' screens, views and records: opening the remote patient
// monitoring device list, the ECG history's device-model icon rule, the linked-apps table heights
// and the tutorial cell's icon corners.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/telehealth/HalvernDevicesListViewController.h"
#include "ecg/HistoryEKGViewModel.h"
#include "health/LinkedAppsViewController.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "settings/TutorialItemCollectionViewCell.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "tests/BloodPressureTestSupport.h"

namespace apptest::ownersscreenoperationstest {
namespace {

using vantaline::HalvernDevicesListViewController;
using vantaline::PairingFromView;
using vantaline::PairingViewType;

TEST(OwnersScreenOperationsTest,
     TheDeviceListIsPresentedForTheFirstEditedDeviceAndPushedOtherwise) {
  struct Row {
    const char* name;
    PairingViewType type;
    int index;
    bool listOnStack;
    bool presented;
    PairingFromView expectedFrom;
  };
  const std::vector<Row> rows = {
      {"edit first", PairingViewType::halvernEdit, 0, false, true, PairingFromView::Profile},
      {"edit second", PairingViewType::halvernEdit, 1, false, false, PairingFromView::Profile},
      {"edit with list", PairingViewType::halvernEdit, 0, true, false, PairingFromView::Profile},
      {"add first", PairingViewType::halvernAdd, 0, false, false, PairingFromView::SignIn},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    platform::ui::AppHarness app;
    vantaline::registerApplicationClassesAndRecords();
    auto screen = std::make_shared<vantaline::BaseViewController>();
    auto navigation = vantaline::BaseNavigationController::make(screen);
    if (row.listOnStack)
      navigation->pushViewController(std::make_shared<HalvernDevicesListViewController>(), false);
    app.show(navigation);
    const size_t depth = navigation->viewControllers().size();
    screen->showHalvernDevicesList(PairingFromView::SignIn, row.type, row.index);
    app.settle();
    std::shared_ptr<HalvernDevicesListViewController> list;
    if (row.presented) {
      auto wrapper =
          std::dynamic_pointer_cast<vantaline::BaseNavigationController>(app.presented());
      ASSERT_TRUE(wrapper);
      EXPECT_EQ(wrapper->modalPresentationStyle, platform::ui::ModalPresentationStyle::fullScreen);
      list = std::dynamic_pointer_cast<HalvernDevicesListViewController>(
          wrapper->viewControllers().front());
      EXPECT_EQ(navigation->viewControllers().size(), depth);
    } else {
      EXPECT_EQ(app.presented(), nullptr);
      ASSERT_EQ(navigation->viewControllers().size(), depth + 1);
      list = std::dynamic_pointer_cast<HalvernDevicesListViewController>(
          navigation->viewControllers().back());
    }
    ASSERT_TRUE(list);
    EXPECT_EQ(list->viewType, row.expectedFrom);
    EXPECT_EQ(list->pairingType, row.type);
    EXPECT_EQ(list->rpmDeviceIndexToPair, row.index);
    platform::testing::resetAll();
  }

  platform::ui::AppHarness app;
  vantaline::registerApplicationClassesAndRecords();
  auto alone = std::make_shared<vantaline::BaseViewController>();
  app.show(alone);
  alone->showHalvernDevicesList(PairingFromView::SignIn, PairingViewType::halvernEdit, 0);
  app.settle();
  EXPECT_EQ(app.presented(), nullptr);
}

class HistoryEKGIconTest : public BloodPressureTest {
 protected:
  void storeCombined(int64_t start, const std::string& localName, int64_t errorCode = 0) {
    auto r = reading(start);
    r.setDeviceLocalName(localName);
    r.setDeviceModel("RQ-4410T_E3");
    r.setErrorCode(errorCode);
    storeReading(r);
  }
};

TEST_F(HistoryEKGIconTest, TheIconShowsWhenTheCombinedReadingsNameMoreThanOneDevice) {
  vantaline::HistoryEKGViewModel ecgList;
  ecgList.viewType = vantaline::EKGViewType::ekg;
  EXPECT_TRUE(ecgList.showsDeviceModelIcon());
  vantaline::HistoryEKGViewModel combined;
  combined.viewType = vantaline::EKGViewType::bpAndEKG;
  EXPECT_TRUE(combined.showsDeviceModelIcon()) << "no blood-pressure reading at all";
  storeCombined(tokyoNov15(7), "monitor-00000151-a");
  storeCombined(tokyoNov15(8), "");
  storeCombined(tokyoNov15(9), "monitor-00000151-b", 2);  // an error reading does not count
  EXPECT_FALSE(combined.showsDeviceModelIcon());
  storeCombined(tokyoNov15(10), "monitor-00000251-c");
  EXPECT_TRUE(combined.showsDeviceModelIcon());
}

TEST(OwnersScreenOperationsTest, LinkedAppsFooterOnlyUnderTheLastSectionAndRoundedTutorialIcons) {
  std::vector<double> footers;
  for (size_t section = 0; section < 3; ++section) {
    footers.push_back(vantaline::LinkedAppsViewController::heightForFooterInSection(section, 3));
    EXPECT_EQ(vantaline::LinkedAppsViewController::heightForHeaderInSection(section), 24);
  }
  EXPECT_EQ(footers, (std::vector<double>{0, 0, 50}));

  platform::ui::AppHarness app;
  platform::ui::ClassRegistry::shared().registerClass<vantaline::TutorialItemCollectionViewCell>(
      "TutorialItemCollectionViewCell");
  auto nib = platform::ui::Storyboard::parse(
      R"({"scenes": {"TutorialItemCollectionViewCell": {"nib": true,
          "view": {"id": "root", "class": "TutorialItemCollectionViewCell",
                   "frame": [0, 0, 160, 120],
                   "subviews": [{"id": "icon", "class": "ImageView", "frame": [8, 8, 40, 40]}]},
          "outlets": {"iconImageView": "icon"}}}})",
      "TutorialItemCollectionViewCell");
  ASSERT_TRUE(nib) << nib.error();
  auto cell = std::dynamic_pointer_cast<vantaline::TutorialItemCollectionViewCell>(
      (*nib)->instantiateNib("TutorialItemCollectionViewCell", nullptr));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(cell->iconImageView);
  EXPECT_EQ(cell->iconImageView->layer()->cornerRadius, 4);
}

}  // namespace
}  // namespace apptest::ownersscreenoperationstest
