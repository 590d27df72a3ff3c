#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

using namespace platform;
using namespace platform::ui;

namespace {

void writeImage(const fs::path& path, int width, int height) {
  graphics::Image image(width, height);
  image.setPixel(0, 0, {255, 0, 0, 255});
  ASSERT_TRUE(files::writeFileAtomically(path, *image.pngData()));
}

class PortraitOnly : public ApplicationDelegate {
 public:
  InterfaceOrientationMask supportedInterfaceOrientations(Window*) override {
    return InterfaceOrientationMask::portrait;
  }
};

}  // namespace

class UiAssetsAndSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    root_ = files::makeTemporaryDirectory();
    Bundle::setResourceRoot(root_);
  }
  void TearDown() override {
    platform::testing::resetAll();
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(UiAssetsAndSceneTest, ImagesAreFoundByNameScaleAndPathInTheBundle) {
  writeImage(root_ / "Images/Icon@2x.png", 20, 10);
  writeImage(root_ / "Images/Icon@3x.png", 30, 15);
  writeImage(root_ / "Images/Plain.png", 8, 8);
  writeImage(root_ / "Assets.bundle/EU/Icon@2x.png", 40, 40);
  writeImage(root_ / "Images/Photo.png", 4, 4);
  Screen::main().apply(*DeviceProfile::named("phone"));  // scale 2

  auto icon = imageNamed("Icon");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->scale(), 2);
  EXPECT_EQ(icon->size().width, 10);
  Screen::main().apply(*DeviceProfile::named("phone-notch"));  // scale 3
  EXPECT_EQ(imageNamed("Icon")->pixelWidth(), 30);
  auto plain = imageNamed("Plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->scale(), 1);
  EXPECT_EQ(imageNamed("Assets.bundle/EU/Icon")->pixelWidth(), 40);
  EXPECT_EQ(imageNamed("Photo.png")->pixelWidth(), 4);
  for (const char* missing :
       {"", "Nope", "../Images/Icon", "Images/../Images/Icon", "Icon/", "Photo.jpg"})
    EXPECT_FALSE(imageNamed(missing)) << missing;
  EXPECT_EQ(imageWithContentsOfFile(root_ / "Images/Plain.png")->pixelWidth(), 8);
  EXPECT_FALSE(imageWithContentsOfFile(root_ / "Images/none.png"));
}

// Pictures are decoded once and kept: a file replaced in place is read afresh, and a change to one
// picture handed out never shows in the next.
TEST_F(UiAssetsAndSceneTest, AKeptPictureFollowsItsFileAndStaysAsDecoded) {
  writeImage(root_ / "Images/Kept.png", 8, 8);
  auto first = imageNamed("Kept");
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->setPixel(0, 0, {0, 0, 255, 255}));
  auto again = imageNamed("Kept");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->pixel(0, 0), (graphics::Pixel{255, 0, 0, 255}));

  writeImage(root_ / "Images/Kept.png", 12, 6);
  EXPECT_EQ(imageNamed("Kept")->pixelWidth(), 12);
  fs::remove(root_ / "Images/Kept.png");
  EXPECT_FALSE(imageNamed("Kept"));
}

// A localisation's own picture stands in for the shared one wherever the texts come from that
// localisation: by the preferred languages, or by the app's own choice when it makes one, followed
// as it changes; a localisation without the picture falls back to the shared one.
TEST_F(UiAssetsAndSceneTest, ALocalisedPictureComesFromTheLocalisationOfTheTexts) {
  writeImage(root_ / "Images/Slide@2x.png", 10, 10);
  writeImage(root_ / "Assets.bundle/Badge@2x.png", 10, 10);
  writeImage(root_ / "ar.lproj/Images/Slide@2x.png", 20, 10);
  writeImage(root_ / "ar.lproj/Assets.bundle/Badge@2x.png", 20, 10);
  writeImage(root_ / "de.lproj/Images/Other@2x.png", 30, 10);
  ASSERT_TRUE(files::writeTextAtomically(root_ / "ja.lproj/Localizable.json", "{}"));
  Screen::main().apply(*DeviceProfile::named("phone"));  // scale 2

  std::optional<std::string> appChoice;
  struct Case {
    const char* what;
    const char* preferred;
    std::optional<std::string> appLanguage;  // the override's choice; none: no choice made
    int slideWidth;
  };
  const Case cases[] = {
      {"the device's language ships the picture", "ar", std::nullopt, 20},
      {"a language with no images folder", "ja", std::nullopt, 10},
      {"a language whose images lack the picture", "de", std::nullopt, 10},
      {"the app's language over the device's", "ja", "ar", 20},
      {"the app's language changed back", "ar", "ja", 10},
      {"a choice left to the platform", "ar", "", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Locale::setPreferredLanguages(std::vector<std::string>{c.preferred});
    if (c.appLanguage) {
      appChoice = c.appLanguage->empty() ? std::nullopt : c.appLanguage;
      Bundle::setLocalizationOverride(
          [](const Bundle& bundle, const std::string& key, const std::optional<std::string>& value,
             const std::optional<std::string>& table) {
            return bundle.platformLocalizedString(key, value, table);
          },
          [&appChoice](const Bundle&) { return appChoice; });
    }
    auto slide = imageNamed("Slide");
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->pixelWidth(), c.slideWidth);
    EXPECT_EQ(imageNamed("Assets.bundle/Badge")->pixelWidth(), c.slideWidth) << "a path's folder";
    EXPECT_EQ(imageNamed("Other").has_value(), std::string(c.preferred) == "de")
        << "a localisation's picture is its own";
  }
}

