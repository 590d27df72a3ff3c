// The personal-details screen and its cells as the app starts them (launchApplication(), a
// signed-in user, the app's database, the virtual clock): typing and picking heights, strides and
// weights, unit switches with their range messages, the stride worked out from the height, the age
// group and birth date, the routine answers, the save in the profile with its rule sets, the
// first-use set-up and the telehealth flow. No app service is installed by the test.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "account/PersonalDetailsViewController.h"
#include "account/PersonalRoutinesTableViewCell.h"
#include "account/PersonalSettingsFieldsTableViewCell.h"
#include "analytics/AnalyticsClient.h"
#include "base/units/Util.h"
#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "data/Weight.h"
#include "devices/catalogue/OtherDevicesPairingInstructionViewController.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/CompositionRoot.h"
#include "sync/SynchronizationManager.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/SegmentOutlineSupport.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DefaultTextField.h"
#include "ui/ErrorView.h"
#include "ui/HeaderViews.h"
#include "ui/SmallControls.h"
#include "user/UserProfileManager.h"

namespace apptest::personaldetailsscreentest {
namespace {

using platform::ui::TextField;
using vantaline::InfoViewType;
using vantaline::PersonalDetailsViewController;
using vantaline::PersonalSettingsFieldsTableViewCell;
using vantaline::UserProfile;

constexpr const char* kEmail = "details.screen@example.com";

// Starts the app, opens the screen inside a navigation controller and reads back what was stored.
// A test calls start() or startAtStandIn() before open(), since the screen needs a signed-in user
// and an open database. The two differ in what an upload meets: after start() it finds no service,
// after startAtStandIn() it reaches one whose profile can be inspected.
class PersonalDetailsScreenTest : public AnalyticsAppTest {
 protected:
  // The Application object is shared and outlives a single test, so its delegate is dropped before
  // the base class takes down the rest.
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    AnalyticsAppTest::TearDown();
  }

  // A signed-in user of the country with the profile `tweak` gives, and the app started.
  void start(const std::function<void(UserProfile&)>& tweak = nullptr,
             const std::string& country = "US") {
    selectCountry(country);
    // The defaults are set first and `tweak` runs last, so a test can override any of them, for
    // example clear the units to get a first-use profile. Auto-calculated stride is on by default:
    // a test that types a height and expects the stride to stay must switch it off.
    auto profile = [&](UserProfile& p) {
      p.setCountry(country);
      p.setHeightUnit("cms");
      p.setStrideUnit("cms");
      p.setWeightUnit("kg");
      p.setStrideAuto(true);
      if (tweak)
        tweak(p);
    };
    // The same sign-in is made before and after the database is opened. The `tweak` callback may
    // therefore run more than once and should only set fixed values, not count or append.
    signIn(kEmail, "0a1b-2c3d-4e5f", profile);
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    signIn(kEmail, "0a1b-2c3d-4e5f", profile);
    vantaline::launchApplication();
    settleRunLoop(app());
  }

  std::shared_ptr<PersonalDetailsViewController> open(InfoViewType type) {
    auto screen =
        platform::ui::Storyboard::named("Profile")->instantiate<PersonalDetailsViewController>(
            "PersonalDetailsViewController");
    EXPECT_TRUE(screen);
    // The type is set before the push, so it is in place by the time the screen is shown and
    // builds its rows.
    screen->viewType = type;
    // On top of another screen, as its openers push it.
    auto navigation =
        vantaline::BaseNavigationController::make(std::make_shared<platform::ui::ViewController>());
    app().show(navigation);
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }

  std::shared_ptr<PersonalSettingsFieldsTableViewCell> cellOf(
      const std::shared_ptr<PersonalDetailsViewController>& screen) {
    // A gtest ASSERT cannot be used in a function that returns a value, so a missing cell is only
    // recorded here. The caller has to assert the result before it uses the cell.
    auto cell = screen->detailsCell();
    EXPECT_TRUE(cell);
    return cell;
  }

  // Types each character into the field, as a keyboard does; answers the characters taken.
  std::string typeEach(const std::shared_ptr<TextField>& field, const std::string& text) {
    // A field that already has the focus is not tapped again, so a second call goes on typing
    // where the first one stopped.
    if (!field->isFirstResponder()) {
      EXPECT_TRUE(app().tap(field)) << "the field did not take the tap";
    }
    std::string taken;
    // Each character goes in at the current end of the text, so existing text stays in front:
    // typing "5" into a field showing "81" gives "815". Callers that want a fresh value empty the
    // field first. A refused character is left out of the answer and the next one is still tried.
    // The loop works byte by byte and so suits plain ASCII text only.
    for (char c : text)
      if (field->replaceCharacters({field->text().size(), 0}, std::string(1, c)))
        taken += c;
    app().settle();
    return taken;
  }

  // A device of this app, active, registered under that local name.
  static void registerDevice(const std::string& localName) {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    device.setUuid("uuid-" + localName);
    device.setSerialId("serial-" + localName);
    device.setIsActive(1);
    device.setApp("TDM");
    store(device);
  }
  static UserProfile storedProfile() {
    // The copy is detached from the database, so tests can set fields on it outside a write and
    // hand it to store() again. If no profile is found the failure is recorded and an empty
    // profile is returned, which lets the calling test go on to its own checks.
    auto stored = UserProfile::fetch(kEmail);
    EXPECT_TRUE(stored);
    return stored ? UserProfile(stored->detachedCopy()) : UserProfile();
  }
  std::shared_ptr<platform::ui::BarButtonItem> saveButton(
      const std::shared_ptr<PersonalDetailsViewController>& screen) {
    return screen->navigationItem().rightBarButtonItem();
  }
  // A view that does not exist counts as not shown, so the check can be made before the screen has
  // built its error views.
  static bool shown(const std::shared_ptr<vantaline::ErrorView>& view) {
    return view && !view->isHidden();
  }
  // The Next button under the table, when the footer is in sight.
  std::shared_ptr<platform::ui::Button> nextButton(
      const std::shared_ptr<PersonalDetailsViewController>& screen) {
    // Looked up anew on each call, because refreshLayout() may give the table another footer; a
    // button kept from before could then be the wrong one. The footer only holds a weak reference
    // to its content, so each step can come back empty and the answer is then null.
    auto footer = std::dynamic_pointer_cast<vantaline::CustomHeaderFooter>(
        screen->tableView->viewWithTag(PersonalDetailsViewController::footerTag));
    auto content = footer ? footer->content.lock() : nullptr;
    return content ? content->footerButton : nullptr;
  }
  static std::vector<std::string> actions() {
    std::vector<std::string> names;
    for (const auto& event : events())
      names.push_back(event.name);
    return names;
  }

  // The region's catalogue: one general model, or two.
  static std::shared_ptr<vantaline::PairDeviceModel> useCatalogue(size_t models) {
    // At least one model is needed, since the first one is returned from the list. The screen's
    // flow depends on the count: with a single model the first-use flow goes on to the goals, with
    // two the telehealth test expects the pairing step.
    vantaline::ConnectedDeviceManager::PairDeviceModelList list;
    for (size_t i = 0; i < models; ++i) {
      auto model = std::make_shared<vantaline::PairDeviceModel>();
      model->name = "Model " + std::to_string(i);
      model->deviceGroupIDKey = "0";
      model->deviceGroupIncludedGroupIDKey = i == 0 ? "768" : "400";
      model->isPrimary = true;
      list.push_back(model);
    }
    vantaline::ConnectedDeviceManager::shared().setDeviceConfigList(list);
    // The catalogue holds shared pointers, so the returned model is the very object in the list. A
    // test can still change its flags after this call and the app sees the change.
    return list.front();
  }
  std::shared_ptr<PersonalDetailsViewController> openFlow(
      InfoViewType type,
      vantaline::PairingViewType flow,
      const std::shared_ptr<vantaline::PairDeviceModel>& model) {
    auto screen =
        platform::ui::Storyboard::named("Profile")->instantiate<PersonalDetailsViewController>(
            "PersonalDetailsViewController");
    EXPECT_TRUE(screen);
    // Type, flow and model are all set before the push; they decide the title, the buttons and the
    // screen that follows, so setting them on a screen already shown would come too late for its
    // first layout.
    screen->viewType = type;
    screen->pairingViewType = flow;
    screen->selectedDeviceModel = model;
    auto navigation =
        vantaline::BaseNavigationController::make(std::make_shared<platform::ui::ViewController>());
    app().show(navigation);
    navigation->pushViewController(screen, false);
    app().settle();
    // The Next button under the last row.
    auto table = screen->tableView;
    table->layoutIfNeeded();
    // Scrolls to the very end, where the footer is. With content 1000 high in a table 700 high the
    // offset is 300; when the content is shorter than the table the difference is negative and the
    // lower bound keeps the offset at 0. The layout pass before it is needed for a current content
    // height.
    table->setContentOffset(
        {0, std::max(0.0, table->contentSize().height - table->bounds().size.height)});
    app().settle();
    return screen;
  }

