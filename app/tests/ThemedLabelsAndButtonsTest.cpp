// Themed labels and buttons: localised scene texts in the day colour, alignment under either
// direction, "themeChange" restyling without a second lookup, the padding label's sizes, the green
// button's one width constraint and one tap, fixed colours and the region's own pictures.
#include <gtest/gtest.h>

#include <functional>

#include "RegionTestSupport.h"
#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "screen/ThemeUtility.h"
#include "ui/ColorHelpers.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewClasses.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace apptest::themedlabelsandbuttonstest {
namespace {

using namespace vantaline;
using platform::graphics::Color;
using platform::ui::Rect;
using platform::ui::TextAlignment;

// The alpha is fixed at 1, so comparing with a colour from here also demands that the shown colour
// is fully opaque.
Color hex(const char* text) {
  return colorFromHexString(text, 1);
}

// A nib of one view of the class with the given scene properties.
std::shared_ptr<platform::ui::View> fromScene(const std::string& node) {
  // The node must be one complete JSON object, because it is pasted in as the value of "view". The
  // three braces at the end close "One", "scenes" and the document.
  std::string json = R"({"scenes": {"One": {"nib": true, "view": )" + node + "}}}";
  auto board = platform::ui::Storyboard::parse(json, "One");
  // A function that returns a value cannot use the ASSERT macros, so a parse error is recorded
  // here and null goes back. Callers therefore assert on the cast result before they touch the
  // view.
  EXPECT_TRUE(board) << board.error();
  return board ? (*board)->instantiateNib("One", nullptr) : nullptr;
}

// Registers the view classes and a counting localizer before each test. A text taken from a scene
// passes through the localizer, so its result and the number of lookups can both be checked.
class ThemedLabelsAndButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerViewClasses(platform::ui::ClassRegistry::shared());
    // The localizer is set for the whole process and captures this fixture, so it must not outlive
    // it; TearDown takes it away again.
    platform::ui::Storyboard::setLocalizer([this](const std::string& key) {
      ++lookups;
      if (key == "def_ok")
        return std::string("OK");
      if (key == "greeting")
        return std::string("Hello");
      // An unknown key comes back unchanged, so a text that has no translation here still shows as
      // it was written.
      return key;
    });
  }
  void TearDown() override {
    platform::ui::Storyboard::setLocalizer(nullptr);
    // The direction is also process-wide. Resetting it here covers a test that stops at a failed
    // ASSERT while right to left is still forced.
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
  }
  static void postThemeChange() {
    platform::NotificationCenter::defaultCenter().post(notificationname::themeChange());
  }

  platform::ui::AppHarness harness;
  // Counts every call of the localizer, known key or not. Tests compare it before and after a step
  // to prove that the step looked nothing up.
  int lookups = 0;
};