TEST_F(UiAssetsAndSceneTest, AGeometryRequestTurnsTheScreenWithinTheSupportedOrientations) {
  AppHarness harness;
  harness.show(std::make_shared<ViewController>());
  auto scene = WindowScene::firstConnected();
  ASSERT_EQ(scene->keyWindow(), harness.window());
  EXPECT_EQ(scene->interfaceOrientation(), InterfaceOrientation::portrait);

  int refusals = 0;
  scene->requestGeometryUpdate(InterfaceOrientationMask::landscapeRight,
                               [&](const Error&) { ++refusals; });
  harness.settle();
  EXPECT_EQ(refusals, 0);
  EXPECT_EQ(scene->interfaceOrientation(), InterfaceOrientation::landscapeRight);
  EXPECT_EQ(harness.window()->frame().size.width, Screen::main().profile().size.height);

  Application::shared().setDelegate(std::make_shared<PortraitOnly>());
  Error refusal;
  scene->requestGeometryUpdate(InterfaceOrientationMask::landscape, [&](const Error& e) {
    refusal = e;
    ++refusals;
  });
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(refusal.domain(), "UISceneErrorDomain");
  EXPECT_EQ(refusal.code(), 101);
  EXPECT_EQ(scene->interfaceOrientation(), InterfaceOrientation::landscapeRight);
  scene->requestGeometryUpdate(InterfaceOrientationMask::all, nullptr);
  EXPECT_EQ(scene->interfaceOrientation(), InterfaceOrientation::portrait);
  Application::shared().setDelegate(nullptr);
}

// A screen whose supported orientations the test changes.
class ScreenWithOrientations : public ViewController {
 public:
  InterfaceOrientationMask mask = InterfaceOrientationMask::all;
  InterfaceOrientationMask supportedInterfaceOrientations() override { return mask; }
};

TEST_F(UiAssetsAndSceneTest, AScreenThatNoLongerAllowsTheOrientationTurnsTheScene) {
  AppHarness harness;
  auto screen = std::make_shared<ScreenWithOrientations>();
  harness.show(screen);
  harness.rotate(InterfaceOrientation::landscapeLeft);
  screen->setNeedsUpdateOfSupportedInterfaceOrientations();  // still allowed: nothing turns
  EXPECT_EQ(Screen::main().orientation(), InterfaceOrientation::landscapeLeft);
  screen->mask = InterfaceOrientationMask::portrait;
  screen->setNeedsUpdateOfSupportedInterfaceOrientations();
  EXPECT_EQ(Screen::main().orientation(), InterfaceOrientation::portrait);
  EXPECT_EQ(harness.window()->frame().size.width, Screen::main().profile().size.width);

  // The screen reader's focus follows the last layout change, held weakly.
  auto focus = std::make_shared<View>();
  Accessibility::postLayoutChanged(focus);
  EXPECT_EQ(Accessibility::layoutChangedFocus(), focus);
  focus.reset();
  EXPECT_FALSE(Accessibility::layoutChangedFocus());
}

// A container that makes its children compact in width.
class CompactWidthContainer : public ViewController {
 public:
  std::optional<TraitCollection> overrideTraitCollectionForChild(const ViewController&) override {
    return TraitCollection{UserInterfaceIdiom::unspecified, UserInterfaceSizeClass::compact,
                           UserInterfaceSizeClass::unspecified};
  }
};