  // The unit toggles share one width for every unit and end level with each other: with two units
  // "lb" stands under "ft" and "kg" under "cm".
  void expectUnitTogglesInOneColumn(PersonalSettingsFieldsTableViewCell& cell) {
    cell.layoutIfNeeded();
    auto window = app().window();
    auto frameOf = [&](const std::shared_ptr<platform::ui::Button>& button) {
      // The buttons sit in different containers, so their own frames cannot be compared. Converted
      // to the window's coordinates they share one origin.
      return button->convertRectTo(button->bounds(), window.get());
    };
    const auto& height = cell.heightSegmentedControl->buttons;
    const auto& weight = cell.weightSegmentedControl->buttons;
    ASSERT_EQ(height.size(), 2u);
    ASSERT_GE(weight.size(), 2u);
    // The first height button is the measure for each weight button, whether there are two or
    // three of them. The trailing edges are compared through the last button of each toggle, which
    // still works when the weight has stones as an extra segment.
    for (size_t i = 0; i < weight.size(); ++i)
      EXPECT_NEAR(frameOf(weight[i]).width(), frameOf(height[0]).width(), 0.5) << i;
    EXPECT_NEAR(frameOf(weight.back()).maxX(), frameOf(height.back()).maxX(), 0.5);
  }

  // A user of the country signed in at the web-service stand-in, so that a save's upload reaches
  // it, with a stored profile in centimetres, the weight unit given and no stride worked out.
  std::unique_ptr<sim::WebServiceStandIn> startAtStandIn(const std::string& country,
                                                         const std::string& weightUnit) {
    auto standIn = startStandIn();
    signInAtStandIn(*standIn, kEmail, "Details#Pass-21");
    markUserSignedIn(kEmail);
    selectCountry(country);
    // The record classes are registered before the database is opened, and the profile is stored
    // before the launch, so the app already finds it when it starts.
    vantaline::registerApplicationClassesAndRecords();
    if (!vantaline::DataManager::shared().openDatabaseSynchronously()) {
      ADD_FAILURE() << "the database did not open";
      return nullptr;
    }
    UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country);
    profile.setLocale("en-US");
    profile.setHeightUnit("cms");
    profile.setStrideUnit("cms");
    profile.setWeightUnit(weightUnit);
    // With the auto-calculation off, a typed or emptied height leaves the stored stride alone. The
    // tests that expect a stride of 77.0 after a save depend on this.
    profile.setStrideAuto(false);
    store(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
    return standIn;
  }

