// The temperature tile in the started app: the newest reading in the user's unit with its
// Apple Health mark, the no-reading block, the buttons through a recording dashboard delegate,
// the transfer-success pop-up, and the tutorial steps taken from the end of the list (Skip marks
// every step). Pictures go to build/app/gallery/Temperature-*.png.
#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "tests/TemperatureScreensTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "vitals/temperature/HistoryTemperatureViewController.h"
#include "vitals/temperature/TemperatureDashboardView.h"

namespace apptest::temperature {
namespace {

using vantaline::localized;
using vantaline::TemperatureDashboardView;

class RecordingDashboard : public vantaline::BaseViewController,
                           public vantaline::TemperatureStandardViewDelegate {
 public:
  std::shared_ptr<platform::ui::ViewController> viewControllerForSegue() override {
    ++segues;
    return nullptr;
  }
  void switchTemperatureUnit() override { ++switches; }
  void takeNewTemperatureReading() override { ++readings; }
  int segues = 0, switches = 0, readings = 0;
};

class TemperatureDashboardTileTest : public TemperatureAppTest {
 protected:
  std::shared_ptr<TemperatureDashboardView> showTile() {
    dashboard_ = std::make_shared<RecordingDashboard>();
    delegate_->window()->setRootViewController(dashboard_);
    auto tile = TemperatureDashboardView::create();
    dashboard_->view()->addSubview(tile);
    tile->setTileDelegate(dashboard_);
    app().settle();
    return tile;
  }
  std::shared_ptr<RecordingDashboard> dashboard_;
};

TEST_F(TemperatureDashboardTileTest, TheNewestReadingInTheUsersUnitWithItsMarks) {
  struct Case {
    int64_t unit;
    double celsius;
    const char* appData;
    const char* shown;
    const char* symbol;
    bool healthMark;
  };
  for (const auto& c : {Case{1, 36.6, "AH", "97.9", "temperature_fahrenheit_symbol", true},
                        Case{0, 37.0, "ah", "37", "temperature_celsius_symbol", false}}) {
    SCOPED_TRACE(c.shown);
    storeProfile(c.unit);
    auto r = reading(2023, 11, 14, 8, 0, c.celsius);
    r.setAppData(c.appData);
    store(r);
    auto tile = showTile();
    auto& view = *tile->temperatureView;
    EXPECT_EQ(view.temperatureValueLabel->text(), c.shown);
    EXPECT_EQ(view.temperatureUnitLabel->text(), localized(c.symbol));
    EXPECT_EQ(view.switchButton->isSelected(), c.unit != 0);
    EXPECT_EQ(view.appleHealthDataView->isHidden(), !c.healthMark);
    EXPECT_TRUE(view.noReadingView->isHidden());
    EXPECT_FALSE(view.seeYourTrendButton->isHidden());
    // The unit follows the digits, and the mark follows the unit.
    auto textEnd = [](const platform::ui::Label& label) {
      return label.frame().minX() +
             label.sizeThatFits(platform::ui::Size(1e6, label.frame().height())).width;
    };
    const double afterValue =
        view.temperatureUnitLabel->frame().minX() - textEnd(*view.temperatureValueLabel);
    EXPECT_GE(afterValue, 0);
    EXPECT_LE(afterValue, 8) << "the unit next to the value";
    if (c.healthMark) {
      const double afterUnit =
          view.appleHealthDataView->frame().minX() - textEnd(*view.temperatureUnitLabel);
      EXPECT_GE(afterUnit, 0);
      EXPECT_LE(afterUnit, 8) << "the mark next to the unit";
    }
    if (c.unit == 1) {
      EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("tile-reading")));
    }
  }
}

// The same pixels.
bool samePicture(const std::optional<platform::graphics::Image>& a,
                 const std::optional<platform::graphics::Image>& b) {
  if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight())
    return false;
  for (int y = 0; y < a->pixelHeight(); ++y)
    for (int x = 0; x < a->pixelWidth(); ++x)
      if (a->premultipliedPixel(x, y) != b->premultipliedPixel(x, y))
        return false;
  return true;
}

