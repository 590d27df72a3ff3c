// The personal-details screen and its cells as the app starts them (launchApplication(), a signed-in
// user, the app's database, the virtual clock): typing and picking heights, strides and weights,
// unit switches with their range messages, the stride worked out from the height, the age group
// and birth date, the routine answers, the save in the profile with its rule sets, the first-use
// set-up and the telehealth flow. No app service is installed by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "account/PersonalDetailsViewController.h"
#include "account/PersonalRoutinesTableViewCell.h"
#include "account/PersonalSettingsFieldsTableViewCell.h"
#include "analytics/AnalyticsClient.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "screen/BaseNavigationController.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DefaultTextField.h"
#include "ui/ErrorView.h"
#include "ui/HeaderViews.h"

namespace apptest::personaldetailsscreentest {
namespace {

using platform::ui::TextField;
using vantaline::InfoViewType;
using vantaline::PersonalDetailsViewController;
using vantaline::PersonalSettingsFieldsTableViewCell;
using vantaline::UserProfile;

constexpr const char* kEmail = "details.screen@example.com";

class PersonalDetailsScreenTest : public AnalyticsAppTest {
 protected:
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    AnalyticsAppTest::TearDown();
  }

  // A signed-in user of the country with the profile `tweak` gives, and the app started.
  void start(const std::function<void(UserProfile&)>& tweak = nullptr,
             const std::string& country = "US") {
    selectCountry(country);
    auto profile = [&](UserProfile& p) {
      p.setCountry(country);
      p.setHeightUnit("cms");
      p.setStrideUnit("cms");
      p.setWeightUnit("kg");
      p.setStrideAuto(true);
      if (tweak)
        tweak(p);
    };
    signIn(kEmail, "0a1b-2c3d-4e5f", profile);
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    signIn(kEmail, "0a1b-2c3d-4e5f", profile);
    vantaline::launchApplication();
    settleRunLoop(app());
  }

  std::shared_ptr<PersonalDetailsViewController> open(InfoViewType type) {
    auto screen = platform::ui::Storyboard::named("Profile")->instantiate<PersonalDetailsViewController>(
        "PersonalDetailsViewController");
    EXPECT_TRUE(screen);
    screen->viewType = type;
    app().show(vantaline::BaseNavigationController::make(screen));
    app().settle();
    return screen;
  }

  std::shared_ptr<PersonalSettingsFieldsTableViewCell> cellOf(
      const std::shared_ptr<PersonalDetailsViewController>& screen) {
    auto cell = screen->detailsCell();
    EXPECT_TRUE(cell);
    return cell;
  }

  // Types each character into the field, as a keyboard does; answers the characters taken.
  std::string typeEach(const std::shared_ptr<TextField>& field, const std::string& text) {
    if (!field->isFirstResponder())
      EXPECT_TRUE(app().tap(field)) << "the field did not take the tap";
    std::string taken;
    for (char c : text)
      if (field->replaceCharacters({field->text().size(), 0}, std::string(1, c)))
        taken += c;
    app().settle();
    return taken;
  }

  static void drawGallery(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("PersonalDetails-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }
};

TEST_F(PersonalDetailsScreenTest, TypedCentimetresFollowTheNumberRuleAndDriveTheStride) {
  start();
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  auto& model = *screen->personalDetails;
  ASSERT_FALSE(cell->heightSecondaryStackView->isHidden()) << "the profile keeps centimetres";

  EXPECT_EQ(typeEach(cell->heightCmsTextField, "170.555"), "170.55");
  EXPECT_EQ(cell->heightCmsTextField->text(), "170.55");
  EXPECT_DOUBLE_EQ(model.heightValue, 170.55) << "a refused keystroke leaves the model alone";
  cell->heightCmsTextField->setText("");
  model.heightValue = 0;
  typeEach(cell->heightCmsTextField, "180");
  EXPECT_DOUBLE_EQ(model.heightValue, 180);
  EXPECT_EQ(cell->strideCmsTextField->text(), "81");
  EXPECT_DOUBLE_EQ(model.strideValue, 81);
  EXPECT_TRUE(model.isAutocalculate);

  typeEach(cell->strideCmsTextField, "5");
  EXPECT_FALSE(model.isAutocalculate) << "typing a stride unticks the auto-calculation";
  EXPECT_FALSE(cell->autoCalculateCheckBox->checked());
  EXPECT_DOUBLE_EQ(model.strideValue, 815);
}

}  // namespace
}  // namespace apptest::personaldetailsscreentest