  static void drawGallery(const std::string& name) {
    // The pictures go into a gallery folder beside the fixtures and are not compared with
    // anything. A drawing fails a test only when the file cannot be written.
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

  // The third decimal is refused: of seven characters six are taken, and the field and the model
  // both stay at 170.55.
  EXPECT_EQ(typeEach(cell->heightCmsTextField, "170.555"), "170.55");
  EXPECT_EQ(cell->heightCmsTextField->text(), "170.55");
  EXPECT_DOUBLE_EQ(model.heightValue, 170.55) << "a refused keystroke leaves the model alone";
  cell->heightCmsTextField->setText("");
  // The text was replaced by the program and not by a keystroke, so the model's height is reset
  // beside it. Otherwise the old 170.55 could hide a height that typing failed to set.
  model.heightValue = 0;
  typeEach(cell->heightCmsTextField, "180");
  EXPECT_DOUBLE_EQ(model.heightValue, 180);
  // The strides expected in these tests fit 45 percent of the height in whole centimetres: 180
  // gives 81, 175 gives 79 (from 78.75) and 170 gives 77 (from 76.5).
  EXPECT_EQ(cell->strideCmsTextField->text(), "81");
  EXPECT_DOUBLE_EQ(model.strideValue, 81);
  EXPECT_TRUE(model.isAutocalculate);

  EXPECT_EQ(screen->tableView->contentInset.bottom, platform::ui::keyboardHeight())
      << "the table makes room for the keyboard";
  typeEach(cell->strideCmsTextField, "5");
  EXPECT_FALSE(model.isAutocalculate) << "typing a stride unticks the auto-calculation";
  screen->closeKeyboard();
  EXPECT_EQ(screen->tableView->contentInset.bottom, 0);
  EXPECT_FALSE(cell->autoCalculateCheckBox->checked());
  // The 5 was appended to the calculated 81, so the model holds 815. The value stands as typed;
  // with the auto-calculation off the height no longer overwrites it.
  EXPECT_DOUBLE_EQ(model.strideValue, 815);
}

TEST_F(PersonalDetailsScreenTest, WeightsInStonesAndUnitSwitchesKeepTheKilograms) {
  start(nullptr, "GB");
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  auto& model = *screen->personalDetails;
  ASSERT_EQ(cell->weightSegmentedControl->buttonTitles.size(), 3u) << "stones in the EMEA regions";
  expectUnitTogglesInOneColumn(*cell);

  typeEach(cell->weightTextField, "70");
  EXPECT_DOUBLE_EQ(model.weightValue, 70);
  ASSERT_TRUE(app().tap(cell->weightSegmentedControl->buttons[0]));  // pounds
  // 70 kg are 154.32 lb, shown with one decimal. In stones the same weight is 11 * 14 = 154 lb
  // with 0.3 lb left over.
  EXPECT_EQ(cell->weightTextField->text(), "154.3");
  EXPECT_EQ(model.weightUnitValue, "lbs");
  ASSERT_TRUE(app().tap(cell->weightSegmentedControl->buttons[2]));  // stones
  EXPECT_EQ(cell->weightStTextField->text(), "11");
  EXPECT_EQ(cell->weightLbTextField->text(), "0.3");
  EXPECT_FALSE(cell->weightSecondaryStackView->isHidden());
  ASSERT_TRUE(app().tap(cell->weightSegmentedControl->buttons[1]));  // kilograms
  // The way back must start from the kilograms in the model and not from the text shown.
  // Converting the displayed 154.3 lb would give 69.99 kg, and a user who only looks at other
  // units would change his weight.
  EXPECT_EQ(cell->weightTextField->text(), "70");
  EXPECT_DOUBLE_EQ(model.weightValue, 70);

  ASSERT_TRUE(app().tap(cell->weightSegmentedControl->buttons[2]));
  cell->weightStTextField->setText("");
  cell->weightLbTextField->setText("");
  typeEach(cell->weightStTextField, "10");
  typeEach(cell->weightLbTextField, "7");
  // 10 st 7 lb are 10 * 14 + 7 = 147 lb, about 66.678 kg. The expected number comes from the app's
  // own conversion, so this checks that the two fields are added up correctly and not the factor
  // itself.
  const double kilogramsOf147 = vantaline::Util::conversionKgLbsStLb(
      vantaline::Util::unitPound, vantaline::Util::unitKilogram, 0, 147);
  EXPECT_NEAR(model.weightValue, kilogramsOf147, 1e-6);
  // The text form is rounded to two decimals while the model's number keeps the full value, hence
  // the separate checks.
  EXPECT_EQ(model.weightTextFieldString, "66.68");
  screen->closeKeyboard();
  app().settle();
  drawGallery("Stones");
}

// The age group's reading order leaves out what is not shown: the picker while closed, and every
// entry while the group sits in a hidden container.
TEST_F(PersonalDetailsScreenTest, TheAgeGroupReadsOnlyWhatIsShown) {
  start();
  auto cell = cellOf(open(InfoViewType::profile));
  ASSERT_TRUE(cell && cell->ageGroupStackView);
  using Views = std::vector<std::shared_ptr<platform::ui::View>>;
  // The picker is shown by hand first, so the first tapAgeGroup() closes it and the second opens
  // it. The order is worked out again on each toggle, which is why the hidden container below is
  // followed by one more call.
  cell->ageGroupPickerView->setHidden(false);
  cell->tapAgeGroup();  // closes the picker
  EXPECT_EQ(cell->accessibilityOrders["ageGroupStackView"],
            (Views{cell->ageGroupLabel, cell->ageGroupValueBackground}));
  cell->tapAgeGroup();  // opens it
  EXPECT_EQ(cell->accessibilityOrders["ageGroupStackView"],
            (Views{cell->ageGroupLabel, cell->ageGroupValueBackground, cell->ageGroupPickerView}));
  cell->ageGroupStackView->setHidden(true);
  cell->tapAgeGroup();
  EXPECT_TRUE(cell->accessibilityOrders["ageGroupStackView"].empty());
  cell->ageGroupStackView->setHidden(false);
}

TEST_F(PersonalDetailsScreenTest, OutsideEmeaTheWeightHasTwoSegments) {
  start();
  auto cell = cellOf(open(InfoViewType::profile));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->weightSegmentedControl->buttonTitles.size(), 2u);
  expectUnitTogglesInOneColumn(*cell);
  // Each help button stands right after its title, whether unit choices follow it (weight) or
  // not (stride, where it once floated mid-row).
  cell->layoutIfNeeded();
  for (const auto& [title, help] : {std::pair{cell->weightTitleLabel, cell->weightHelpButton},
                                    std::pair{cell->strideTitleLabel, cell->strideButton}}) {
    // A hidden help button has no place in the row worth measuring. For a visible one the title
    // must be no wider than its text; a title stretched over the row would push the button away
    // from it.
    if (help->isHidden())
      continue;
    EXPECT_NEAR(title->frame().size.width, title->intrinsicContentSize().width, 1) << title->text();
    EXPECT_NEAR(help->frame().minX(), title->frame().maxX() + 8, 1) << title->text();
    EXPECT_NEAR(help->frame().size.width, 24, 0.5) << title->text();
  }
}

TEST_F(PersonalDetailsScreenTest, AnOutOfRangeHeightKeepsCentimetresUntilCorrected) {
  start();
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  typeEach(cell->heightCmsTextField, "50");
  // 50 cm is below the minimum of 99 cm, so the switch is turned down: the unit stays, the toggle
  // keeps centimetres and the range message appears. Converting first would leave the user with a
  // feet value he never typed.
  ASSERT_TRUE(app().tap(cell->heightSegmentedControl->buttons[0]));  // feet
  EXPECT_TRUE(screen->personalDetails->isHeightCentimeter);
  // selectedIndex() counts from 1 while the buttons vector counts from 0, so 2 means buttons[1],
  // the centimetres.
  EXPECT_EQ(cell->heightSegmentedControl->selectedIndex(), 2);
  EXPECT_FALSE(cell->heightErrorView->isHidden());
  EXPECT_EQ(cell->heightErrorView->errorLabel->text(),
            "Enter a height between 99 cm and 228.5 cm.");

  cell->heightCmsTextField->setText("");
  typeEach(cell->heightCmsTextField, "180");
  ASSERT_TRUE(app().tap(cell->heightSegmentedControl->buttons[0]));
  EXPECT_FALSE(screen->personalDetails->isHeightCentimeter);
  EXPECT_TRUE(cell->heightErrorView->isHidden());
  EXPECT_FALSE(cell->heightPrimaryStackView->isHidden());
  // 180 cm are 70.87 in, rounded to 71 in, which is 5 * 12 + 11.
  EXPECT_EQ(cell->heightFeetTextField->text(), "5 ft");
  EXPECT_EQ(cell->heightInchTextField->text(), "11 in");
}

TEST_F(PersonalDetailsScreenTest, TheLowestFeetRowLiftsTheInchRowToTheMinimum) {
  start([](UserProfile& p) {
    p.setHeightUnit("feet");
    p.setStrideUnit("feet");
  });
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  ASSERT_TRUE(app().tap(cell->heightFeetTextField));
  ASSERT_FALSE(cell->heightPickerView->isHidden());
  // Component 0 holds the feet and component 1 the inches. The feet rows start at 3 ft, so row 2
  // is 5 ft and row 4 is 7 ft, while an inch row equals its number of inches. Choosing 1 in first
  // makes the correction visible: 3 ft 1 in would be under the minimum.
  ASSERT_TRUE(app().pickRow(cell->heightPickerView, 1, 1));  // 1 in
  ASSERT_TRUE(app().pickRow(cell->heightPickerView, 0, 0));  // 3 ft: the lowest is 3 ft 3 in
  EXPECT_EQ(cell->heightPickerView->selectedRowInComponent(1), 3);
  EXPECT_EQ(cell->heightInchTextField->text(), "3 in");
  // 3 ft 3 in are 39 in or 99.06 cm; the model takes the whole 99 cm, the lowest height the range
  // message allows.
  EXPECT_DOUBLE_EQ(screen->personalDetails->heightValue, 99);
  ASSERT_TRUE(app().pickRow(cell->heightPickerView, 2, 0));  // 5 ft 10 in
  ASSERT_TRUE(app().pickRow(cell->heightPickerView, 10, 1));
  EXPECT_EQ(cell->heightPickerView->selectedRowInComponent(1), 10);
  // The inch row is still at 10 from the step before. 7 ft 10 in would exceed the highest choice,
  // so the row has to come down to 6, just as the lowest feet row lifted it to 3.
  ASSERT_TRUE(app().pickRow(cell->heightPickerView, 4, 0));  // 7 ft: the highest is 7 ft 6 in
  EXPECT_EQ(cell->heightPickerView->selectedRowInComponent(1), 6);
  EXPECT_EQ(cell->heightInchTextField->text(), "6 in");
}

// Counts the save-button refreshes a gender choice asks for.
struct ChoiceCounter : vantaline::PersonalSettingsFieldsTableViewCellDelegate {
  int refreshes = 0;
  void refreshLayout() override {}
  void updateSaveButtonState() override { ++refreshes; }
};

TEST_F(PersonalDetailsScreenTest, SetUpFillsOnlyAnAbsentFeetValueAndATapChoosesOnce) {
  start([](UserProfile& p) {
    p.setHeightUnit("feet");
    p.setStrideUnit("feet");
  });
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  auto& model = *screen->personalDetails;
  // The test reads the first and the third entry of this list further down, so it needs at least
  // three.
  ASSERT_GT(model.heightFeetSource.size(), 2u);

  // Absent: the first feet value, the lowest, with the inch row lifted to its minimum.
  model.selectedHeightFeet.reset();
  // The inch row is put at 1, below the minimum for the lowest feet value, so that the move to row
  // 3 can only come from setUpFields().
  cell->heightPickerView->selectRow(1, 1, false);
  cell->setUpFields();
  EXPECT_EQ(model.selectedHeightFeet, model.heightFeetSource.front());
  EXPECT_EQ(cell->heightPickerView->selectedRowInComponent(1), 3);
  // Present: kept.
  model.selectedHeightFeet = model.heightFeetSource[2];
  cell->setUpFields();
  EXPECT_EQ(model.selectedHeightFeet, model.heightFeetSource[2]);
  // An empty list: nothing is chosen and the picker stays as it is.
  model.strideFeetSource.clear();
  model.selectedStrideFeet.reset();
  // The row is remembered instead of written as a number, because what counts is that an empty
  // source leaves the picker where it was, wherever that is.
  const int strideInch = cell->stridePickerView->selectedRowInComponent(1);
  cell->setUpFields();
  EXPECT_FALSE(model.selectedStrideFeet);
  EXPECT_EQ(cell->stridePickerView->selectedRowInComponent(1), strideInch);

  // However often the cell is set up, one tap on a gender option chooses once.
  cell->setUpFields();
  auto counter = std::make_shared<ChoiceCounter>();
  // From here on the counter gets the cell's calls in place of the screen, so the number of
  // refreshes shows how many times one tap was handled.
  cell->delegate = counter;
  // setUpFields() has run four times in this test alone. If it added a recognizer on each run, one
  // tap would fire several of them and the counter would go above 1.
  for (const auto& option : {cell->maleOptionView, cell->femaleOptionView})
    EXPECT_EQ(option->gestureRecognizers().size(), 1u);
  auto tapped = app().tap(cell->maleOptionView);
  ASSERT_TRUE(tapped) << tapped.error().description();
  EXPECT_EQ(counter->refreshes, 1);
  EXPECT_TRUE(model.isGenderMale);
}

// The last check compares characters and not bytes: its text holds an accented letter as one code
// point, the same letter written as "e" plus a combining accent, and a plain "e". The allowed set
// has the first and the last form, so the combined one is dropped whole instead of leaving its "e"
// behind. Naming a letter twice in the set changes nothing.
TEST(PersonalSettingsFilterTest, OnlyAllowedCharactersStayInTheirOrder) {
  const std::string allowed = "01234567890.,";
  // Some literals are split in two because a hex escape in C++ takes in all hex digits that
  // follow. Written together, the escape before the "5" would swallow that digit as part of its
  // own number.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"12,5 cm", "12,5"},
      {"abc", ""},
      {"", ""},
      {"1.8m 0", "1.80"},
      {"\xC3\xA9"
       "5",
       "5"}};  // an accented letter goes whole
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(vantaline::filterCharacters(text, allowed), expected) << text;
  // The allowed text works as a set; characters are compared whole.
  EXPECT_EQ(vantaline::filterCharacters("a\xC3\xA9"
                                        "e\xCC\x81"
                                        "e",
                                        "\xC3\xA9\xC3\xA9"
                                        "e"),
            "\xC3\xA9"
            "e");
}

