// The blood-oxygen tile of the dashboard in the launched app: the no-reading and latest-reading
// states, the status colour at 89 and 90, the date line at the reading's own offset with the
// milliseconds cut, the per-cent sign before the value right to left, the empty container of a
// region with the extended tile, the transfer-success pop-up and its don't-show-again choice,
// the actions through the delegate and the history pushed. Pictures go to
// build/app/gallery/OxygenCard-*.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "tests/AppTestSupport.h"
#include "tests/OxygenScreensTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "vitals/oxygen/DashboardOxygenView.h"
#include "vitals/oxygen/HistoryBloodOxygenViewController.h"
#include "vitals/oxygen/OxygenTransferSuccessfulView.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using vantaline::BloodOxygen;
using vantaline::DashboardOxygenBaseView;
using vantaline::DashboardOxygenView;
using vantaline::localized;

// 2023-11-20 12:00 UTC.
constexpr double kCardNow = 1'700'481'600;

class RecordingCardScreen : public platform::ui::ViewController,
                            public vantaline::DashboardOxygenViewDelegate {
 public:
  std::vector<std::string> calls;
  void addManualOxygenReading() override { calls.push_back("manual"); }
  void showUnderstandOxygenReadings() override { calls.push_back("understand"); }
  void recordBloodOxygen() override { calls.push_back("record"); }
};

class OxygenDashboardCardTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kCardNow));
  }
  void TearDown() override {
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    platform::ui::MessagePresenter::shared().hideAll();
    platform::TimeZone::setDefault(std::nullopt);
    VitalsAppTest::TearDown();
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("OxygenCard-" + name + ".png");
  }
  // The container on a screen of the app's window, the screen its delegate.
  std::shared_ptr<DashboardOxygenView> showCard() {
    screen_ = std::make_shared<RecordingCardScreen>();
    navigation_ = std::make_shared<vantaline::BaseNavigationController>();
    navigation_->setViewControllers({screen_}, false);
    delegate_->window()->setRootViewController(navigation_);
    container_ = DashboardOxygenBaseView::create(platform::ui::Rect(0, 80, 375, 330));
    screen_->view()->addSubview(container_);
    container_->setDelegate(screen_);
    app().settle();
    return std::dynamic_pointer_cast<DashboardOxygenView>(container_->oxygenView);
  }
  static BloodOxygen stored(int64_t oxygen, int64_t startDate, const std::string& zone = "0") {
    BloodOxygen r;
    r.setStartDate(startDate);
    r.setTimeZone(zone);
    r.updateMeasurementLocalDate();
    r.setOxygenLevel(oxygen);
    r.setPulse(64);
    storeRecord(r);
    return r;
  }
  static bool hasColor(const platform::ui::Label& label, const char* hex) {
    const auto text = label.attributedText();
    if (text.runs().empty() || !text.runs().front().attributes.foregroundColor)
      return false;
    return *text.runs().front().attributes.foregroundColor == vantaline::colorFromHexString(hex, 1);
  }

  std::shared_ptr<RecordingCardScreen> screen_;
  std::shared_ptr<DashboardOxygenBaseView> container_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

TEST_F(OxygenDashboardCardTest, WithoutAReadingTheCardAsksForOne) {
  auto tile = showCard();
  ASSERT_TRUE(tile);
  EXPECT_FALSE(tile->noReadingView->isHidden());
  EXPECT_TRUE(tile->latestReadingView->isHidden());
  EXPECT_TRUE(tile->oxygenDateLabel->isHidden());
  EXPECT_TRUE(tile->understandingReadingLabel->isHidden());
  EXPECT_TRUE(tile->seeYourTrendButton->isHidden());
  EXPECT_EQ(tile->addNoDataReadingLabel->text(), localized("dashboard_oxygen_no_reading_message"));
  EXPECT_EQ(tile->recordNewReadingView->text(), localized("dashboard_record_oxygen_label"));
  EXPECT_EQ(tile->manualReadingButton->titleForState(platform::ui::ControlState::normal),
            localized("bp_manual_reading"));
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("empty")));

  // The actions reach the dashboard.
  ASSERT_TRUE(app().tap(tile->manualReadingButton));
  ASSERT_TRUE(app().tap(tile->oxygenRecordButton));
  EXPECT_EQ(screen_->calls, (std::vector<std::string>{"manual", "record"}));
}