// The unit switch shows a switch whose knob stands on the side of the unit shown, mirrored under
// a right-to-left appearance however often the tile is refreshed.
TEST_F(TemperatureDashboardTileTest, TheUnitSwitchStandsOnTheUnitsSideAndMirrorsRightToLeft) {
  storeProfile(1);
  auto r = reading(2023, 11, 14, 8, 0, 36.6);
  store(r);
  auto tile = showTile();
  auto& view = *tile->temperatureView;
  const auto celsius = platform::ui::imageNamed("TemperatureUnitCelsius");
  const auto fahrenheit = platform::ui::imageNamed("TemperatureUnitFahrenheit");
  ASSERT_TRUE(celsius && fahrenheit);
  EXPECT_FALSE(samePicture(celsius, fahrenheit));
  EXPECT_TRUE(samePicture(view.switchButton->currentImage(), fahrenheit));
  EXPECT_TRUE(
      samePicture(view.switchButton->imageForState(platform::ui::ControlState::normal), celsius));

  struct Restore {
    ~Restore() {
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::unspecified);
    }
  } restore;
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  for (int refresh = 0; refresh < 2; ++refresh) {
    view.updateTile();
    EXPECT_TRUE(samePicture(view.switchButton->currentImage(),
                            vantaline::themedviews::horizontallyFlipped(*fahrenheit)))
        << "refresh " << refresh;
  }
}

// The unit switch tells what it switches: the two units' marks stand whole on either side of it,
// Celsius where its knob means Celsius and the shown unit's in blue, and it stands level with the
// row's text (the value, or the invitation without a reading), in English and in Arabic.
TEST_F(TemperatureDashboardTileTest, TheUnitSwitchStandsBetweenItsUnitsMarksLevelWithItsRow) {
  struct Restore {
    ~Restore() {
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::unspecified);
      vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
    }
  } restore;
  const auto blue = vantaline::colorFromHexString("#0168B5", 1);
  const auto ink = vantaline::colorFromHexString("#0A1F44", 1);
  struct Case {
    bool arabic;
    bool withReading;
    int64_t unit;
  };
  // Without a reading first: the stored reading stays for the later cases.
  for (const auto& c :
       {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 0}}) {
    SCOPED_TRACE(std::string(c.arabic ? "Arabic" : "English") +
                 (c.withReading ? ", a reading" : ", no reading") +
                 (c.unit ? ", Fahrenheit" : ", Celsius"));
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.arabic ? platform::ui::SemanticContentAttribute::forceRightToLeft
                 : platform::ui::SemanticContentAttribute::unspecified);
    vantaline::RegionSettingsManager::shared().setAppLanguage(c.arabic ? "ar" : "en-US");
    storeProfile(c.unit);
    if (c.withReading) {
      auto r = reading(2023, 11, 14, 8, 0, 36.6);
      store(r);
    }
    auto tile = showTile();
    auto& view = *tile->temperatureView;
    const auto in = [&view](const std::shared_ptr<platform::ui::View>& part) {
      return part->convertRectTo(part->bounds(), &view);
    };
    const auto toggle = in(view.switchButton);
    const auto celsius = in(view.celsiusMarkLabel);
    const auto fahrenheit = in(view.fahrenheitMarkLabel);
    EXPECT_EQ(view.celsiusMarkLabel->text(), localized("temperature_celsius_symbol"));
    EXPECT_EQ(view.fahrenheitMarkLabel->text(), localized("temperature_fahrenheit_symbol"));
    for (const auto& mark : {view.celsiusMarkLabel, view.fahrenheitMarkLabel}) {
      EXPECT_FALSE(mark->textIsCut()) << mark->text();
      EXPECT_FALSE(mark->isHidden());
    }
    // The knob stands left for Celsius from the left, right for Celsius from the right.
    const auto& leftMark = c.arabic ? fahrenheit : celsius;
    const auto& rightMark = c.arabic ? celsius : fahrenheit;
    EXPECT_DOUBLE_EQ(toggle.minX() - leftMark.maxX(), 4);
    EXPECT_DOUBLE_EQ(rightMark.minX() - toggle.maxX(), 4);
    EXPECT_DOUBLE_EQ(celsius.midY(), toggle.midY());
    EXPECT_DOUBLE_EQ(fahrenheit.midY(), toggle.midY());
    EXPECT_EQ(view.celsiusMarkLabel->textColor(), c.unit ? ink : blue);
    EXPECT_EQ(view.fahrenheitMarkLabel->textColor(), c.unit ? blue : ink);
    const auto rowText =
        in(c.withReading ? std::static_pointer_cast<platform::ui::View>(view.temperatureValueLabel)
                         : view.addReadingLabel);
    EXPECT_DOUBLE_EQ(toggle.midY(), rowText.midY()) << "level with the row's text";
    // The text's box and the switch with its marks share no column.
    const auto box = in(view.toggleButtonView);
    EXPECT_TRUE(rowText.maxX() <= box.minX() || box.maxX() <= rowText.minX());
    delegate_->window()->setRootViewController(nullptr);
  }
}