// Without a group the box prompts "Select" in the grey of the fields' placeholders; a picked
// group reads in the dark ink of a typed value, so a filled box never looks like an empty one.
TEST_F(PersonalDetailsScreenTest, TheAgeGroupBoxPromptsUntilAGroupIsPicked) {
  start();
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  // The box is scrolled into sight before its ink is sampled, since the colour is read from what
  // is drawn.
  screen->tableView->setContentOffset({0, 0});
  app().settle();
  // The sum of the three channels serves as brightness: the higher, the lighter. The prompt must
  // reach 83 + 98 + 124 - 12 = 293 and the picked group must stay at or below 10 + 31 + 68 + 30 =
  // 139. The wide gap leaves room for smoothed glyph edges without letting one colour pass for the
  // other.
  auto sum = [](const platform::graphics::Pixel& p) { return p.red + p.green + p.blue; };
  EXPECT_EQ(cell->ageGroupValue->text(), "Select");
  const auto prompt = inkOf(*cell->ageGroupValue);
  ASSERT_TRUE(prompt) << "the prompt is drawn";
  EXPECT_GE(sum(*prompt), 83 + 98 + 124 - 12) << "the prompt is in the placeholder grey";

  ASSERT_TRUE(app().tap(cell->ageGroupValueBackground));
  ASSERT_TRUE(app().pickRow(cell->ageGroupPickerView, 2));
  EXPECT_EQ(cell->ageGroupValue->text(), "36-45");
  const auto chosen = inkOf(*cell->ageGroupValue);
  ASSERT_TRUE(chosen);
  EXPECT_LE(sum(*chosen), 10 + 31 + 68 + 30) << "the picked group is in the text's dark ink";
  // The group's text stands as far inside its box as the typed values inside their fields.
  const auto box = cell->ageGroupValueBackground->convertRectTo(
      cell->ageGroupValueBackground->bounds(), nullptr);
  const auto value = cell->ageGroupValue->convertRectTo(cell->ageGroupValue->bounds(), nullptr);
  // The inset is measured against the height field's own text rectangle, so the check follows the
  // fields if their padding changes.
  EXPECT_DOUBLE_EQ(value.minX() - box.minX(), cell->heightCmsTextField->textRect().minX());
  // The box opens the list of age groups: an arrow at its trailing end, clear of the group.
  EXPECT_EQ(dropDownArrowFault(*cell->ageGroupValueBackground, cell->ageGroupArrow,
                               *cell->ageGroupValue, false),
            std::nullopt);
  drawGallery("AgeGroupPicked");
}

TEST_F(PersonalDetailsScreenTest, ATypedHeightSurvivesAnAgeGroupPickAndATableReload) {
  start([](UserProfile& p) { p.setHeight("170.0"); });
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  // The stored 170.0 is replaced before typing, because typeEach() appends and would otherwise
  // extend the old number.
  cell->heightCmsTextField->setText("");
  typeEach(cell->heightCmsTextField, "182.5");
  ASSERT_TRUE(app().tap(cell->ageGroupValueBackground));
  ASSERT_FALSE(cell->ageGroupPickerView->isHidden());
  ASSERT_TRUE(app().pickRow(cell->ageGroupPickerView, 2));
  EXPECT_EQ(screen->personalDetails->ageGroup, "36-45");
  EXPECT_EQ(cell->ageGroupValue->text(), "36-45");
  EXPECT_DOUBLE_EQ(screen->personalDetails->heightValue, 182.5);
  screen->tableView->reloadData();
  app().settle();
  // After a reload the table may hand out another cell, so the old pointer is not used again. The
  // height has to come back from the model, which is where the typed 182.5 must have gone before
  // the reload.
  cell = cellOf(screen);
  ASSERT_TRUE(cell);
  EXPECT_DOUBLE_EQ(screen->personalDetails->heightValue, 182.5);
  EXPECT_EQ(cell->heightCmsTextField->text(), "182.5");
  EXPECT_EQ(cell->ageGroupValue->text(), "36-45");
}

// A pasted centimetre text is read, when editing ends, without what is not a digit or a decimal
// mark: the value, the field and the range message follow what is left.
TEST_F(PersonalDetailsScreenTest, PastedCentimetresKeepOnlyTheirDigitsWhenEditingEnds) {
  // With the auto-calculation on, the pasted heights would also rewrite the stride, and the stride
  // case could not tell its own value from a calculated one.
  start([](UserProfile& p) { p.setStrideAuto(false); });
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  auto& model = *screen->personalDetails;
  struct PasteCase {
    bool stride;
    const char* pasted;
    const char* shown;
    double value;
    bool error;
  };
  // "-172" loses its sign and is a valid 172. "1e2" is not read as 100: the letter is dropped and
  // 12 remains, which is below the 99 cm minimum and so shows the message. "-80" shows that the
  // stride follows the same rule.
  const std::vector<PasteCase> cases{{false, "-172", "172", 172, false},
                                     {false, "1e2", "12", 12, true},
                                     {true, "-80", "80", 80, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    auto field = c.stride ? cell->strideCmsTextField : cell->heightCmsTextField;
    ASSERT_TRUE(app().tap(field));
    ASSERT_TRUE(field->replaceCharacters({0, field->text().size()}, ""));
    ASSERT_TRUE(field->replaceCharacters({0, 0}, c.pasted)) << "the field takes it as a number";
    // Moving the focus to the weight ends the editing, and only then is the text filtered. Until
    // that moment the field holds the pasted text as it came.
    ASSERT_TRUE(app().tap(cell->weightTextField));  // editing ends
    EXPECT_EQ(field->text(), c.shown);
    EXPECT_DOUBLE_EQ(c.stride ? model.strideValue : model.heightValue, c.value);
    EXPECT_EQ(!(c.stride ? cell->strideErrorView : cell->heightErrorView)->isHidden(), c.error);
  }
}

TEST_F(PersonalDetailsScreenTest, TheFeetAndInchScreenWithThePickerOpenAndAnError) {
  start([](UserProfile& p) {
    p.setHeightUnit("feet");
    p.setStrideUnit("feet");
    p.setHeight("175.0");
    // 20 kg are chosen to lie outside the accepted weights, so that the picture holds a range
    // message together with the open wheel.
    p.setWeight("20.0");
    p.setDateOfBirth("19800502");
    p.setGender("female");
  });
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  // The weight gets the focus first on purpose: the check runs as the field is left, so without
  // this tap the next one would bring up no message.
  ASSERT_TRUE(app().tap(cell->weightTextField));
  ASSERT_TRUE(app().tap(cell->heightFeetTextField));  // the weight is checked as it ends
  EXPECT_FALSE(cell->weightErrorView->isHidden());
  EXPECT_FALSE(cell->heightPickerView->isHidden());
  EXPECT_EQ(cell->heightFeetTextField->text(), "5 ft");
  // 175 cm are 68.9 in, rounded to 69 in, which is 5 * 12 + 9.
  EXPECT_EQ(cell->heightInchTextField->text(), "9 in");
  screen->tableView->setContentOffset({0, 160});
  drawGallery("FeetAndInches");
}

// The stride's feet-and-inch wheel opens at the foot of the form: the list scrolls it into
// sight whole, the fields it fills still above it.
TEST_F(PersonalDetailsScreenTest, AWheelOpenedAtTheFootOfTheFormShowsWhole) {
  start([](UserProfile& p) {
    p.setHeightUnit("feet");
    p.setStrideUnit("feet");
    p.setStrideAuto(false);
  });
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  auto& table = *screen->tableView;
  // Both rectangles are in the table's own coordinates. The bounds of a scrolled table start at
  // its content offset, so they describe the part in sight; half a point on either end allows for
  // rounding.
  auto inSight = [&](const platform::ui::View& view) {
    const auto frame = view.convertRectTo(view.bounds(), &table);
    const auto shown = table.bounds();
    return frame.minY() >= shown.minY() - 0.5 && frame.maxY() <= shown.maxY() + 0.5;
  };
  ASSERT_TRUE(app().tap(cell->strideFeetTextField));
  app().settle();
  ASSERT_FALSE(cell->stridePickerView->isHidden());
  EXPECT_TRUE(inSight(*cell->stridePickerView))
      << "the wheel ends at "
      << cell->stridePickerView->convertRectTo(cell->stridePickerView->bounds(), &table).maxY()
      << ", the list shows to " << table.bounds().maxY();
  // Scrolling just far enough for the wheel must not push the field it fills out of sight, or the
  // user could not see what he picks.
  EXPECT_TRUE(inSight(*cell->strideFeetTextField));
  drawGallery("StrideWheel");
}

TEST_F(PersonalDetailsScreenTest, SaveWaitsForAChangeAndStoresTheGeneralDetails) {
  start();
  optIn();
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell && saveButton(screen));
  // Save starts disabled, as nothing differs from the stored profile yet. This makes the next
  // check meaningful: typing the height is what enables it.
  EXPECT_FALSE(saveButton(screen)->isEnabled);
  typeEach(cell->heightCmsTextField, "180");
  EXPECT_TRUE(saveButton(screen)->isEnabled);

  // The routine questions are in section 1, below the form, so the first row is brought into sight
  // before its cell is asked for and tapped.
  screen->tableView->scrollToRow({1, 0}, platform::ui::TableViewScrollPosition::middle, false);
  app().settle();
  auto routine = std::dynamic_pointer_cast<vantaline::PersonalRoutinesTableViewCell>(
      screen->tableView->cellForRow({1, 0}));
  ASSERT_TRUE(routine);
  ASSERT_TRUE(app().tap(routine->routineControlSegment->buttons[1]));  // No
  // The answer is stored counting from 1, so buttons[1], the No, becomes 2. After the save it
  // turns up as a preference whose value is false, and as the only one because the other questions
  // were left unanswered.
  EXPECT_EQ(screen->personalDetails->routineItems()[0]->selectedIndex, 2);
  auto names = actions();
  EXPECT_NE(std::find(names.begin(), names.end(), "PERSONAL_DETAILS_DO_YOU_SMOKE_NO"), names.end());

  auto tapped = app().tapBarButton("Save");
  ASSERT_TRUE(tapped) << tapped.error().description();
  auto stored = storedProfile();
  EXPECT_EQ(stored.height(), "180.0");
  EXPECT_EQ(stored.stride(), "81.0");
  ASSERT_EQ(stored.personalPreferences().size(), 1u);
  EXPECT_FALSE(stored.personalPreferences()[0].value());
  EXPECT_FALSE(std::dynamic_pointer_cast<PersonalDetailsViewController>(app().topViewController()))
      << "a successful save pops the screen";
}