TEST_F(ThemedLabelsAndButtonsTest, ADefaultLabelShowsItsKeysTranslationAndAlignsByDirection) {
  auto label = std::dynamic_pointer_cast<DefaultLabel>(
      fromScene(R"({"class": "DefaultLabel", "text": "def_ok", "alignment": 2})"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "OK");
  EXPECT_EQ(label->textColor(), hex("#0A1F44"));
  // The scene asks for an alignment of its own, yet the label ends up at the left, the side where
  // reading starts under the default direction.
  EXPECT_EQ(label->textAlignment(), TextAlignment::left);

  // With no text in the scene the label holds an empty string, not a leftover key or a
  // placeholder.
  auto empty = std::dynamic_pointer_cast<DefaultLabel>(fromScene(R"({"class": "DefaultLabel"})"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->text(), "");

  // One row per given alignment and direction. Only centre survives as given; right under left to
  // right turns into left, and natural under right to left is resolved to right.
  struct Case {
    TextAlignment given;
    bool rightToLeft;
    TextAlignment shown;
  };
  const Case cases[] = {{TextAlignment::right, false, TextAlignment::left},
                        {TextAlignment::right, true, TextAlignment::right},
                        {TextAlignment::natural, true, TextAlignment::right},
                        {TextAlignment::center, false, TextAlignment::center},
                        {TextAlignment::center, true, TextAlignment::center}};
  for (const auto& c : cases) {
    // The direction is set before the label is created and set up, so no part of its set-up runs
    // under the direction of the previous row.
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::unspecified);
    DefaultLabel one;
    one.setText("greeting");
    one.setTextAlignment(c.given);
    // A label built in code is not woken from a scene, so the set-up is called by hand. It does
    // both jobs at once: it resolves the alignment and replaces the key "greeting" with its
    // translation.
    one.setupLabel();
    EXPECT_EQ(one.textAlignment(), c.shown) << int(c.given) << " rtl " << c.rightToLeft;
    EXPECT_EQ(one.text(), "Hello");
  }
}

// Each label is first given a colour unlike the theme's, then one theme change is posted. What was
// overwritten and what was kept then shows which labels follow the theme.
TEST_F(ThemedLabelsAndButtonsTest, ThemeChangeRestoresLabelColoursWithoutLocalisingAgain) {
  auto screen = std::make_shared<BaseViewController>();
  screen->loadViewIfNeeded();
  auto label = std::dynamic_pointer_cast<DefaultLabel>(
      fromScene(R"({"class": "DefaultLabel", "text": "def_ok"})"));
  auto understanding = std::make_shared<UnderStandingYourReadingLabel>();
  // With this flag off the label sits out the theme change, so the #111111 set below has to be
  // there afterwards.
  understanding->isThemeEnable = false;
  auto custom = std::make_shared<CustomLabel>();
  auto background = std::make_shared<DayBlueNightGreyBackgroundLabel>();
  auto localizedLabel = std::make_shared<LocalizedLabel>();
  // The labels must hang in the screen's tree, since the observers are added from its root view.
  // The list type is spelled out because a braced list of pointers to different classes has no
  // common type to deduce.
  for (std::shared_ptr<platform::ui::View> view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{label, understanding, custom,
                                                                  background, localizedLabel})
    screen->view()->addSubview(view);
  custom->setTextColor(hex("#123456"));
  custom->setNightTextColor(hex("#FFFFFF"));
  background->setBackgroundColor(hex("#654321"));
  understanding->setTextColor(hex("#111111"));
  label->setTextColor(Color::black());
  // Puts the raw key back as the text. If the theme change localised again, the label would read
  // "OK" afterwards instead of "def_ok".
  label->setText("def_ok");
  localizedLabel->setNeedThemeChange(false);
  localizedLabel->setTextColor(Color::black());
  EXPECT_EQ(background->backgroundColor(), hex("#654321")) << "nothing at load";

  ThemeUtility::addThemeObservers(screen->view());
  // Read after the scene label has already used its lookup, so the later comparison measures the
  // theme change alone.
  int before = lookups;
  postThemeChange();
  EXPECT_EQ(label->textColor(), hex("#0A1F44"));
  EXPECT_EQ(label->text(), "def_ok") << "the theme step does not localise";
  EXPECT_EQ(lookups, before);
  EXPECT_EQ(understanding->textColor(), hex("#111111"));
  EXPECT_EQ(custom->textColor(), hex("#123456")) << "only a night colour was set";
  EXPECT_EQ(background->backgroundColor(), hex("#00589A"));
  EXPECT_EQ(localizedLabel->textColor(), hex("#0A1F44")) << "whatever needThemeChange holds";
  // The notification centre is shared by the whole process, so the observers are taken out before
  // the screen and its labels go away.
  ThemeUtility::removeThemeObservers(screen->view());
}

// The key counts at one moment only, when the scene wakes the label. It replaces the scene's own
// text "x", and a key set later leaves the shown text alone.
TEST_F(ThemedLabelsAndButtonsTest, ALocalizedLabelReadsItsKeyOnlyWhenWoken) {
  auto label = std::dynamic_pointer_cast<LocalizedLabel>(fromScene(
      R"({"class": "LocalizedLabel", "text": "x", "inspectables": {"localizeKey": "def_ok"}})"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "OK");
  EXPECT_EQ(label->localizeKey(), "OK") << "reading answers the text";
  // The localizer does know "greeting", so a label that reacted to the setter would now read
  // "Hello".
  label->setLocalizeKey(std::string("greeting"));
  EXPECT_EQ(label->text(), "OK");
}

TEST_F(ThemedLabelsAndButtonsTest, APaddingLabelPadsOnATabletOnly) {
  PaddingLabel label(Rect(0, 0, 200, 40));
  label.setText("Padded");
  // The qualified call passes by PaddingLabel's override and gives the plain label's size, the
  // yardstick for the padding in both halves of the test.
  platform::ui::Size natural = label.Label::intrinsicContentSize();
  platform::ui::Size proposal{123, 45};
  EXPECT_EQ(label.sizeThatFits(proposal), proposal) << "a phone answers the proposal";
  EXPECT_EQ(label.intrinsicContentSize(), natural);

  // From here on the device is a tablet. A new label is built after the switch, so that it is
  // created and measured on the same device.
  platform::ui::AppHarness tablet("tablet");
  PaddingLabel padded(Rect(0, 0, 200, 40));
  padded.setText("Padded");
  EXPECT_EQ(padded.intrinsicContentSize().width, padded.Label::intrinsicContentSize().width + 20);
  EXPECT_EQ(padded.sizeThatFits(proposal).width, padded.Label::sizeThatFits(proposal).width + 20);
  // The left inset alone accounts for the 20 points by which both widths above grew.
  EXPECT_EQ(padded.insetsInForce().left, 20);
}

// Configures the same button twice and then taps it once. A width constraint or a handler left
// over from the first call would show up as a second width or a second entry in the taps.
TEST_F(ThemedLabelsAndButtonsTest, TheGreenButtonKeepsOneWidthAndCallsItsHandlerOnce) {
  auto screen = std::make_shared<BaseViewController>();
  screen->loadViewIfNeeded();
  auto button = std::make_shared<DayGreenNightBlueButton>(Rect(20, 100, 120, 30));
  screen->view()->addSubview(button);
  harness.show(screen);

  // The tap itself has to land, which needs the button on the shown screen. With no handler set
  // yet it must pass without effect.
  ASSERT_TRUE(harness.tap(button)) << "an unconfigured button does nothing";
  platform::graphics::Image image(48, 20, 2);  // 24 points wide
  std::vector<bool> taps;
  std::string title = "Taken";
  // Measured with the font the button is expected to use, so the expected width follows the font's
  // real metrics instead of a fixed number.
  double titleWidth = themedviews::textWidth(title, fontNamed("Lato-Bold", 11));
  for (int call = 0; call < 2; ++call)
    button->configure(title, true, image, hex("#BF1919"), [&](bool on) { taps.push_back(on); });
  size_t widths = 0;
  for (auto& c : button->constraintsAffecting())
    if (c->firstAttribute() == platform::ui::LayoutAttribute::width) {
      ++widths;
      // The width is the picture, the title and 40 points more. If the title measured 30 points,
      // the constant would be 24 + 30 + 40 = 94.
      EXPECT_DOUBLE_EQ(c->constant(), 24 + titleWidth + 40);
    }
  EXPECT_EQ(widths, 1u);
  EXPECT_EQ(button->titleLabel()->font(), fontNamed("Lato-Bold", 11));
  EXPECT_EQ(button->titleLabel()->minimumScaleFactor, 0.5);
  EXPECT_EQ(button->backgroundColor(), hex("#BF1919"));
  ASSERT_TRUE(harness.tap(button));
  // Exactly one entry, and it is true: the second configure replaced the first handler instead of
  // joining it.
  EXPECT_EQ(taps, std::vector<bool>{true});

  // With neither title nor picture there is nothing to measure, so the button gets no width
  // constraint, while the background colour and the white title colour need no content. A null
  // handler is accepted as well.
  auto plain = std::make_shared<DayGreenNightBlueButton>();
  plain->configure(std::nullopt, false, std::nullopt, hex("#009E6A"), nullptr);
  EXPECT_TRUE(plain->constraints().empty());
  EXPECT_EQ(plain->titleColorForState(platform::ui::ControlState::normal), Color::whiteColor());
}

// The picture and the title of the green button stand side by side with a gap either way: the
// picture first left to right, after the title right to left.
TEST_F(ThemedLabelsAndButtonsTest, TheGreenButtonKeepsItsPictureClearOfItsTitleEitherWay) {
  for (bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    // Set before the button is made and configured, so that its insets and layout are worked out
    // under the direction being tested.
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    auto screen = std::make_shared<BaseViewController>();
    screen->loadViewIfNeeded();
    auto button = std::make_shared<DayGreenNightBlueButton>(Rect(20, 100, 160, 30));
    screen->view()->addSubview(button);
    button->configure(std::string("Mark as not taken"), true,
                      platform::ui::imageNamed("Unconsumed"), hex("#BF1919"), nullptr);
    harness.show(screen);
    // The frames below are only meaningful after layout has run, so the screen is shown and
    // settled first.
    harness.settle();
    const Rect picture = button->imageView()->frame();
    const Rect title = button->titleLabel()->frame();
    // Stops the test if the picture was not found. The gap would otherwise be measured from an
    // empty frame and prove nothing.
    ASSERT_GT(picture.size.width, 0);
    if (rightToLeft)
      EXPECT_NEAR(picture.minX() - title.maxX(), 5, 0.5);
    else
      EXPECT_NEAR(title.minX() - picture.maxX(), 5, 0.5);
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

// These controls keep one set of colours however often the theme change comes. A night colour that
// was set stays unused, and the tag decides between two looks of the same class.
TEST_F(ThemedLabelsAndButtonsTest, FixedButtonColoursHoldOverThemeChanges) {
  auto screen = std::make_shared<BaseViewController>();
  screen->loadViewIfNeeded();
  auto red = std::make_shared<DayBlueNightGreyTextColorButton>();
  // Tag 101 turns this button's title and border to #CF1B1B. The untagged button of the same class
  // beside it gets the #0168B5 border.
  red->setTag(101);
  auto blue = std::make_shared<DayBlueNightGreyTextColorButton>();
  auto dark = std::make_shared<DayBlackNightWhiteTextColorButton>();
  auto tinted = std::make_shared<CustomImageTextColorThemeButton>();
  tinted->setTitleColor(hex("#222222"));
  tinted->setNightColor(hex("#FFFFFF"));
  auto view = std::make_shared<DayBlueNightGreyBackgroundView>();
  view->setBackgroundColor(hex("#333333"));
  for (std::shared_ptr<platform::ui::View> v :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{red, blue, dark, tinted, view})
    screen->view()->addSubview(v);
  ThemeUtility::addThemeObservers(screen->view());
  // Adding the observers does not restyle by itself; the view keeps its own colour until the first
  // notification arrives.
  EXPECT_EQ(view->backgroundColor(), hex("#333333"));
  // The second round starts from controls that are already themed, so it shows that restyling
  // twice gives the same result as restyling once.
  for (int i = 0; i < 2; ++i) {
    postThemeChange();
    EXPECT_EQ(red->titleColorForState(platform::ui::ControlState::normal), hex("#CF1B1B"));
    EXPECT_EQ(borderColor(*red), hex("#CF1B1B"));
    EXPECT_EQ(borderColor(*blue), hex("#0168B5"));
    EXPECT_EQ(dark->titleColorForState(platform::ui::ControlState::normal), hex("#0A1F44"));
    EXPECT_EQ(tinted->titleColorForState(platform::ui::ControlState::normal), hex("#222222"));
    EXPECT_EQ(view->backgroundColor(), hex("#00589A"));
  }
  ThemeUtility::removeThemeObservers(screen->view());

  auto grey = std::dynamic_pointer_cast<EnableGreenDisableGreyButton>(
      fromScene(R"({"class": "EnableGreenDisableGreyButton", "enabled": false})"));
  ASSERT_TRUE(grey);
  EXPECT_FALSE(grey->isEnabled());
  EXPECT_EQ(grey->backgroundColor(), hex("#009E6A")) << "green until the flag is next set";
  // The flag is already false, so this sets the same value again. The setter has to recolour on
  // every call and not only when the value changes, or the button would stay green here.
  grey->setEnabled(false);
  EXPECT_EQ(grey->backgroundColor(), hex("#A9B0BD"));
  grey->setEnabled(true);
  EXPECT_EQ(grey->backgroundColor(), hex("#009E6A"));
}

// Uses the region fixture instead of the scene one, because these tests need countries,
// configurations and pictures written to a resource folder of their own.
class RegionPictureTest : public RegionTest {};

TEST_F(RegionPictureTest, ARegionsOwnPictureWinsOverTheCatalogues) {
  // Writes a 2 by 2 opaque grey PNG under the resource folder. The grey level works as a label:
  // reading one pixel back tells which of two files with the same name was loaded.
  auto picture = [this](const std::string& path, uint8_t level) {
    platform::graphics::Image image(2, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        image.setPixel(x, y, {level, level, level, 255});
    auto file = resources_ / (path + ".png");
    // The folders come first, since the bundle paths are several levels deep and the file is
    // written straight into the last one.
    ASSERT_TRUE(platform::files::createDirectories(file.parent_path()));
    ASSERT_TRUE(platform::files::writeFileAtomically(file, *image.pngData()));
  };
  // The second value ties a country to its region, whose code starts the name of the configuration
  // file. Only the EU file names an assets bundle, so US has nothing but the common pictures.
  writeCountries({country("US", "NA"), country("DE", "EU")});
  write("NADefaultConfiguration.json", R"({"DISPLAY_CONFIGURATION": {}})");
  write("EUDefaultConfiguration.json",
        R"({"DISPLAY_CONFIGURATION": {"ASSETS_BUNDLE": "RegionA"}})");
  // Both pictures exist for either country. Level 10 for US therefore shows that the bundle was
  // left alone, and level 30 for DE that it was preferred, not merely used as a fallback.
  picture("Images/Moon", 10);
  picture("RegionA.bundle/Dashboard/Sleep/Moon.imageset/Moon", 30);
  picture("Images/up_arrow", 10);
  picture("RegionA.bundle/Dashboard/Sleep/up_arrow.imageset/up_arrow", 30);
  auto level = [](const std::optional<platform::graphics::Image>& image) {
    // A picture that was not found gives -1, which matches no expected level, so it fails the
    // comparison instead of dereferencing an empty optional.
    return image ? int(image->pixel(0, 0)->red) : -1;
  };
  const std::pair<const char*, int> cases[] = {{"US", 10}, {"DE", 30}};
  for (auto [country, expected] : cases) {
    // The country is chosen before the controls are made. The arrow button is given no picture
    // name and already has its picture after construction, so a later choice would come too late
    // for it.
    RegionSettingsManager::shared().setSelectedCountry(std::string(country));
    CustomImageThemeButton button;
    button.setDayImage(std::string("Moon"));
    EXPECT_EQ(level(button.imageForState(platform::ui::ControlState::normal)), expected) << country;
    UpAndDownArrowButton arrow;
    EXPECT_EQ(level(arrow.imageForState(platform::ui::ControlState::normal)), expected) << country;
    CustomAddOrEditButton addOrEdit;
    addOrEdit.setAddDayImage(std::string("Moon"));
    EXPECT_EQ(level(addOrEdit.imageForState(platform::ui::ControlState::normal)), expected)
        << country;
  }
}

// The dashboard's underlined link draws whatever title it gets in the link colour: its own,
// styled when it is made from a scene, a plain one a screen sets later, or one the screen
// underlines in its own font.
TEST_F(ThemedLabelsAndButtonsTest, AnUnderlinedLinkDrawsEveryTitleItGetsInTheLinkColour) {
  const Color link = hex("#0168B5");
  // The colour of every drawn piece of the title.
  const auto drawnColours = [](platform::ui::Button& button) {
    // The title is laid out first, so that the colours are read from the label as it will be
    // drawn.
    button.layoutIfNeeded();
    const auto& label = *button.titleLabel();
    std::vector<Color> colours;
    const auto title = label.attributedText();
    if (title.string().empty()) {
      colours.push_back(label.textColor());
    } else {
      // A run that carries no colour of its own is drawn in the label's text colour, so that
      // colour stands in for it. One piece in any other colour is enough to fail the check.
      for (const auto& run : title.runs())
        colours.push_back(run.attributes.foregroundColor.value_or(label.textColor()));
    }
    return colours;
  };
  struct Case {
    const char* name;
    // Holds a way to make the button instead of a finished one, so each button is created in its
    // own turn, inside the trace that names the case.
    std::function<std::shared_ptr<DashboardUnderlinedButton>()> make;
    std::string shown;
  };
  const std::vector<Case> cases{
      {"from a scene",
       [] {
         return std::dynamic_pointer_cast<DashboardUnderlinedButton>(
             fromScene(R"({"class": "DashboardUnderlinedButton", "title": "greeting"})"));
       },
       "Hello"},
      {"a plain title set later",
       [] {
         auto button = std::make_shared<DashboardUnderlinedButton>(Rect(0, 0, 200, 31));
         button->setTitle(std::string("Limit the use"));
         return button;
       },
       "Limit the use"},
      {"underlined by the screen",
       [] {
         auto button = std::make_shared<DashboardUnderlinedButton>(Rect(0, 0, 200, 31));
         // The font is set before the title is underlined, the order a screen follows when it
         // wants the link in a font of its own.
         button->titleLabel()->setFont(fontNamed("Lato-Regular", 15));
         setUnderlinedTitle(*button, "Limit the use");
         return button;
       },
       "Limit the use"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto button = c.make();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleLabel()->text(), c.shown);
    for (const auto& colour : drawnColours(*button))
      EXPECT_EQ(colour, link);
    // Text and colours are checked again after the notification, so that a restyle can neither
    // drop the title nor bring back another colour.
    postThemeChange();
    EXPECT_EQ(button->titleLabel()->text(), c.shown);
    for (const auto& colour : drawnColours(*button))
      EXPECT_EQ(colour, link);
  }
}

// Scenes refer to classes by name, so a component that is renamed or left out of the registration
// would only be noticed when a scene using it loads. This list catches it earlier; a new component
// belongs in it too.
TEST_F(ThemedLabelsAndButtonsTest, ScenesMakeEveryComponentByName) {
  const char* names[] = {"DefaultLabel",
                         "PaddingLabel",
                         "UnderStandingYourReadingLabel",
                         "LocalizedLabel",
                         "CustomLabel",
                         "DayBlueNightGreyLabel",
                         "DayWhiteNightBlackLabel",
                         "DayBlackNightWhiteLabel",
                         "DayBlueNightGreyBackgroundLabel",
                         "DayGreenNightBlueButton",
                         "DayWhiteNightBlueButton",
                         "DayBlackNightWhiteTextColorButton",
                         "DayBlueNightGreyTextColorButton",
                         "DayBlueNightWhiteTextColorButton",
                         "EnableGreenDisableGreyButton",
                         "CustomImageThemeButton",
                         "CustomImageTextColorThemeButton",
                         "DashboardUnderlinedButton",
                         "DayBlueNightGreyBackgroundView",
                         "CustomLineView",
                         "CustomBarButton",
                         "CustomRightImageBarButton",
                         "CustomAddOrEditButton",
                         "CustomRadioButton",
                         "CustomSwitch",
                         "CollapsibleButton",
                         "UpAndDownArrowButton",
                         "PreviousButton",
                         "NextButton",
                         "NonMandatoryButtonTableViewCell",
                         "CustomPageControlView",
                         "CarouselCollectionViewCell",
                         "StrippedProgressBar",
                         "HorizontalProgressView",
                         "CustomProgressBarView",
                         "CustomHeaderFooter",
                         "HeaderFooterContent",
                         "CustomHeaderWithLabel",
                         "CustomHeaderContent",
                         "DynamicSizeTableView",
                         "DynamicHeightCollectionView",
                         "DashLineVerticalView",
                         "DashLineHorizontalView",
                         "DashBlackLineView",
                         "DashLineView",
                         "GradientView",
                         "CustomBorderView",
                         "CustomImageView"};
  auto& registry = platform::ui::ClassRegistry::shared();
  for (const char* name : names) {
    auto view = registry.instantiate<platform::ui::View>(name);
    ASSERT_TRUE(view) << name;
    // The way back from object to name must agree as well, which catches a name that was
    // registered for a different class.
    EXPECT_EQ(registry.className(*view), name);
  }
  // The themed classes answer "themeChange" once the theme has registered them.
  auto screen = std::make_shared<BaseViewController>();
  screen->loadViewIfNeeded();
  // The theme's list may hold names that this registry does not know, so only the registered ones
  // are created.
  for (const auto& name : ThemeUtility::themedViewClassNames())
    if (registry.contains(name))
      screen->view()->addSubview(registry.instantiate<platform::ui::View>(name));
  ThemeUtility::addThemeObservers(screen->view());
  // Asks the notification centre about each view by its address, so one class that was passed over
  // is reported by its own name.
  for (auto& view : screen->view()->subviews())
    EXPECT_TRUE(platform::NotificationCenter::defaultCenter().isObserving(
        view.get(), notificationname::themeChange()))
        << registry.className(*view);
  ThemeUtility::removeThemeObservers(screen->view());
}

}  // namespace
}  // namespace apptest::themedlabelsandbuttonstest