// In Arabic the tile reads from the right: every part stands as far from the right edge as it
// stands from the left in English (the value first with its unit and health mark after it, the
// unit switch at the left, the thermometer before its text, the manual-entry link first), with and
// without a reading.
TEST_F(TemperatureDashboardTileTest, InArabicTheTileReadsFromTheRight) {
  using platform::ui::Rect;
  struct Restore {
    ~Restore() {
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::unspecified);
      vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
    }
  };
  const auto partsOf = [](TemperatureDashboardView& container) {
    auto& tile = *container.temperatureView;
    const auto in = [&tile](const std::shared_ptr<platform::ui::View>& view) {
      return view->convertRectTo(view->bounds(), &tile);
    };
    std::shared_ptr<platform::ui::View> thermometer;
    for (const auto& part : tile.recordNewReadingView->subviews())
      if (std::dynamic_pointer_cast<platform::ui::ImageView>(part))
        thermometer = part;
    return std::vector<std::pair<const char*, Rect>>{
        {"value", in(tile.temperatureValueLabel)},
        {"unit switch", in(tile.switchButton)},
        {"switch with its marks", in(tile.toggleButtonView)},
        {"no-reading text", in(tile.addReadingLabel)},
        {"date", in(tile.temperatureDateLabel)},
        {"record row", in(tile.recordNewReadingView)},
        {"thermometer", in(thermometer)},
        {"record text", in(tile.recordTemperatureLabel)},
        {"manual link", in(tile.manualReadingButton)},
        {"trend link", in(tile.seeYourTrendButton)}};
  };
  for (const bool withReading : {false, true}) {
    SCOPED_TRACE(withReading ? "a reading" : "no reading");
    Restore restore;
    if (withReading) {
      storeProfile(0);
      auto r = reading(2023, 11, 14, 8, 0, 36.6);
      r.setAppData("AH");
      store(r);
    }
    auto english = showTile();
    const double width = english->temperatureView->bounds().width();
    const auto inEnglish = partsOf(*english);
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::forceRightToLeft);
    vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
    auto arabic = showTile();
    ASSERT_DOUBLE_EQ(arabic->temperatureView->bounds().width(), width);
    const auto inArabic = partsOf(*arabic);
    for (size_t i = 0; i < inArabic.size(); ++i) {
      SCOPED_TRACE(inArabic[i].first);
      const Rect& left = inEnglish[i].second;
      const Rect& right = inArabic[i].second;
      EXPECT_DOUBLE_EQ(right.minX(), width - left.maxX());
      EXPECT_DOUBLE_EQ(right.width(), left.width());
      EXPECT_DOUBLE_EQ(right.minY(), left.minY());
    }
    // The unit (its own Arabic letter) stands next to the value on its left, the health mark next
    // to the unit on its left.
    auto& tile = *arabic->temperatureView;
    const auto in = [&tile](const std::shared_ptr<platform::ui::View>& view) {
      return view->convertRectTo(view->bounds(), &tile);
    };
    const Rect value = in(tile.temperatureValueLabel);
    const Rect unit = in(tile.temperatureUnitLabel);
    const Rect mark = in(tile.appleHealthDataView);
    EXPECT_EQ(tile.temperatureUnitLabel->text(), localized("temperature_celsius_symbol"));
    EXPECT_FALSE(tile.temperatureUnitLabel->textIsCut());
    EXPECT_DOUBLE_EQ(value.minX() - unit.maxX(), 4);
    EXPECT_DOUBLE_EQ(unit.minX() - mark.maxX(), 4);
    EXPECT_DOUBLE_EQ(unit.minY(), inEnglish[0].second.minY() + 10);
    EXPECT_TRUE(platform::ui::snapshot(
        *delegate_->window(), gallery(withReading ? "tile-reading-ar" : "tile-no-reading-ar")));
    delegate_->window()->setRootViewController(nullptr);
  }
}