TEST_F(PersonalDetailsScreenTest, ABodyCompositionScaleDemandsHeightBirthDateAndGender) {
  start([](UserProfile& p) { p.setHeight("170.0"); });
  // The digits in the name carry the groups. Read as hexadecimal, 0001 is group 1 and 0110 is 256
  // + 16 = 272. The device must be registered before the screen opens, since the starred titles
  // are expected on the first look.
  registerDevice("Nodarvix_00010110S1");  // group 1, included 272
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->heightTitleLabel->text(), "Height *");
  EXPECT_EQ(cell->genderTitleLabel->text(), "Gender *");
  cell->heightCmsTextField->setText("");
  typeEach(cell->heightCmsTextField, "40");
  // One save reports all three faults at once: the height of 40 is out of range, and birth date
  // and gender are missing. A check that stopped at the first fault would leave the other two
  // messages hidden.
  screen->saveDetails();
  EXPECT_TRUE(shown(cell->heightErrorView));
  EXPECT_TRUE(shown(cell->dateOfBirthErrorView));
  EXPECT_EQ(cell->dateOfBirthErrorView->errorLabel->text(), "Enter your date of birth.");
  EXPECT_TRUE(shown(cell->genderErrorView));
  EXPECT_EQ(storedProfile().height(), "170.0") << "nothing is saved";
  EXPECT_TRUE(std::dynamic_pointer_cast<PersonalDetailsViewController>(app().topViewController()));
}

// Scrolled, the fields pass under the floating "Fields marked *" header: its text stands on the
// page's white, never across the border of the field beneath it.
TEST_F(PersonalDetailsScreenTest, TheFieldsScrollUnderAnOpaqueMandatoryFieldsHeader) {
  start([](UserProfile& p) { p.setHeight("170.0"); });
  registerDevice("Nodarvix_00010110S1");
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  screen->tableView->setContentOffset({0, 60}, false);
  app().settle();
  auto header = screen->tableView->headerViewForSection(0);
  ASSERT_TRUE(header) << "a registered device shows the header";
  const platform::ui::Rect over = header->convertRectTo(header->bounds(), nullptr);
  const platform::ui::Rect field = cell->ageGroupValueBackground->convertRectTo(
      cell->ageGroupValueBackground->bounds(), nullptr);
  // This makes sure that header and field really overlap at this offset. Without the overlap the
  // white background below would prove nothing about text crossing a border.
  ASSERT_GT(over.maxY(), field.minY()) << "the header floats over the age-range field";
  ASSERT_TRUE(header->backgroundColor());
  EXPECT_EQ(*header->backgroundColor(), platform::graphics::Color::whiteColor());
  drawGallery("scrolled-under-header");
}

TEST_F(PersonalDetailsScreenTest, AWatchAndAScaleRunBothRuleSetsSaveOnceAndTransferInTurn) {
  start([](UserProfile& p) {
    p.setHeight("180.0");
    p.setWeight("80.0");
    p.setStride("81.0");
    p.setDateOfBirth("19800502");
    p.setGender("male");
  });
  registerDevice("Nodarvix_00010110S1");  // the scale, included group 272
  // Read as hexadecimal, 0250 is 2 * 256 + 5 * 16 = 592. With this second device the stride is
  // mandatory too, which the starred stride title confirms.
  registerDevice("Nodarvix_00000250W2");  // the watch, included group 592
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->strideTitleLabel->text(), "Walking stride *");
  cell->heightCmsTextField->setText("");
  typeEach(cell->heightCmsTextField, "40");
  screen->saveDetails();
  EXPECT_TRUE(shown(cell->heightErrorView)) << "the watch rules check the height first";
  EXPECT_EQ(storedProfile().height(), "180.0");

  cell->heightCmsTextField->setText("");
  typeEach(cell->heightCmsTextField, "175");
  auto& connectivity = vantaline::ConnectivityManager::shared();
  // The connectivity manager is shared and may already hold transfers, so the count is taken
  // before the save and only the difference is judged.
  const size_t waitingBefore = connectivity.pendingTransferCount();
  screen->saveDetails();
  EXPECT_EQ(storedProfile().height(), "175.0");
  // The stride was not typed: it follows the new height of 175 through the auto-calculation, and
  // the save has to store the recalculated 79 and not the old 81.
  EXPECT_EQ(storedProfile().stride(), "79.0");
  // One save: the scale's transfer runs and the watch's waits for it.
  EXPECT_EQ(connectivity.pendingTransferCount(), waitingBefore + 1);
  settleRunLoop(app(), 120);  // no radio answers: each transfer ends, then the next starts
  EXPECT_EQ(connectivity.pendingTransferCount(), waitingBefore);
}

TEST_F(PersonalDetailsScreenTest, TelehealthNextWaitsForTheFourDetailsAndAFailedUploadStays) {
  start();
  auto model = useCatalogue(2);
  auto screen = openFlow(InfoViewType::initial, vantaline::PairingViewType::halvernAdd, model);
  auto next = nextButton(screen);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->titleForState(platform::ui::ControlState::normal), "Next: pairing");
  EXPECT_FALSE(next->isEnabled());
  auto& details = *screen->personalDetails;
  // Value and has-flag are set together, because the flag says whether the value counts as given.
  // The details go straight into the model here, so refreshLayout() has to be called before the
  // button can reflect them.
  details.heightValue = 180;
  details.hasHeight = true;
  details.weightValue = 80;
  details.hasWeight = true;
  screen->refreshLayout();
  app().settle();
  // Height and weight alone must not be enough. Checking the half-filled state shows that the
  // button waits for gender and birth date as well.
  EXPECT_FALSE(nextButton(screen)->isEnabled()) << "gender and birth date are missing";
  details.hasGender = true;
  details.isGenderMale = true;
  // The birth date is kept twice, as text and as year, month and day, and the two have to agree:
  // 19800502 is 1980, 5 and 2.
  details.dateOfBirthValue = "19800502";
  details.selectedYear = 1980;
  details.selectedMonth = 5;
  details.selectedDate = 2;
  details.hasDateOfBirth = true;
  screen->refreshLayout();
  app().settle();
  ASSERT_TRUE(nextButton(screen)->isEnabled());

  // The details are written to the profile before the upload starts, so a failed upload loses
  // nothing. The user stays on the screen, the progress overlay is gone, and he can tap again.
  ASSERT_TRUE(app().tap(nextButton(screen)));
  settleRunLoop(app());  // the upload finds no web service
  EXPECT_EQ(app().topViewController(), screen) << "a failed upload keeps the screen";
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  EXPECT_EQ(storedProfile().height(), "180.0") << "the details were saved before the upload";
}