TEST_F(UiAssetsAndSceneTest, TraitsFollowTheDeviceAndOrientationAndAContainersOverride) {
  using SizeClass = UserInterfaceSizeClass;
  const struct {
    const char* profile;
    InterfaceOrientation orientation;
    SizeClass width;
    SizeClass height;
  } cases[] = {
      {"phone", InterfaceOrientation::portrait, SizeClass::compact, SizeClass::regular},
      {"phone", InterfaceOrientation::landscapeLeft, SizeClass::compact, SizeClass::compact},
      {"phone-large", InterfaceOrientation::landscapeRight, SizeClass::regular, SizeClass::compact},
      {"tablet", InterfaceOrientation::portrait, SizeClass::regular, SizeClass::regular},
      {"tablet", InterfaceOrientation::landscapeLeft, SizeClass::regular, SizeClass::regular},
  };
  for (const auto& c : cases) {
    AppHarness harness(c.profile);
    harness.rotate(c.orientation);
    auto screen = std::make_shared<ViewController>();
    auto traits = screen->traitCollection();
    EXPECT_EQ(traits.horizontalSizeClass, c.width) << c.profile;
    EXPECT_EQ(traits.verticalSizeClass, c.height) << c.profile;
    EXPECT_EQ(traits.userInterfaceIdiom, Screen::main().userInterfaceIdiom()) << c.profile;
  }

  AppHarness harness("tablet");
  auto container = std::make_shared<CompactWidthContainer>();
  auto middle = std::make_shared<ViewController>();
  auto child = std::make_shared<ViewController>();
  container->addChild(middle);
  middle->addChild(child);
  const TraitCollection expected{UserInterfaceIdiom::pad, SizeClass::compact, SizeClass::regular};
  EXPECT_EQ(middle->traitCollection(), expected);
  EXPECT_EQ(child->traitCollection(), expected);  // passed down through a plain container
}

// The safe area as a device is held: a phone turned has no status bar and its sensor housing's
// inset at the sides; a tablet keeps its status bar along the top either way.
TEST_F(UiAssetsAndSceneTest, TheSafeAreaFollowsTheDeviceAndHowItIsHeld) {
  const struct {
    const char* profile;
    InterfaceOrientation orientation;
    EdgeInsets insets;
  } cases[] = {
      {"phone", InterfaceOrientation::portrait, {20, 0, 0, 0}},
      {"phone", InterfaceOrientation::landscapeLeft, {0, 0, 0, 0}},
      {"phone-notch", InterfaceOrientation::landscapeRight, {0, 44, 21, 44}},
      {"tablet", InterfaceOrientation::portrait, {20, 0, 0, 0}},
      {"tablet", InterfaceOrientation::landscapeLeft, {20, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    AppHarness harness(c.profile);
    harness.rotate(c.orientation);
    EXPECT_EQ(Screen::main().safeAreaInsets(), c.insets) << c.profile << " " << int(c.orientation);
  }
}

TEST_F(UiAssetsAndSceneTest, ALabelFindsTheCharacterItDrawsAtAPoint) {
  auto label = std::make_shared<Label>(Rect(0, 0, 300, 80));
  label->setFont(*graphics::FontRegistry::shared().font("Lato-Regular", 20));
  EXPECT_FALSE(label->characterIndexAt({10, 40}));
  label->setText("Read the terms");
  double width = graphics::AttributedString("Read", {label->font()}).size().width;
  // The text is centred vertically: the top rows of the label hold no character.
  EXPECT_FALSE(label->characterIndexAt({2, 2}));
  EXPECT_EQ(label->characterIndexAt({2, 40}), 0u);
  EXPECT_EQ(label->characterIndexAt({width + 2, 40}), 4u);
  EXPECT_FALSE(label->characterIndexAt({290, 40}));
}

TEST_F(UiAssetsAndSceneTest, ScreensInsideContainersAnswerWhatTheirRootContainerPresents) {
  AppHarness harness;
  auto first = std::make_shared<ViewController>();
  auto navigation = NavigationController::create(first);
  harness.show(navigation);
  EXPECT_EQ(first->presentedViewController(), nullptr);
  auto sheet = std::make_shared<ViewController>();
  first->present(sheet, false);
  harness.settle();
  EXPECT_EQ(navigation->presentedViewController(), sheet);
  EXPECT_EQ(first->presentedViewController(), sheet);
  EXPECT_EQ(navigation->visibleViewController(), sheet);
  EXPECT_EQ(sheet->presentedViewController(), nullptr);
  sheet->dismiss(false);
  harness.settle();
  EXPECT_EQ(first->presentedViewController(), nullptr);
  EXPECT_EQ(navigation->visibleViewController(), first);
}