// The two links under the recording row share its width; a language with long link texts
// (German: "Messwert manuell hinzufügen") still shows every word of both, each within its half,
// in either direction of writing.
TEST_F(TemperatureDashboardTileTest, InGermanBothLinksShowTheirWholeTitles) {
  struct Restore {
    ~Restore() {
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::unspecified);
      vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
    }
  } restore;
  storeProfile(0);
  auto r = reading(2023, 11, 14, 8, 0, 36.6);
  store(r);
  for (const char* language : {"de", "ar", "en-US"}) {
    SCOPED_TRACE(language);
    const bool fromRight = std::string(language) == "ar";
    platform::ui::View::setDefaultSemanticContentAttribute(
        fromRight ? platform::ui::SemanticContentAttribute::forceRightToLeft
                  : platform::ui::SemanticContentAttribute::unspecified);
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto tile = showTile();
    auto& view = *tile->temperatureView;
    ASSERT_FALSE(view.seeYourTrendButton->isHidden());
    view.layoutIfNeeded();
    const auto manual = view.manualReadingButton->frame();
    const auto trend = view.seeYourTrendButton->frame();
    EXPECT_TRUE(manual.intersection(trend).isEmpty());
    for (auto* link : {view.manualReadingButton.get(), view.seeYourTrendButton.get()}) {
      auto& title = *link->titleLabel();
      SCOPED_TRACE(title.text());
      link->layoutIfNeeded();
      EXPECT_FALSE(title.textIsCut());
      const auto words = title.convertRectTo(title.drawnTextRect(), &view);
      const auto box = link->frame();
      EXPECT_GE(words.minX(), box.minX() - 0.5);
      EXPECT_LE(words.maxX(), box.maxX() + 0.5);
      EXPECT_GE(words.minY(), box.minY() - 0.5);
      EXPECT_LE(words.maxY(), box.maxY() + 0.5);
    }
    if (std::string(language) == "de") {
      EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("tile-reading-de")));
    }
    delegate_->window()->setRootViewController(nullptr);
  }
}

TEST_F(TemperatureDashboardTileTest, SeeYourTrendOpensTheTemperatureHistory) {
  auto stored = reading(2023, 11, 14, 8, 0, 36.8);
  store(stored);
  dashboard_ = std::make_shared<RecordingDashboard>();
  auto navigation = std::make_shared<vantaline::BaseNavigationController>();
  navigation->setViewControllers({dashboard_}, false);
  delegate_->window()->setRootViewController(navigation);
  auto tile = TemperatureDashboardView::create();
  dashboard_->view()->addSubview(tile);
  tile->setTileDelegate(dashboard_);
  app().settle();
  ASSERT_FALSE(tile->temperatureView->seeYourTrendButton->isHidden());
  ASSERT_TRUE(app().tap(tile->temperatureView->seeYourTrendButton));
  app().advance(1);
  ASSERT_EQ(navigation->viewControllers().size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::HistoryTemperatureViewController>(
      navigation->viewControllers().back()));
}