TEST_F(PersonalDetailsScreenTest, ThePairingScreenAfterTheDetailsGetsTheModelAndTheFlow) {
  start();
  struct Case {
    const char* name;
    bool primary, legacy;
    const char* screen;
  };
  for (const auto& c :
       std::vector<Case>{{"primary", true, false, "PairingIntroViewController"},
                         {"legacy", false, true, "LegacyDevicesPairingInstructionViewController"},
                         {"other", false, false, "OtherDevicesPairingInstructionViewController"}}) {
    SCOPED_TRACE(c.name);
    auto model = useCatalogue(1);
    // The two flags choose the screen: a primary model leads to the introduction, a legacy one to
    // the legacy instructions, and a model with neither to the general instructions. They are set
    // on the object already in the catalogue, before the flow opens.
    model->isPrimary = c.primary;
    model->isLegacy = c.legacy;
    auto screen = openFlow(InfoViewType::initial, vantaline::PairingViewType::halvernAdd, model);
    screen->openPairingScreen();
    app().settle();
    auto top = app().topViewController();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->className(), c.screen);
    if (auto intro = std::dynamic_pointer_cast<vantaline::PairingIntroViewController>(top)) {
      EXPECT_EQ(intro->viewType, vantaline::PairingViewType::halvernAdd);
      EXPECT_EQ(intro->selectedDeviceModel, model);
      continue;
    }
    // This cast has to succeed for the legacy screen as well as for the general one, so both share
    // this base type and take the same four settings.
    auto instructions =
        std::dynamic_pointer_cast<vantaline::OtherDevicesPairingInstructionViewController>(top);
    ASSERT_TRUE(instructions);
    EXPECT_EQ(instructions->viewType, vantaline::PairingViewType::halvernAdd);
    EXPECT_EQ(instructions->selectedDeviceModel, model);
    EXPECT_EQ(instructions->pairingWith, vantaline::PairingWith::scan);
    EXPECT_TRUE(instructions->pairingFromCompatibleList);
  }
}

TEST_F(PersonalDetailsScreenTest, FirstUseWithOneModelTakesTheRegionUnitsAndGoesOnToTheGoals) {
  start([](UserProfile& p) {
    // Empty units stand for a profile that has not chosen yet. The screen must then fall back to
    // the region's defaults, which the checks below read from the region settings instead of
    // repeating them as fixed words.
    p.setHeightUnit("");
    p.setWeightUnit("");
  });
  useCatalogue(1);
  auto settings = vantaline::RegionSettingsManager::shared().selectedRegionSettings();
  ASSERT_TRUE(settings && settings->unitsConfiguration);
  auto screen = openFlow(InfoViewType::initial, vantaline::PairingViewType::add,
                         vantaline::ConnectedDeviceManager::shared().deviceConfigList().front());
  EXPECT_EQ(screen->title(), "Your personal details");
  EXPECT_FALSE(screen->navigationItem().rightBarButtonItem()) << "no Cancel with one model";
  const auto& units = *settings->unitsConfiguration;
  EXPECT_EQ(screen->personalDetails->isHeightCentimeter, units.defaultHeightUnit == "cms");
  EXPECT_EQ(screen->personalDetails->weightUnitValue, units.defaultWeightUnit);
  EXPECT_TRUE(vantaline::UserWatchSettings::find(vantaline::UserProfileManager::currentUserEmail()))
      << "the default records are created";

  auto next = nextButton(screen);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->titleForState(platform::ui::ControlState::normal), "Next: goals");
  ASSERT_TRUE(app().tap(next));
  auto goals = std::dynamic_pointer_cast<vantaline::GoalsViewController>(app().topViewController());
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->viewType, vantaline::ViewType::add);
  EXPECT_EQ(goals->selectedDeviceModel, screen->selectedDeviceModel);
  // The profile has no weight unit yet: the goal's weight hint reads the unit its toggle shows.
  auto toggle = goals->weightSegmentedControl;
  ASSERT_TRUE(toggle && !toggle->isHidden());
  const auto selected = static_cast<size_t>(toggle->selectedIndex());
  // The number counts from 1 and is used as an index one lower. The range is asserted first,
  // because a 0 would wrap around when 1 is taken from an unsigned value and read far outside the
  // titles.
  ASSERT_TRUE(selected >= 1 && selected <= toggle->buttonTitles.size())
      << selected << " of " << toggle->buttonTitles.size() << " " << toggle->selectedSegmentIndex;
  EXPECT_EQ(goals->weightTextField->placeholder(), toggle->buttonTitles[selected - 1]);
}

TEST_F(PersonalDetailsScreenTest, BirthDateAgeGroupAndGenderFollowThePicks) {
  start();
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  auto& model = *screen->personalDetails;
  ASSERT_TRUE(app().tap(cell->monthTextField));
  ASSERT_FALSE(cell->dateOfBirthPickerView->isHidden());
  // The arguments are month, day and year. The model keeps the date as year, month and day without
  // separators, with zeros filled in: 2 May 1990 becomes 19900502, and the boxes show 05 and 02.
  auto birth = vantaline::makeDate(5, 2, 1990);
  ASSERT_TRUE(birth);
  ASSERT_TRUE(app().pickDate(cell->dateOfBirthPickerView, *birth));
  EXPECT_EQ(cell->yearTextField->text(), "1990");
  EXPECT_EQ(cell->monthTextField->text(), "05");
  EXPECT_EQ(cell->dateTextField->text(), "02");
  EXPECT_EQ(model.dateOfBirthValue, "19900502");
  EXPECT_EQ(cell->ageGroupValue->text(), "26-35");
  ASSERT_TRUE(app().tap(cell->monthTextField));  // closes the picker
  EXPECT_TRUE(cell->dateOfBirthPickerView->isHidden());
  // Closed, the boxes keep the two-digit form the wheel wrote.
  EXPECT_EQ(cell->yearTextField->text(), "1990");
  EXPECT_EQ(cell->monthTextField->text(), "05");
  EXPECT_EQ(cell->dateTextField->text(), "02");
  drawGallery("BirthDatePicked");

  ASSERT_TRUE(app().tap(cell->ageGroupValueBackground));
  // A group that contains the birth date agrees with it, so the date stays. The next pick names a
  // group the date does not belong to; the two cannot both be right, and the later choice wins by
  // clearing the date, its parts and the boxes.
  ASSERT_TRUE(app().pickRow(cell->ageGroupPickerView, 1));  // the group of the birth date
  EXPECT_EQ(model.dateOfBirthValue, "19900502");
  ASSERT_TRUE(app().pickRow(cell->ageGroupPickerView, 0));  // another group
  EXPECT_EQ(model.dateOfBirthValue, "");
  EXPECT_FALSE(model.selectedYear);
  EXPECT_EQ(cell->yearTextField->text(), "");

  ASSERT_TRUE(app().tap(cell->ageGroupValueBackground));  // closes the age-group picker
  EXPECT_TRUE(cell->ageGroupPickerView->isHidden());
  auto tapped = app().tap(cell->femaleOptionView);
  ASSERT_TRUE(tapped) << tapped.error().description();
  EXPECT_TRUE(model.hasGender);
  EXPECT_FALSE(model.isGenderMale);
  // Going through the buttons proves both sides: the female one is marked and the other is not, so
  // no earlier mark is left behind.
  for (const auto& button : cell->genderButtons)
    EXPECT_EQ(button->isSelect, button->tag() == PersonalSettingsFieldsTableViewCell::femaleTag);
  EXPECT_TRUE(saveButton(screen)->isEnabled);
}

// Each unit and each answer not chosen is drawn as a choice: its own box beside the chosen
// one, not a loose word on the white page.
TEST_F(PersonalDetailsScreenTest, UnchosenUnitsAndAnswersAreOutlinedChoices) {
  start();
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  cell->layoutIfNeeded();
  ASSERT_EQ(cell->heightSegmentedControl->selectedSegmentIndex, 2) << "centimetres chosen";
  // The helper lists the segments found without an outline. Comparing with an empty list instead
  // of counting makes a failure name the ones concerned.
  EXPECT_EQ(bareSegments(*cell), std::vector<std::string>{});

  const auto rows = screen->tableView->numberOfRowsInSection(1);
  ASSERT_GE(rows, 2);
  screen->tableView->scrollToRow({1, rows - 1}, platform::ui::TableViewScrollPosition::bottom,
                                 false);
  app().settle();
  auto answered = std::dynamic_pointer_cast<vantaline::PersonalRoutinesTableViewCell>(
      screen->tableView->cellForRow({1, 0}));
  ASSERT_TRUE(answered);
  // Answering the first question gives the loop both kinds of row, one with a chosen answer and
  // others with none. The list is scrolled to its end beforehand so that the loop can reach the
  // rows from first to last.
  ASSERT_TRUE(app().tap(answered->routineControlSegment->buttons[0]));  // Yes
  for (int row = 0; row < rows; ++row) {
    auto routine = std::dynamic_pointer_cast<vantaline::PersonalRoutinesTableViewCell>(
        screen->tableView->cellForRow({1, row}));
    ASSERT_TRUE(routine) << row;
    EXPECT_EQ(bareSegments(*routine), std::vector<std::string>{}) << row;
  }
  drawGallery("Routines");
}