// The recording row reads as one button with and without a reading: a light box across the card,
// the words close after the drop, a tap on the words records; without a reading the lone
// manual-entry link stands centred under the centred message.
TEST_F(OxygenDashboardCardTest, TheRecordingRowIsOneBoxThatTakesATapOnItsWords) {
  for (const bool withReading : {false, true}) {
    SCOPED_TRACE(withReading ? "with a reading" : "without a reading");
    if (withReading)
      stored(97, static_cast<int64_t>(kCardNow) * 1000 - 60'000);
    auto tile = showCard();
    ASSERT_TRUE(tile);
    tile->layoutIfNeeded();
    auto picture = platform::ui::snapshotImage(*tile, 1);
    ASSERT_TRUE(picture);
    auto& row = *tile->oxygenRecordButton;
    const auto box = row.convertRectTo(row.bounds(), tile.get());
    const auto words = tile->recordNewReadingView->convertRectTo(
        tile->recordNewReadingView->drawnTextRect(), tile.get());
    const auto drop = row.imageView()->convertRectTo(row.imageView()->bounds(), tile.get());
    // Past the words, inside the box, the box's own colour instead of the card's white.
    const auto inBox =
        picture->pixel(static_cast<int>(box.maxX() - 12), static_cast<int>(box.midY()));
    ASSERT_TRUE(inBox);
    EXPECT_NE(*inBox, (platform::graphics::Pixel{255, 255, 255, 255}));
    EXPECT_GT(words.minX(), drop.maxX());
    EXPECT_LE(words.minX() - drop.maxX(), 16) << "no wide gap after the drop";
    for (const auto& part : {words, drop})
      EXPECT_TRUE(part.minX() >= box.minX() && part.maxX() <= box.maxX() &&
                  part.minY() >= box.minY() && part.maxY() <= box.maxY())
          << "the drop and the words inside the box";
    ASSERT_TRUE(app().tapAt(tile->oxygenRecordButton,
                            tile->convertPointTo({words.midX(), words.midY()}, &row)));
    EXPECT_EQ(screen_->calls, std::vector<std::string>{"record"});
    screen_->calls.clear();
    if (!withReading) {
      auto& link = *tile->manualReadingButton;
      link.layoutIfNeeded();
      const auto title =
          link.titleLabel()->convertRectTo(link.titleLabel()->drawnTextRect(), tile.get());
      const auto message = tile->addNoDataReadingLabel->convertRectTo(
          tile->addNoDataReadingLabel->drawnTextRect(), tile.get());
      EXPECT_NEAR(title.midX(), message.midX(), 1) << "the lone link under the message";
    }
  }
}

TEST_F(OxygenDashboardCardTest, TheStatusColourTurnsAt90) {
  const int64_t now = static_cast<int64_t>(kCardNow) * 1000;
  struct Case {
    int64_t oxygen;
    const char* color;
  };
  for (const Case& c : {Case{89, "#FF6B00"}, Case{90, "#80C029"}, Case{99, "#80C029"}}) {
    stored(c.oxygen, now - 60'000 + c.oxygen);
    auto tile = showCard();
    ASSERT_TRUE(tile);
    EXPECT_TRUE(hasColor(*tile->oxygenValueLabel, c.color)) << c.oxygen;
    EXPECT_TRUE(hasColor(*tile->oxygenUnitLabel, c.color)) << c.oxygen;
    EXPECT_EQ(tile->oxygenValueLabel->attributedText().string(), std::to_string(c.oxygen) + "%");
  }
  auto tile = showCard();
  EXPECT_EQ(tile->bpValueLabel->attributedText().string(), "64 bpm");
  ASSERT_TRUE(platform::ui::snapshot(*delegate_->window(), gallery("reading")));
  // The recording row's box and the manual-entry link start at the texts' edge; the trend link
  // ends at the row's right end.
  auto inTile = [&](const std::shared_ptr<platform::ui::View>& v) {
    return v->convertRectTo(v->bounds(), tile.get());
  };
  const double left = inTile(tile->oxygenDateLabel).minX();
  EXPECT_DOUBLE_EQ(inTile(tile->oxygenRecordButton).minX(), left);
  EXPECT_DOUBLE_EQ(inTile(tile->manualReadingButton->titleLabel()).minX(), left);
  // Its words themselves start there, not after padding blanks.
  {
    const auto& title = *tile->manualReadingButton->titleLabel();
    EXPECT_EQ(title.text(), localized("bp_manual_reading"));
    EXPECT_NEAR(title.convertRectTo(title.drawnTextRect(), tile.get()).minX(), left, 1);
  }
  EXPECT_DOUBLE_EQ(inTile(tile->seeYourTrendButton->titleLabel()).maxX(),
                   inTile(tile->seeYourTrendButton).maxX());
  EXPECT_GT(inTile(tile->seeYourTrendButton).maxX(), inTile(tile->oxygenDateLabel).maxX() - 1);
}

// The explanation of the readings turns where the card turns orange, at 90: its normal range and
// its low range meet there, so no level between them goes unexplained.
TEST_F(OxygenDashboardCardTest, TheExplanationsRangesMeetAtTheCardsLimit) {
  const std::string normal = localized("normal_oxygen_label");
  const std::string low = localized("outside_normal_oxygen_label");
  EXPECT_NE(normal.find("90%"), std::string::npos) << normal;
  EXPECT_NE(low.find("90%"), std::string::npos) << low;
}

// Down the card's left column the "SpO2" caption, the date line and the explanation link stand one
// under another, the caption as clear of the date line as the date line is of the link, its line
// whole in its own frame; in English and in Arabic.
TEST_F(OxygenDashboardCardTest, TheCaptionStandsAsClearOfTheDateLineAsTheDateOfTheLink) {
  stored(97, static_cast<int64_t>(kCardNow) * 1000 - 60'000);
  for (const char* language : {"en-US", "ar"}) {
    SCOPED_TRACE(language);
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto tile = showCard();
    ASSERT_TRUE(tile);
    const auto line = [&](const platform::ui::Label& label) {
      return label.convertRectTo(label.drawnTextRect(), tile.get());
    };
    const auto caption = line(*tile->oxygenUnitLabel);
    const auto date = line(*tile->oxygenDateLabel);
    const auto link = line(*tile->understandingReadingLabel);
    ASSERT_FALSE(caption.isEmpty() || date.isEmpty() || link.isEmpty());
    EXPECT_LE(tile->oxygenUnitLabel->attributedText().size().height,
              tile->oxygenUnitLabel->bounds().height())
        << "the caption's line is whole in its frame";
    EXPECT_GE(date.minY() - caption.maxY(), link.minY() - date.maxY())
        << "caption ends at " << caption.maxY() << ", the date line runs " << date.minY() << " to "
        << date.maxY() << ", the link starts at " << link.minY();
  }
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

// The oxygen level and the pulse rate, and their captions, stand on one baseline, in either
// reading direction and whatever the level's colour.
TEST_F(OxygenDashboardCardTest, TheTwoReadingsAndTheirCaptionsShareABaseline) {
  stored(98, static_cast<int64_t>(kCardNow) * 1000 - 60'000);
  for (const char* language : {"en-US", "ar"}) {
    SCOPED_TRACE(language);
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto tile = showCard();
    ASSERT_TRUE(tile);
    const auto baseline = [&](const platform::ui::Label& label) {
      const auto b = label.firstBaseline();
      EXPECT_TRUE(b);
      return label.convertPointTo(platform::ui::Point(0, b.value_or(0)), tile.get()).y;
    };
    EXPECT_NEAR(baseline(*tile->bpValueLabel), baseline(*tile->oxygenValueLabel), 0.5);
    EXPECT_NEAR(baseline(*tile->bpUnitLabel), baseline(*tile->oxygenUnitLabel), 0.5);
  }
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

// The trend link's title is padded from its picture by spaces; the line runs under its words
// only, not under a blank before them.
TEST_F(OxygenDashboardCardTest, TheTrendLinkIsUnderlinedUnderItsWordsOnly) {
  stored(97, static_cast<int64_t>(kCardNow) * 1000 - 60'000);
  auto tile = showCard();
  ASSERT_TRUE(tile);
  const auto title =
      tile->seeYourTrendButton->attributedTitleForState(platform::ui::ControlState::normal);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->string(), "  " + localized("def_see_your_trend"));
  std::string underlined;
  for (const auto& run : title->runs()) {
    if (!run.attributes.underline)
      continue;
    EXPECT_NE(run.text.front(), ' ') << "underlined run \"" << run.text << "\"";
    EXPECT_NE(run.text.back(), ' ') << "underlined run \"" << run.text << "\"";
    underlined += run.text;
  }
  EXPECT_EQ(underlined, localized("def_see_your_trend"));
}

TEST_F(OxygenDashboardCardTest, TheDateLineIsAtTheReadingsOffsetWithTheMillisecondsCut) {
  // 2023-11-14 13:29:59.999 at +05:30.
  const int64_t instant = 1'699'948'799 * int64_t{1000} + 999;
  stored(96, instant, "19800");
  auto tile = showCard();
  ASSERT_TRUE(tile);
  const std::string line = tile->oxygenDateLabel->text();
  EXPECT_EQ(line.rfind(localized("def_last_reading") + ": Nov 14, 2023, ", 0), 0u) << line;
  EXPECT_NE(line.find("1:29"), std::string::npos) << line;
  EXPECT_EQ(line.find("1:30"), std::string::npos) << line;
}

// In Arabic the card reads from the right: every part stands as far from the right edge as it
// stands from the left in English (the oxygen value first, the drop before its text, the
// manual-entry link before the trend link), the links' words against the margins, and the per-cent
// sign before the value.
TEST_F(OxygenDashboardCardTest, InArabicTheCardReadsFromTheRight) {
  stored(98, static_cast<int64_t>(kCardNow) * 1000 - 60'000);
  using platform::ui::Rect;
  const auto partsOf = [](DashboardOxygenView& tile) {
    const auto in = [&tile](const std::shared_ptr<platform::ui::View>& view) {
      return view->convertRectTo(view->bounds(), &tile);
    };
    return std::vector<std::pair<const char*, Rect>>{
        {"oxygen value", in(tile.oxygenValueLabel)},
        {"SpO2", in(tile.oxygenUnitLabel)},
        {"pulse value", in(tile.bpValueLabel)},
        {"pulse", in(tile.bpUnitLabel)},
        {"drop", in(tile.oxygenRecordButton->imageView())},
        {"record text", in(tile.recordNewReadingView)},
        {"manual link", in(tile.manualReadingButton)},
        {"trend link", in(tile.seeYourTrendButton)}};
  };
  auto english = showCard();
  ASSERT_TRUE(english);
  const double width = english->bounds().width();
  const double margin = 16;
  const auto inEnglish = partsOf(*english);
  const auto titleIn = [](DashboardOxygenView& tile, platform::ui::Button& button) {
    button.layoutIfNeeded();
    return button.titleLabel()->convertRectTo(button.titleLabel()->bounds(), &tile);
  };
  EXPECT_DOUBLE_EQ(titleIn(*english, *english->manualReadingButton).minX(), margin);
  EXPECT_DOUBLE_EQ(titleIn(*english, *english->seeYourTrendButton).maxX(), width - margin);

  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
  auto tile = showCard();
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->oxygenValueLabel->attributedText().string(), "%98");
  // The pulse with its whole Arabic unit, set smaller to fit its part of the card.
  const auto& pulse = *tile->bpValueLabel;
  EXPECT_NE(pulse.attributedText().string().find(vantaline::localized("def_bpm_title")),
            std::string::npos);
  EXPECT_FALSE(pulse.textIsCut()) << pulse.attributedText().string();
  const auto inArabic = partsOf(*tile);
  for (size_t i = 0; i < inArabic.size(); ++i) {
    SCOPED_TRACE(inArabic[i].first);
    const Rect& left = inEnglish[i].second;
    const Rect& right = inArabic[i].second;
    EXPECT_DOUBLE_EQ(right.minX(), width - left.maxX());
    EXPECT_DOUBLE_EQ(right.width(), left.width());
    // The pulse and its caption stand on the oxygen's baselines instead, which a longer unit
    // set smaller moves (the baseline test holds them there).
    const std::string part = inArabic[i].first;
    if (part != "pulse value" && part != "pulse") {
      EXPECT_DOUBLE_EQ(right.minY(), left.minY());
    }
  }
  // The manual-entry link's words end at the right margin; the trend link's words start at the
  // left one, the blanks that pad its title standing inside, towards the other link.
  EXPECT_DOUBLE_EQ(titleIn(*tile, *tile->manualReadingButton).maxX(), width - margin);
  EXPECT_DOUBLE_EQ(titleIn(*tile, *tile->seeYourTrendButton).minX(), margin);
  EXPECT_TRUE(platform::ui::snapshot(gallery("Arabic")));
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

TEST_F(OxygenDashboardCardTest, TheExtendedTileLeavesTheContainerEmpty) {
  useRegion([](platform::Dictionary& configuration) {
    setDisplay(configuration, "DASHBOARD_FEATURE",
               platform::Value(platform::Dictionary{{"OXYGEN", platform::Value("EXTENDED")}}));
  });
  EXPECT_FALSE(vantaline::isOxygenDashboardEnabled());
  EXPECT_FALSE(showCard());
  EXPECT_TRUE(container_->subviews().empty());
  container_->reload();
  EXPECT_TRUE(container_->subviews().empty());
}

TEST_F(OxygenDashboardCardTest, TheTransferPopUpShowsUntilDoneWithTheBoxTicked) {
  stored(97, static_cast<int64_t>(kCardNow) * 1000 - 60'000);
  auto tile = showCard();
  ASSERT_TRUE(tile);
  auto& presenter = platform::ui::MessagePresenter::shared();
  platform::NotificationCenter::defaultCenter().post("oxygenTransferSuccess");
  app().settle();
  auto popup =
      std::dynamic_pointer_cast<vantaline::OxygenTransferSuccessfulView>(presenter.current());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->tileLabel->text(), localized("def_transfer_successful_message"));
  // Ticked, then closed: nothing is stored.
  EXPECT_FALSE(popup->checkBoxButton->isSelected()) << "the box opens unticked";
  ASSERT_TRUE(app().tap(popup->checkBoxButton));
  app().settle();
  EXPECT_TRUE(popup->checkBoxButton->isSelected()) << "the tap ticks the box";
  ASSERT_TRUE(platform::ui::snapshot(gallery("transfer-pop-up-ticked")));
  ASSERT_TRUE(app().tap(popup->cancelButton));
  app().advance(1);
  EXPECT_FALSE(presenter.current());
  auto defaults = platform::UserDefaults::standard();
  EXPECT_FALSE(defaults->boolForKey("showTransferSuccessPopUpOnOxygenDashboard"));

  platform::NotificationCenter::defaultCenter().post("oxygenTransferSuccess");
  app().settle();
  popup = std::dynamic_pointer_cast<vantaline::OxygenTransferSuccessfulView>(presenter.current());
  ASSERT_TRUE(popup);
  ASSERT_TRUE(app().tap(popup->checkBoxButton));
  ASSERT_TRUE(app().tap(popup->doneButton));
  app().advance(1);
  EXPECT_TRUE(defaults->boolForKey("showTransferSuccessPopUpOnOxygenDashboard"));
  platform::NotificationCenter::defaultCenter().post("oxygenTransferSuccess");
  app().settle();
  EXPECT_FALSE(presenter.current());
}

TEST_F(OxygenDashboardCardTest, SeeYourTrendOpensTheHistoryAndTheLinkTheExplanation) {
  stored(97, static_cast<int64_t>(kCardNow) * 1000 - 60'000);
  auto tile = showCard();
  ASSERT_TRUE(tile);
  ASSERT_TRUE(app().tap(tile->understandingReadingLabel));
  EXPECT_EQ(screen_->calls, std::vector<std::string>{"understand"});
  ASSERT_TRUE(app().tap(tile->seeYourTrendButton));
  app().advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::HistoryBloodOxygenViewController>(
      navigation_->viewControllers().back()));
}

}  // namespace
}  // namespace apptest