TEST_F(TemperatureDashboardTileTest, WithoutAReadingTheInvitationAndTheButtonsGoToTheDashboard) {
  auto tile = showTile();
  auto& view = *tile->temperatureView;
  EXPECT_FALSE(view.noReadingView->isHidden());
  EXPECT_TRUE(view.seeYourTrendButton->isHidden());
  EXPECT_EQ(view.addReadingLabel->text(), localized("dashboard_temperature_no_reading_message"));
  EXPECT_EQ(view.temperatureValueLabel->text(), "0");
  EXPECT_EQ(view.temperatureUnitLabel->text(), localized("temperature_celsius_symbol"))
      << "no profile: Celsius";
  // No empty last-reading line between the invitation and the recording row, and the lone
  // manual-entry link centred under that row.
  const auto card = view.recordNewReadingView->frame();
  EXPECT_DOUBLE_EQ(card.minY(), view.temperatureDateLabel->frame().minY());
  const auto link = view.manualReadingButton->frame();
  EXPECT_DOUBLE_EQ(link.midX(), card.midX());
  EXPECT_GT(link.minY(), card.maxY());
  EXPECT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("tile-no-reading")));
  view.switchButtonAction();
  view.takeNewReadingAction();
  view.addManualReadingAction();
  EXPECT_EQ(dashboard_->switches, 1);
  EXPECT_EQ(dashboard_->readings, 1);
  EXPECT_EQ(dashboard_->segues, 1);

  // A reading by sound: the success pop-up.
  platform::NotificationCenter::defaultCenter().post("temperatureRecordingSuccess");
  app().settle();
  auto popup = std::dynamic_pointer_cast<vantaline::CustomBottomImageAlert>(shownAlert());
  ASSERT_TRUE(popup);
  ASSERT_TRUE(popup->descriptionLabel);
  EXPECT_EQ(popup->descriptionLabel->text(),
            localized("dashboard_temperature_transfer_successful_message"));
}

TEST_F(TemperatureDashboardTileTest, TutorialStepsComeFromTheEndAndSkipMarksThemAll) {
  auto tile = showTile();
  auto& view = *tile->temperatureView;
  std::vector<std::string> shown;
  view.viewModel.tutorialOverlayObserver.bind(
      [&](const std::optional<vantaline::TutorialOverlayDetailItem>& item) {
        shown.push_back(item ? item->name : "none");
      });
  auto item = [](const char* name) {
    vantaline::TutorialOverlayDetailItem step;
    step.name = name;
    return step;
  };
  const std::vector<vantaline::TutorialOverlayDetailItem> steps{
      item("TUTORIAL_OVERLAY_TEMPERATURE_LATEST_READING"),
      item("TUTORIAL_OVERLAY_TEMPERATURE_UNIT_TOGGLE_BUTTON"),
      item("TUTORIAL_OVERLAY_TEMPERATURE_START_RECORDING")};
  markTutorialsUnseen();
  view.startTutorial(steps, 1);
  view.currentTutorialOverlayItem = steps[2];
  view.didDismissOverlay();
  auto defaults = platform::UserDefaults::standard();
  EXPECT_TRUE(defaults->boolForKey(steps[2].name)) << "dismissing marks the current step";
  EXPECT_FALSE(defaults->boolForKey(steps[0].name));
  view.didDismissOverlayOnSkipTutorialButton();
  for (const auto& step : steps)
    EXPECT_TRUE(defaults->boolForKey(step.name)) << step.name;
  EXPECT_EQ(shown,
            (std::vector<std::string>{"TUTORIAL_OVERLAY_TEMPERATURE_START_RECORDING",
                                      "TUTORIAL_OVERLAY_TEMPERATURE_UNIT_TOGGLE_BUTTON", "none"}));
  view.getNextTutorialOverlay(false);
  view.getNextTutorialOverlay(false);
  app().advance(0.1);
  EXPECT_GE(posts("overlayEnded"), 1);
}

// The tile is filled again while a step is up: a second later the step whose control has not
// moved stays as it is, and the window goes on taking touches (put up anew, it would fade in
// again with the window deaf).
TEST_F(TemperatureDashboardTileTest, AStepStaysPutWhenTheTileIsFilledAgain) {
  auto tile = showTile();
  auto& view = *tile->temperatureView;
  vantaline::TutorialOverlayDetailItem step;
  step.name = "TUTORIAL_OVERLAY_TEMPERATURE_MANUALLY_READING";
  markTutorialsUnseen();
  view.startTutorial({step}, 1);
  // The first fill lays the tile out as its reading asks: the step follows it there.
  tile->reloadData();
  app().advance(2);
  auto shown = view.tutorialOverlayView;
  ASSERT_TRUE(shown && shown->superview());
  for (int i = 0; i < 3; ++i) {
    tile->reloadData();
    app().advance(1);
    EXPECT_EQ(view.tutorialOverlayView, shown) << "the same step, not put up again";
    EXPECT_TRUE(delegate_->window()->isUserInteractionEnabled());
  }
  shown->removeFromSuperview();
}

}  // namespace
}  // namespace apptest::temperature