// The personal details of the profile, changed in sequences in which a later choice undoes or
// overrides an earlier one (a value typed, then the unit changed): Save is enabled exactly when
// what the form shows differs from the stored profile, and a save stores what it shows.
TEST_F(PersonalDetailsScreenTest, SaveFollowsWhatTheDetailsShowAfterEverySequence) {
  // The stride the app works out of the height (auto, whole centimetres), as a save of these
  // details stores it.
  start([](UserProfile& p) {
    p.setHeight("170.0");
    // 77 is the stride worked out for 170 cm. With another stored stride, typing 170 again would
    // recalculate it and leave a real difference, and the case that returns to the stored height
    // could not expect a disabled Save.
    p.setStride("77.0");
    p.setWeight("70.0");
  });
  using Cell = PersonalSettingsFieldsTableViewCell;
  using Step = std::function<void(Cell&)>;
  // Takes a pointer to a member and not a field, because each case opens a new screen with its own
  // cell. The step finds the field in whichever cell it is given, empties it as an edit and types
  // the text.
  const auto retype = [this](std::shared_ptr<vantaline::SuffixTextField> Cell::*field,
                             const char* text) {
    return Step([this, field, text](Cell& cell) {
      auto target = cell.*field;
      ASSERT_TRUE(app().tap(target));
      target->replaceCharacters({0, target->text().size()}, "");
      typeEach(target, text);
    });
  };
  // 0 pounds, 1 kilograms.
  const auto weightUnit = [this](int segment) {
    // The lambda returns at a failed ASSERT, but only from itself; the test body goes on. That is
    // why the loop compares the fatal-failure state before and after the steps.
    return Step([this, segment](Cell& cell) {
      ASSERT_TRUE(app().tap(cell.weightSegmentedControl->buttons[static_cast<size_t>(segment)]));
      app().settle();
    });
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // The defaults describe the stored profile, so a case names only what differs. Cases that end
    // where they began leave `changed` false and never reach the save.
    bool changed = false;
    // What the save stores: height, weight (kilograms) and the weight unit.
    const char* height = "170.0";
    const char* weight = "70.0";
    const char* unit = "kg";
  };
  // The second case types 75 as kilograms and then shows pounds: the weight stays 75.0 and only
  // the unit becomes lbs, since the profile keeps kilograms whatever the unit. The last case
  // returns to kilograms, so of its three steps only the height remains as a change.
  const std::vector<Case> cases{
      {"a height typed, then the stored one",
       {retype(&Cell::heightCmsTextField, "180"), retype(&Cell::heightCmsTextField, "170")}},
      {"a weight typed, then the unit changed",
       {retype(&Cell::weightTextField, "75"), weightUnit(0)},
       true,
       "170.0",
       "75.0",
       "lbs"},
      {"pounds, then kilograms again", {weightUnit(0), weightUnit(1)}},
      {"a weight typed, then the stored one",
       {retype(&Cell::weightTextField, "75"), retype(&Cell::weightTextField, "70")}},
      {"pounds, a height typed, kilograms again",
       {weightUnit(0), retype(&Cell::heightCmsTextField, "180"), weightUnit(1)},
       true,
       "180.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases may have saved other values, so the profile is put back before the screen
    // opens. Opening first would make the form start from the previous case's result.
    UserProfile stored = storedProfile();
    stored.setHeight("170.0");
    stored.setStride("77.0");
    stored.setWeight("70.0");
    stored.setWeightUnit("kg");
    store(stored);
    auto screen = open(InfoViewType::profile);
    auto cell = cellOf(screen);
    ASSERT_TRUE(cell && saveButton(screen));
    ASSERT_FALSE(saveButton(screen)->isEnabled) << "nothing changed yet";
    // Once a fatal failure has happened it stays on record for the whole test, so the state before
    // the steps is kept and only a change is blamed on them.
    const bool failedBefore = HasFatalFailure();
    for (const Step& step : c.steps)
      step(*cell);
    ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its control";
    // Closing the keyboard ends the editing of the last field, so Save is judged on a finished
    // value.
    screen->closeKeyboard();
    app().settle();
    EXPECT_EQ(saveButton(screen)->isEnabled, c.changed);
    if (!c.changed)
      continue;
    auto tapped = app().tapBarButton("Save");
    ASSERT_TRUE(tapped) << tapped.error().description();
    const UserProfile saved = storedProfile();
    EXPECT_EQ(saved.height(), c.height);
    EXPECT_EQ(saved.weight(), c.weight);
    EXPECT_EQ(saved.weightUnit(), c.unit);
    EXPECT_EQ(saved.heightUnit(), "cms");
  }
}

// What the number formatter reads as no number ("NaN") or no finite one ("\u221e") is no weight:
// the weight field refuses it when pasted, keeps the weight typed before and saves that weight.
TEST_F(PersonalDetailsScreenTest, ThePastedWordsForNoNumberAreNoWeight) {
  start();
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  EXPECT_EQ(typeEach(cell->weightTextField, "72"), "72");
  for (const char* pasted : {"NaN", "nan", "\u221e"}) {
    SCOPED_TRACE(pasted);
    // The range covers the whole of "72", so accepting the paste would replace the weight
    // entirely. The refusal has to leave both the text and the model's number as they were.
    EXPECT_FALSE(cell->weightTextField->replaceCharacters({0, 2}, pasted));
    EXPECT_EQ(cell->weightTextField->text(), "72");
    EXPECT_DOUBLE_EQ(screen->personalDetails->weightValue, 72);
  }
  // Leaving the field runs its range check. No message may appear, since the 72 typed before is
  // still the value.
  ASSERT_TRUE(app().tap(cell->heightCmsTextField));
  EXPECT_TRUE(cell->weightErrorView->isHidden());
  auto tapped = app().tapBarButton("Save");
  ASSERT_TRUE(tapped) << tapped.error().description();
  EXPECT_EQ(storedProfile().weight(), "72.0");
}

// With no weight in the profile, a unit tapped shows the newest stored reading in that unit, and
// Save keeps those kilograms with the unit shown.
TEST_F(PersonalDetailsScreenTest, WithoutAStoredWeightTheUnitsShowTheNewestReading) {
  // The country gives the weight toggle its third segment, which the stones step needs.
  start([](UserProfile& p) { p.setWeight(""); }, "GB");
  for (double kilograms : {79.0, 82.4}) {
    vantaline::Weight reading;
    // The 79.0 kg reading is dated two days back and the 82.4 kg one a single day back, in
    // milliseconds of the app's clock. Their different weights show which reading was taken.
    const int64_t taken =
        static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000) -
        (kilograms < 80 ? 2 : 1) * 86'400'000;
    reading.setStartDate(taken);
    reading.updateMeasurementLocalDate();
    reading.setMeasurement(kilograms);
    reading.setUpdatedTimestamp(taken);
    storeRecord(reading);
  }
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  auto& model = *screen->personalDetails;
  cell->weightTextField->setText("");
  model.weightValue = 0;
  // The flag is cleared with the text and the number, because a weight still marked as present
  // would keep the stored reading from being needed.
  model.hasWeight = false;

  ASSERT_TRUE(app().tap(cell->weightSegmentedControl->buttons[0]));  // pounds
  // 82.4 kg are 181.66 lb, shown as 181.7. In stones that is 12 * 14 = 168 lb and 13.7 lb more.
  // The model stays at exactly 82.4 through both switches, so Save does not store a value worked
  // back from rounded text.
  EXPECT_EQ(cell->weightTextField->text(), "181.7") << "the newer reading, 82.4 kg";
  EXPECT_DOUBLE_EQ(model.weightValue, 82.4);
  EXPECT_TRUE(model.hasWeight);
  EXPECT_EQ(model.weightUnitValue, "lbs");
  ASSERT_TRUE(app().tap(cell->weightSegmentedControl->buttons[2]));  // stones
  EXPECT_EQ(cell->weightStTextField->text(), "12");
  EXPECT_EQ(cell->weightLbTextField->text(), "13.7");
  EXPECT_DOUBLE_EQ(model.weightValue, 82.4);

  EXPECT_TRUE(saveButton(screen)->isEnabled);
  auto tapped = app().tapBarButton("Save");
  ASSERT_TRUE(tapped) << tapped.error().description();
  auto stored = storedProfile();
  EXPECT_EQ(stored.weight(), "82.4");
  EXPECT_EQ(stored.weightUnit(), "st");
}

