// A gallery of the themed components, drawn to a PNG a person can look at:
// build/app/gallery/ThemeGallery.png. Every segment preset left to right and right to left, the
// four check-box states, the day selection view, the app's sign-in screen (blue) and terms screen
// (white) as a phone shows them, dashed and rounded views.
#include <gtest/gtest.h>

#include <functional>

#include "account/SignInCompletion.h"
#include "account/SignInViewController.h"
#include "account/TermsAndConditionsViewController.h"
#include "account/UserAccount.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/CompositionRoot.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/CustomTextColorThemeButton.h"
#include "ui/SelectionView.h"
#include "ui/ViewClasses.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace apptest::themegallerytest {
namespace {

using namespace vantaline;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::Rect;

class GalleryScreen : public BaseViewController {};

std::shared_ptr<platform::ui::Label> caption(platform::ui::View& into,
                                             const std::string& text,
                                             Rect frame) {
  auto label = std::make_shared<platform::ui::Label>(frame);
  label->setFont(fontNamed("Lato-Bold", 11));
  label->setTextColor(colorFromHexString("#7B92AA", 1));
  label->setText(text);
  into.addSubview(label);
  return label;
}

// Every preset in a grid of four columns, each with a caption.
std::shared_ptr<platform::ui::View> segmentGrid() {
  const char* types[] = {"VitalBPDashboard",
                         "RewardsHistory",
                         "BloodPressurePulse",
                         "GoalsAverage",
                         "WeightMuscleFat",
                         "WeightMeasurement",
                         "Month",
                         "FeetCms",
                         "LbsKg",
                         "MedicationControl",
                         "OnOff",
                         "YesNo",
                         "Rewards"};
  auto grid = std::make_shared<platform::ui::View>(Rect(0, 0, 736, 200));
  grid->setBackgroundColor(Color::whiteColor());
  for (size_t i = 0; i < std::size(types); ++i) {
    double x = 8 + double(i % 4) * 182;
    double y = double(i / 4) * 50;
    std::string type = types[i];
    caption(*grid, type, Rect(x, y, 174, 14));
    auto control = std::make_shared<CustomSegmentedControl>(Rect(x, y + 16, 170, 30));
    grid->addSubview(control);
    bool twoSegments = type == "OnOff" || type == "YesNo" || type == "BloodPressurePulse" ||
                       type == "GoalsAverage" || type == "LbsKg" || type == "FeetCms";
    // The dashboard's page switch is drawn as its screen draws it: a white selector, so the
    // blue line under the chosen title shows.
    bool underlineOnly = type == "VitalBPDashboard";
    control->setSelectorColor(colorFromHexString(underlineOnly ? "#FFFFFF" : "#0168B5", 1));
    if (underlineOnly) {
      control->setTextColor(colorFromHexString("#53627C", 1));
      control->setTextSelectedColor(colorFromHexString("#0A1F44", 1));
    }
    // The unit switches and the month selector are square-cornered where screens use them: a
    // radius there would leave the chosen segment's fill poking out past its rounded border.
    bool squareCornered = type == "Month" || type == "FeetCms" || type == "LbsKg";
    control->setBorderRadius(squareCornered ? 0 : 6);
    control->setButtonBorderWidth(1);
    control->setOptions(twoSegments ? "One|Two" : "One|Two|Three");
    control->setSelectedIndex(1);
    control->setSegmentType(type);
    control->setSetBaseline(true);
    control->setOverrideProperties(type == "GoalsAverage");
  }
  grid->layoutIfNeeded();
  for (auto& control : grid->descendants<CustomSegmentedControl>())
    control->layoutIfNeeded();
  return grid;
}

std::shared_ptr<platform::ui::ImageView> imageView(const Image& image, Rect frame) {
  auto view = std::make_shared<platform::ui::ImageView>(frame);
  view->setImage(image);
  view->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  return view;
}

// How many views of that class a user sees on the screen: shown, in a shown superview chain,
// and at least partly inside the screen's bounds.
template <class Kind>
size_t visibleCount(platform::ui::View& screen) {
  size_t count = 0;
  for (const auto& view : screen.descendants<Kind>()) {
    bool shown = true;
    for (auto v = std::static_pointer_cast<platform::ui::View>(view); v && v.get() != &screen;
         v = v->superview())
      shown = shown && !v->isHidden() && v->alpha() > 0;
    const auto frame = view->convertRectTo(view->bounds(), &screen);
    if (shown && !frame.intersection(screen.bounds()).isEmpty())
      ++count;
  }
  return count;
}

// A screen of the app as a user opens it on a phone, inside the app's navigation, in the
// country the user chose, as the first screen of the navigation or pushed over another one: its
// picture once it has appeared and themed itself. `check` looks at the shown screen.
template <class Screen>
Image screenPicture(const std::function<std::shared_ptr<Screen>()>& make,
                    bool pushed,
                    const std::function<void(Screen&)>& check) {
  platform::ui::AppHarness phone("phone");
  registerApplicationClassesAndRecords();
  RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
  RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
  auto screen = make();
  if (!screen) {
    ADD_FAILURE() << "the screen is made";
    return Image();
  }
  auto navigation = std::make_shared<BaseNavigationController>();
  if (pushed)
    navigation->setViewControllers({std::make_shared<BaseViewController>(), screen}, false);
  else
    navigation->setViewControllers({screen}, false);
  phone.show(navigation);
  phone.settle();
  check(*screen);
  auto image = platform::ui::snapshotImage(1);
  return image ? *image : Image();
}

TEST(ThemeGalleryTest, EveryThemedComponentDrawsIntoOneScene) {
  // The sign-in screen (blue), the first screen of its navigation, and the terms screen a new
  // account accepts (white), pushed after the sign-up, as a user in the United States sees them.
  // Each shows its own controls: the sign-in its address and password fields, the terms their check
  // boxes.
  Image blue = screenPicture<SignInViewController>(
      [] {
        return platform::ui::Storyboard::named("Account")->instantiate<SignInViewController>(
            "SignInViewController");
      },
      false,
      [](SignInViewController& screen) {
        EXPECT_GE(visibleCount<platform::ui::TextField>(*screen.view()), 2u);
      });
  Image white = screenPicture<TermsAndConditionsViewController>(
      [] {
        auto account = std::make_shared<UserAccount>();
        account->email = "new.user@example.com";
        account->name = "New User";
        account->selectedCountry = "US";
        return TermsAndConditionsViewController::instantiate(false, account,
                                                             TermsAndConditionScreenFlow::signIn);
      },
      true,
      [](TermsAndConditionsViewController& screen) {
        EXPECT_GE(visibleCount<CustomCheckBox>(*screen.view()), 3u);
      });

  platform::ui::AppHarness harness("tablet");
  registerViewClasses(platform::ui::ClassRegistry::shared());
  auto gallery = std::make_shared<GalleryScreen>();
  harness.show(gallery);
  auto& root = *gallery->view();

  caption(root, "Segment presets, left to right (selection 1)", Rect(16, 12, 600, 14));
  auto leftToRight = segmentGrid();
  leftToRight->setFrame(Rect(16, 30, 736, 200));
  root.addSubview(leftToRight);

  caption(root, "Right to left (selection 1)", Rect(16, 236, 600, 14));
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  auto rightToLeft = segmentGrid();
  Image mirrored = asImage(*rightToLeft);
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  root.addSubview(imageView(mirrored, Rect(16, 254, 736, 200)));

  caption(root, "Check boxes: checked, unchecked, checked disabled, unchecked disabled",
          Rect(16, 462, 600, 14));
  using Status = CustomCheckBox::CustomCheckBoxStatus;
  const Status states[] = {Status::checked, Status::unchecked, Status::checkedDisabled,
                           Status::uncheckedDisabled};
  for (size_t i = 0; i < 4; ++i) {
    auto box = std::make_shared<CustomCheckBox>(Rect(24 + 60 * double(i), 482, 28, 28));
    box->layer()->borderWidth = 1.5;
    root.addSubview(box);
    box->themeChangeAction();
    box->setPadding(5);
    box->setCheckedCornerRadius(2);
    box->setCheckedColor(colorFromHexString("#0168B5", 1));
    box->setStatus(states[i]);
  }

  caption(root, "SelectionView", Rect(16, 520, 300, 14));
  auto selection = SelectionView::create(Rect(16, 538, 736, 96));
  root.addSubview(selection);
  selection->dateLabel->setText("Today");

  caption(root, "Dashed lines and rounded corners", Rect(16, 644, 400, 14));
  auto dashed = std::make_shared<platform::ui::View>(Rect(24, 672, 300, 2));
  root.addSubview(dashed);
  drawDashedLine(*dashed, colorFromHexString("#0168B5", 1), false);
  auto vertical = std::make_shared<platform::ui::View>(Rect(24, 684, 60, 60));
  root.addSubview(vertical);
  drawDashedLine(*vertical, colorFromHexString("#D0021B", 1), true);
  auto rounded = std::make_shared<platform::ui::View>(Rect(110, 684, 120, 60));
  rounded->setBackgroundColor(colorFromHexString("#EFF5FA", 1));
  roundCorners(*rounded, 16, 2, colorFromHexString("#0168B5", 1));
  root.addSubview(rounded);

  caption(root, "Themed screens: sign-in (blue) and terms (white)", Rect(360, 644, 400, 14));
  root.addSubview(imageView(blue, Rect(360, 662, 180, 320)));
  root.addSubview(imageView(white, Rect(560, 662, 180, 320)));
  harness.settle();

  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  auto written = platform::ui::snapshot(folder / "ThemeGallery.png");
  ASSERT_TRUE(written) << written.error();
  auto image = platform::ui::snapshotImage(1);
  ASSERT_TRUE(image);
  // The white screen's background was themed white and the blue one blue.
  auto bluePixel = blue.pixel(int(20 * blue.scale()), int(400 * blue.scale()));
  ASSERT_TRUE(bluePixel);
  EXPECT_EQ(*bluePixel, (platform::graphics::Pixel{0x01, 0x68, 0xB5, 255}));
  auto whitePixel = white.pixel(int(20 * white.scale()), int(400 * white.scale()));
  ASSERT_TRUE(whitePixel);
  EXPECT_EQ(*whitePixel, (platform::graphics::Pixel{255, 255, 255, 255}));
}

}  // namespace
}  // namespace apptest::themegallerytest