// Without a watch or a scale every detail is optional: a height or a weight the user empties is a
// change that Save takes, and the profile then holds no such value, on the phone and in the
// upload. The other stored details stay as they were.
TEST_F(PersonalDetailsScreenTest, AnEmptiedHeightOrWeightIsSavedAsNoValue) {
  using Cell = PersonalSettingsFieldsTableViewCell;
  struct Case {
    const char* name;
    std::shared_ptr<vantaline::SuffixTextField> Cell::*field;
    const char* height;
    const char* weight;
  };
  // The expected values show that emptying one field touches only that field: an empty height goes
  // with the old weight, and an empty weight with the old height.
  const std::vector<Case> cases{{"the height", &Cell::heightCmsTextField, "", "70.0"},
                                {"the weight", &Cell::weightTextField, "170.0", ""}};
  auto standIn = startAtStandIn("US", "kg");
  ASSERT_TRUE(standIn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserProfile stored = storedProfile();
    stored.setHeight("170.0");
    stored.setStride("77.0");
    stored.setWeight("70.0");
    store(stored);
    auto screen = open(InfoViewType::profile);
    auto cell = cellOf(screen);
    ASSERT_TRUE(cell && saveButton(screen));
    ASSERT_FALSE(saveButton(screen)->isEnabled) << "nothing changed yet";
    auto field = (*cell).*c.field;
    ASSERT_TRUE(app().tap(field));
    ASSERT_TRUE(field->replaceCharacters({0, field->text().size()}, ""));
    // The tap moves the focus away and so ends the editing of the emptied field. The stride field
    // is used as the target but not changed.
    ASSERT_TRUE(app().tap(cell->strideCmsTextField));  // the emptied field ends editing
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(saveButton(screen)->isEnabled) << "an emptied value is a change";

    auto tapped = app().tapBarButton("Save");
    ASSERT_TRUE(tapped) << tapped.error().description();
    settleRunLoop(app());
    const UserProfile saved = storedProfile();
    EXPECT_EQ(saved.height(), c.height);
    EXPECT_EQ(saved.weight(), c.weight);
    EXPECT_EQ(saved.stride(), "77.0");
    const platform::Dictionary atService = standIn->profile(kEmail);
    // The fallback "-" tells an upload without the entry from one that carries an empty text.
    // Expecting "" therefore means that the emptied value was really sent; had it been left out,
    // the service could not know that it is gone.
    EXPECT_EQ(atService["height"].stringOr("-"), c.height);
    EXPECT_EQ(atService["weight"].stringOr("-"), c.weight);
    EXPECT_EQ(atService["stride"].stringOr("-"), "77.0");
    EXPECT_FALSE(
        std::dynamic_pointer_cast<PersonalDetailsViewController>(app().topViewController()))
        << "a successful save pops the screen";
  }
}

// In stones and pounds a weight is present while either field holds a number: a first weight
// typed there enables Save and is stored and uploaded in kilograms, and both fields emptied are no
// weight, saved as such instead of a weight of 0 refused as out of range.
TEST_F(PersonalDetailsScreenTest, StonesAndPoundsTypedOrEmptiedAreSavedAsTheyShow) {
  struct Case {
    const char* name;
    const char* stored;
    const char* stones;
    const char* pounds;
    const char* saved;
  };
  // 11 st are 154 lb or 69.853 kg, saved as 69.85. 11 st 4 lb are 158 lb or 71.668 kg, saved as
  // 71.67. In the first case the pounds stay empty and count as nothing, and in the last one both
  // are empty, which is no weight and not 0.
  const std::vector<Case> cases{{"a first weight in stones", "", "11", "", "69.85"},
                                {"a first weight in stones and pounds", "", "11", "4", "71.67"},
                                {"both fields emptied", "70.0", "", "", ""}};
  auto standIn = startAtStandIn("GB", "st");
  ASSERT_TRUE(standIn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserProfile stored = storedProfile();
    stored.setHeight("170.0");
    stored.setStride("77.0");
    stored.setWeight(c.stored);
    stored.setWeightUnit("st");
    store(stored);
    auto screen = open(InfoViewType::profile);
    auto cell = cellOf(screen);
    ASSERT_TRUE(cell && saveButton(screen));
    ASSERT_FALSE(cell->weightSecondaryStackView->isHidden()) << "the weight in stones and pounds";
    ASSERT_FALSE(saveButton(screen)->isEnabled) << "nothing changed yet";
    // Both fields are emptied as an edit even where nothing is typed afterwards; typing an empty
    // text adds no characters. Stones come first, so in the first case the visit to the empty
    // pounds field must not undo them.
    for (const auto& [field, text] : {std::pair{cell->weightStTextField, c.stones},
                                      std::pair{cell->weightLbTextField, c.pounds}}) {
      ASSERT_TRUE(app().tap(field));
      ASSERT_TRUE(field->replaceCharacters({0, field->text().size()}, ""));
      typeEach(field, text);
    }
    ASSERT_TRUE(app().tap(cell->strideCmsTextField));
    EXPECT_TRUE(saveButton(screen)->isEnabled);

    auto tapped = app().tapBarButton("Save");
    ASSERT_TRUE(tapped) << tapped.error().description();
    settleRunLoop(app());
    // The cell is still held after the screen has gone, so its message can be checked. A visible
    // one would mean that the emptied weight was read as 0 and judged out of range.
    EXPECT_TRUE(cell->weightErrorView->isHidden());
    const UserProfile saved = storedProfile();
    EXPECT_EQ(saved.weight(), c.saved);
    EXPECT_EQ(saved.weightUnit(), "st");
    EXPECT_EQ(saved.height(), "170.0");
    const platform::Dictionary atService = standIn->profile(kEmail);
    EXPECT_EQ(atService["weight"].stringOr("-"), c.saved);
    EXPECT_EQ(atService["height"].stringOr("-"), "170.0");
    EXPECT_FALSE(
        std::dynamic_pointer_cast<PersonalDetailsViewController>(app().topViewController()))
        << "a successful save pops the screen";
  }
}

// Another phone changes the height and the gender while this phone shows the details: the
// download stores them, and a save of a weight typed here keeps them, on the phone and at the
// service.
TEST_F(PersonalDetailsScreenTest, AHeightDownloadedWhileTheDetailsAreOpenIsKeptBySave) {
  auto standIn = startAtStandIn("US", "kg");
  ASSERT_TRUE(standIn);
  UserProfile stored = storedProfile();
  stored.setHeight("170.0");
  stored.setStride("77.0");
  stored.setWeight("70.0");
  stored.setGender("female");
  // The profile is stored as synced, so no local change is waiting when the other phone's values
  // are fetched.
  stored.setIsSynced(true);
  store(stored);
  auto screen = open(InfoViewType::profile);
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell && saveButton(screen));
  // The form was filled with 170.0. A save that wrote back the values it opened with would put
  // this height over the 182.0 downloaded later, which is what the rest of the test guards
  // against.
  EXPECT_EQ(cell->heightCmsTextField->text(), "170.0");

  // The change is made at the service only. It reaches the phone through syncProfile(), while the
  // screen stays open.
  standIn->updateProfile(kEmail, platform::Dictionary{{"height", "182.0"},
                                                      {"heightPrefUnit", "cms"},
                                                      {"weight", "70.0"},
                                                      {"stride", "77.0"},
                                                      {"gender", "male"},
                                                      {"country", "US"}});
  vantaline::SynchronizationManager::shared().syncProfile();
  settleRunLoop(app());
  // These two are asserted before the edit: if the download had not arrived, the final values
  // would say nothing about what Save keeps.
  ASSERT_EQ(storedProfile().height(), "182.0") << "the other phone's height arrived";
  ASSERT_EQ(storedProfile().gender(), "male");

  ASSERT_TRUE(app().tap(cell->weightTextField));
  cell->weightTextField->replaceCharacters({0, cell->weightTextField->text().size()}, "");
  typeEach(cell->weightTextField, "75");
  ASSERT_TRUE(app().tap(cell->strideCmsTextField));
  auto tapped = app().tapBarButton("Save");
  ASSERT_TRUE(tapped) << tapped.error().description();
  settleRunLoop(app());
  const UserProfile saved = storedProfile();
  // Only the weight was typed here, so it is the only detail that Save may take from the form;
  // height and gender have to remain as downloaded.
  EXPECT_EQ(saved.height(), "182.0");
  EXPECT_EQ(saved.weight(), "75.0");
  EXPECT_EQ(saved.stride(), "77.0");
  EXPECT_EQ(saved.gender(), "male");
  // The service is checked as well, because an upload built from the old form values would send
  // 170.0 and "female" back and undo the other phone's change there.
  const platform::Dictionary atService = standIn->profile(kEmail);
  EXPECT_EQ(atService["height"].stringOr("-"), "182.0");
  EXPECT_EQ(atService["gender"].stringOr("-"), "male");
  EXPECT_EQ(atService["weight"].stringOr("-"), "75.0");
}
}  // namespace
}  // namespace apptest::personaldetailsscreentest
