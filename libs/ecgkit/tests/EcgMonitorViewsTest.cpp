// The recording screen's own views: the overlay card (compact screens, portrait margins,
// pictures), the status strip with its timer, heart rate and indicators, the six-lead contact
// picture, the instructions before a recording and the live trace area with its second trace.
#include <gtest/gtest.h>

#include <filesystem>

#include "interface/KVQEcgRecordingConfig.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQManager.h"
#include "interface/KVQWebLinks.h"
#include "interface/ZQAssert.h"
#include "platform/app/DeviceOrientation.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Reset.h"
#include "platform/testing/TestVideo.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/BrowserViewController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "screens/ECGMonitorInstructionsView.h"
#include "screens/KVQVideoInstructionsView.h"
#include "screens/ZQEcgMonitorHUDCustomView.h"
#include "screens/ZQEcgMonitorHUDView.h"
#include "screens/ZQEcgMonitorHeaderView.h"
#include "screens/ZQPulsorMobileLeadView.h"
#include "screens/ZQQuillonLeadIndicatorView.h"
#include "ui/ZQColor.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

using namespace ritmova;
using platform::ui::InterfaceOrientation;
using platform::ui::Rect;
namespace fs = std::filesystem;

namespace {

// Each test gets a running app with an empty white host screen, on the regular phone profile
// unless it calls start again. Tests add their views to the host, or ask a view for its mapping in
// given bounds without showing it.
class EcgMonitorViews : public ::testing::Test {
 protected:
  void SetUp() override { start("phone"); }
  void TearDown() override {
    harness.reset();
    platform::testing::resetAll();
  }
  // May be called in the middle of a test to change the device profile. The old harness is
  // destroyed before the global state is reset, and the host is new, so views added earlier are
  // not on the new screen. Views whose look depends on the screen must be created after this call.
  void start(const std::string& profile) {
    harness.reset();
    platform::testing::resetAll();
    harness = std::make_unique<platform::ui::AppHarness>(profile);
    host = std::make_shared<platform::ui::ViewController>();
    harness->show(host);
    host->view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  }
  // Shows the view in the host's window at the frame and writes the window's picture.
  void picture(const std::shared_ptr<platform::ui::View>& view,
               const Rect& frame,
               const std::string& name) {
    host->view()->addSubview(view);
    view->setFrame(frame);
    // Layout and pending animations have to run before the snapshot. The check is only that the
    // picture could be written to the gallery folder under the working directory; it is not
    // compared with a stored one. The view stays in the host, so a test that takes a second
    // picture removes it first.
    harness->settle();
    fs::path folder = fs::current_path() / "gallery";
    fs::create_directories(folder);
    auto shot = platform::ui::snapshot(folder / name);
    EXPECT_TRUE(shot) << shot.error().description();
  }
  // The lead count decides between the one-lead and six-lead forms of the views below: 1 stands
  // for a single lead and 2 for the six-lead display.
  static std::shared_ptr<KVQEcgRecordingConfig> config(const char* deviceType, int64_t leads = 1) {
    return KVQEcgRecordingConfig::create(deviceType, leads, 1, nullptr);
  }
  std::unique_ptr<platform::ui::AppHarness> harness;
  std::shared_ptr<platform::ui::ViewController> host;
};

// A view of a fixed fitting size.
struct Fixed : platform::ui::View {
  explicit Fixed(platform::graphics::Size s) : size(s) {}
  platform::graphics::Size sizeThatFits(platform::graphics::Size) const override { return size; }
  platform::graphics::Size size;
};

// Whether two pictures hold the same pixels (both absent counts as the same).
bool samePicture(const std::optional<platform::graphics::Image>& a,
                 const std::optional<platform::graphics::Image>& b) {
  if (!a || !b)
    return !a && !b;
  // Compares the encoded bytes; a picture that cannot be encoded counts as different. Because two
  // missing pictures count as the same, a test that relies on this has to check separately that a
  // picture is there at all.
  auto pa = a->pngData(), pb = b->pngData();
  return pa && pb && *pa == *pb;
}

// The overlay card.

TEST_F(EcgMonitorViews, CardInPortraitStacksWithSixteenPointMargins) {
  // The title takes the full width between the margins: 343 - 32 = 311 points, starting at 16. The
  // two message labels share one frame, and the spinner lines up with the bottom of the title, so
  // swapping either pair does not move the rest of the card.
  auto custom = std::make_shared<Fixed>(platform::graphics::Size{120, 80});
  auto card = ZQEcgMonitorHUDView::createWithSecondaryButton(
      "Low battery", "Replace the battery soon.", custom, "Continue", nullptr);
  EXPECT_FALSE(card->compactScreen);
  EXPECT_EQ(card->gradientLayer->cornerRadius, 32);
  EXPECT_EQ(card->layer()->shadowOpacity, 0.4);
  EXPECT_EQ(card->layer()->shadowRadius, 8);
  auto mapping = card->mappingInBounds(Rect(0, 0, 343, 600));
  const PRJRect title = (*mapping)[card->titleLabel];
  EXPECT_EQ(title.left(), 16);
  EXPECT_EQ(title.top(), 16);
  EXPECT_EQ(title.width(), 343 - 32);
  EXPECT_EQ(card->titleLabel->textAlignment(), platform::ui::TextAlignment::center);
  EXPECT_EQ((*mapping)[card->messageLabel].frame(), (*mapping)[card->messageTwoLabel].frame());
  EXPECT_NEAR((*mapping)[custom].centerX(), 343 / 2.0, 0.5);
  EXPECT_NEAR((*mapping)[card->spinnerView].bottom(), title.bottom(), 0.5);
  // The spinner marker shows the spinner; any other text brings back the first title.
  card->updateTitle(ZQEcgMonitorHudViewSpinner);
  EXPECT_EQ(card->spinnerView->alpha(), 1);
  EXPECT_EQ(card->titleLabel->alpha(), 0);
  card->updateTitle("Recording");
  // The text passed in is not taken over: after updateTitle("Recording") the card shows the title
  // it was created with.
  EXPECT_EQ(card->title(), "Low battery");
  EXPECT_EQ(card->titleLabel->alpha(), 1);
  card->helpButtonTapped();  // a nil handler does nothing
  // Zero bounds leave no room inside the margins, so layout has to return without placing
  // anything.
  card->setFrame(Rect());
  card->layoutIfNeeded();  // nothing at zero bounds
}

TEST_F(EcgMonitorViews, CardOnACompactScreenUsesSmallerStylesAndMargins) {
  // The card picks its styles from the screen it is created on, so the small profile has to be
  // running before the card is made.
  start("phone-small");
  auto regular = ZQLabel::mDark()->font().pointSize();
  auto card = ZQEcgMonitorHUDView::createWithLink("Touch the electrodes", "Short", nullptr,
                                                  "I need help", nullptr);
  EXPECT_TRUE(card->compactScreen);
  EXPECT_EQ(card->titleLabel->font(), ZQLabel::h2Dark()->font());
  EXPECT_EQ(card->messageLabel->font(), ZQLabel::smDark()->font());
  EXPECT_LT(card->messageLabel->font().pointSize(), regular);
  EXPECT_EQ(card->helpButton->titleLabel()->font(),
            platform::graphics::FontRegistry::shared().systemFont(
                10, platform::graphics::SystemFontWeight::bold));
  auto mapping = card->mappingInBounds(Rect(0, 0, 304, 500));
  // Only the top margin shrinks, from 16 to 8; the side margin stays at 16. The fitting height
  // adds the same 8 points above and below the content, which gives the 16 in the height check.
  EXPECT_EQ((*mapping)[card->titleLabel].top(), 8);
  EXPECT_EQ((*mapping)[card->titleLabel].left(), 16);
  EXPECT_NEAR(card->sizeThatFits({304, 500}).height, mapping->convexHull().height() + 16, 0.01);
}

// The custom view sits 8 points from the right edge, at 600 - 8 = 592, and in the middle of the
// height of 300. The text column gets what is left and ends at least 4 points before it, give or
// take half a point for rounding.
TEST_F(EcgMonitorViews, CardInLandscapePutsAWideCustomViewAtTheRightEdge) {
  harness->rotate(InterfaceOrientation::landscapeRight);
  auto wide = std::make_shared<Fixed>(platform::graphics::Size{400, 120});
  auto card =
      ZQEcgMonitorHUDView::createWithSecondaryButton("Title", "Message", wide, "OK", nullptr);
  auto mapping = card->mappingInBounds(Rect(0, 0, 600, 300));
  const PRJRect custom = (*mapping)[wide];
  EXPECT_EQ(custom.right(), 600 - 8);
  EXPECT_NEAR(custom.centerY(), 150, 0.5);
  EXPECT_LE((*mapping)[card->titleLabel].right(), custom.left() - 4 + 0.5);
  // The text stack moves down by the column's centre less half its height.
  const PRJRect title = (*mapping)[card->titleLabel];
  const PRJRect button = (*mapping)[card->helpButton];
  // The stack's height runs from the top of the title to the bottom of the button. With a stack of
  // 100, for example, the title starts at 8 + 150 - 50 = 108, so the column's middle lies 8 points
  // below that of the bounds.
  EXPECT_NEAR(title.top(), 8 + 150 - (button.bottom() - title.top()) / 2, 1);
}

TEST_F(EcgMonitorViews, CardPicturesInPortraitAndLandscape) {
  auto lead = ZQPulsorMobileLeadView::create();
  auto portrait = ZQEcgMonitorHUDView::createWithLink(
      KVQLocalizedString::touchTheElectrodesToStartRecording(),
      KVQLocalizedString::yourRecordingWillStartOnceContactOnElectrodes(), lead,
      KVQLocalizedString::iNeedHelp(), [] {});
  // The width is fixed and the height follows from the content, so the card is drawn at the height
  // it asks for and nothing is squeezed or cut off.
  const auto size = portrait->sizeThatFits({343, 600});
  picture(portrait, Rect(16, 80, 343, size.height), "monitor-card-portrait.png");
  // The hands' captions on the recorder's upper corners each stand clear of the line that runs
  // down from "Logo Up" between them.
  const Rect line = lead->lineView->frame();
  EXPECT_GE(line.minX() - lead->leftHandLabel->frame().maxX(), 8);
  EXPECT_GE(lead->rightHandLabel->frame().minX() - line.maxX(), 8);
  // The host keeps its subviews, so the portrait card has to go before the landscape picture or it
  // would show in that too.
  portrait->removeFromSuperview();

  harness->rotate(InterfaceOrientation::landscapeLeft);
  // The interference card as the recording screen builds it.
  auto landscape = ZQEcgMonitorHUDView::createWithLink(
      KVQLocalizedString::electricalInterferenceDetected(),
      KVQLocalizedString::moveAwayFromChargers(),
      ZQEcgMonitorHUDCustomView::create(kvq_imageNamed("electrical_interference"), std::nullopt,
                                        KVQLocalizedString::gotIt(), nullptr, [] {}),
      KVQLocalizedString::iNeedHelp(), [] {});
  const auto wide = landscape->sizeThatFits({600, 300});
  picture(landscape, Rect(30, 20, 600, wide.height), "monitor-card-landscape.png");
}

TEST_F(EcgMonitorViews, CardButtonTitleInLandscapeStartsAtTheTextColumn) {
  harness->rotate(InterfaceOrientation::landscapeLeft);
  const auto drawing = std::make_shared<Fixed>(platform::graphics::Size{100, 60});
  // The two kinds of card build their button differently, yet both titles have to start where the
  // text column starts.
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "link" : "secondary button");
    auto card = link ? ZQEcgMonitorHUDView::createWithLink("Interference", "Move away", drawing,
                                                           "I need help", nullptr)
                     : ZQEcgMonitorHUDView::createWithSecondaryButton(
                           "Interference", "Move away", drawing, "Try again", nullptr);
    host->view()->addSubview(card);
    card->setFrame(Rect(30, 20, 600, card->sizeThatFits({600, 300}).height));
    harness->settle();
    // Converts to the card's coordinates. A plain frame is relative to the view's own parent and
    // leaves out the mirroring of the link's button, so the frames could not be compared with each
    // other.
    const auto drawn = [&](const platform::ui::View& v) {
      return v.convertRectTo(v.bounds(), card.get());
    };
    // The title as drawn (the link's button is mirrored to put its arrow on the right).
    const Rect title = drawn(*card->helpButton->titleLabel());
    EXPECT_NEAR(title.minX(), drawn(*card->titleLabel).minX(), 0.5);
    EXPECT_GE(title.minX(), 0);
    EXPECT_LE(title.maxX(), card->bounds().maxX());
    if (link) {
      // The link's button itself starts at 8 - 26 = -18, outside the card on the left. What has to
      // stay inside is the drawn title, which is why the checks above look at the title and not at
      // the button's frame.
      EXPECT_NEAR(card->helpButton->frame().minX(), 8 - 26, 0.5);
      EXPECT_GT(drawn(*card->helpButton->imageView()).minX(), title.maxX());
    }
    card->removeFromSuperview();
  }
}

// The status strip.

TEST_F(EcgMonitorViews, HeaderWithoutIndicatorsPlacesTimerAndHeartOnly) {
  auto header = ZQEcgMonitorHeaderView::create(false, false);
  EXPECT_FALSE(header->signalStrengthView);
  EXPECT_FALSE(header->batteryLevelView);
  EXPECT_EQ(header->subviews().size(), 2u);
  // The recording screen can set both values without knowing which indicators this header has; a
  // missing one is skipped.
  header->setSignalStrengthPercentage(40);  // nothing to forward to
  header->setBatteryLevelPercentage(40);
  auto mapping = header->mappingInBounds(Rect(0, 0, 375, 120));
  EXPECT_EQ(mapping->count(), 2u);
  const PRJRect timer = (*mapping)[header->heartTimerProgressView];
  EXPECT_EQ(timer.size(), (platform::graphics::Size{80, 80}));
  EXPECT_NEAR(timer.centerX(), 187.5, 0.5);
  EXPECT_NEAR(timer.centerY(), 60, 0.5);
  const PRJRect heart = (*mapping)[header->heartTimerView];
  EXPECT_NEAR(heart.right(), timer.left() - 8, 0.5);
  EXPECT_NEAR(heart.bottom(), timer.bottom(), 0.5);
}

// A header holds one indicator at most in these two forms, and the setter for the other does
// nothing. The values fall into steps: 15 percent is signal level 2, and 50 percent shows the
// battery picture for 66.
TEST_F(EcgMonitorViews, HeaderForwardsSignalAndBattery) {
  auto signal = ZQEcgMonitorHeaderView::headerViewWithSignalStrength();
  ASSERT_TRUE(signal->signalStrengthView);
  EXPECT_FALSE(signal->batteryLevelView);
  signal->setSignalStrengthPercentage(15);
  EXPECT_EQ(signal->signalStrengthView->signalStrengthLevel(), 2);
  signal->setBatteryLevelPercentage(50);  // no battery view: nothing

  auto battery = ZQEcgMonitorHeaderView::headerViewWithBatteryLevel();
  ASSERT_TRUE(battery->batteryLevelView);
  EXPECT_FALSE(battery->signalStrengthView);
  battery->setBatteryLevelPercentage(50);
  EXPECT_TRUE(samePicture(battery->batteryLevelView->batteryImageView->image(),
                          kvq_imageNamed("battery_indicator_66")));

  auto mapping = signal->mappingInBounds(Rect(0, 0, 375, 120));
  const PRJRect timer = (*mapping)[signal->heartTimerProgressView];
  const PRJRect side = (*mapping)[signal->signalStrengthView];
  // The indicator mirrors the heart on the other side of the timer: it starts 8 points after it,
  // at 227.5 + 8 = 235.5, on the same bottom line.
  EXPECT_NEAR(side.left(), timer.right() + 8, 0.5);
  EXPECT_NEAR(side.bottom(), timer.bottom(), 0.5);

  signal->setStartMaxDuration(30);
  signal->setRecordingElapsedDuration(12, 30);
  EXPECT_EQ(signal->recordingElapsedDuration(), 12);
  EXPECT_EQ(signal->heartTimerProgressView->maxTime(), 30);
}

// The forced flag changes just the arrangement: heart, timer and battery stand in a column with 24
// points between them. The extra 20 points of the fitting size follow the real orientation, so in
// portrait they are still added to the height.
TEST_F(EcgMonitorViews, ForcedLandscapeInPortraitStacksButKeepsThePortraitExtraHeight) {
  auto header = ZQEcgMonitorHeaderView::headerViewWithBatteryLevel();
  header->forceLandscapeLayout = true;
  auto mapping = header->mappingInBounds(Rect(0, 0, 200, 400));
  const PRJRect timer = (*mapping)[header->heartTimerProgressView];
  const PRJRect heart = (*mapping)[header->heartTimerView];
  const PRJRect battery = (*mapping)[header->batteryLevelView];
  EXPECT_NEAR(heart.bottom(), timer.top() - 24, 0.5);
  EXPECT_NEAR(heart.centerX(), timer.centerX(), 0.5);
  EXPECT_NEAR(battery.top(), timer.bottom() + 24, 0.5);
  EXPECT_NEAR(battery.centerX(), timer.centerX(), 0.5);
  const auto hull = mapping->convexHull().size();
  const auto size = header->sizeThatFits({200, 400});
  EXPECT_NEAR(size.width, hull.width, 0.01);
  EXPECT_NEAR(size.height, hull.height + 20, 0.01);

  // In real landscape the 20 points go to the width instead.
  harness->rotate(InterfaceOrientation::landscapeRight);
  // With the flag off, the column can only come from the real orientation, so this half checks the
  // other source of the same arrangement.
  header->forceLandscapeLayout = false;
  const auto turned = header->sizeThatFits({200, 400});
  const auto turnedHull = header->mappingInBounds(Rect(0, 0, 200, 400))->convexHull().size();
  EXPECT_NEAR(turned.height, turnedHull.height, 0.01);
  EXPECT_NEAR(turned.width, turnedHull.width + 20, 0.01);
}

// Follows one heart through two overlapping beats. The first comes at 0 s and the second at 0.3 s.
// At 0.6 s the first half second is over but the second beat still holds the heart large, until
// 0.8 s; at 0.9 s it is small again.
TEST_F(EcgMonitorViews, ABeatAtRateZeroShowsDashesAndTheLargeHeartForHalfASecond) {
  auto header = ZQEcgMonitorHeaderView::headerViewWithSignalStrength();
  host->view()->addSubview(header);
  header->setFrame(Rect(0, 80, 375, 140));
  harness->settle();
  auto heart = header->heartTimerView;
  // Before any rate is set the label shows dashes, the same text as for a rate of 0, so the user
  // never sees a rate of zero.
  EXPECT_EQ(heart->bpmLabel->text(), "-- " + KVQLocalizedString::bpm());
  EXPECT_EQ(heart->heartView->frame().size, (platform::graphics::Size{31, 28}));
  EXPECT_EQ(heart->heartView->alpha(), 0.7);

  header->setHeartRate(0, true);
  EXPECT_EQ(heart->bpmLabel->text(), "-- BPM");
  EXPECT_TRUE(heart->isHeartbeat());
  EXPECT_EQ(heart->heartView->frame().size, (platform::graphics::Size{45, 40}));
  EXPECT_EQ(heart->heartView->alpha(), 1);
  // The large heart keeps its distance of 8 points to the label, so it grows upwards and to the
  // sides and does not cover the number.
  EXPECT_NEAR(heart->heartView->frame().maxY(), heart->bpmLabel->frame().minY() - 8, 0.5);
  // A second beat before the first ends keeps the heart large until its own end.
  harness->advance(0.3);
  header->setHeartRate(72, true);
  harness->advance(0.3);
  EXPECT_EQ(heart->heartView->frame().size, (platform::graphics::Size{45, 40}));
  harness->advance(0.3);
  EXPECT_FALSE(heart->isHeartbeat());
  EXPECT_EQ(heart->heartView->frame().size, (platform::graphics::Size{31, 28}));
  EXPECT_EQ(heart->heartView->alpha(), 0.7);
  EXPECT_EQ(heart->bpmLabel->text(), "72 BPM");
  // The fitting size always has room for the large heart.
  EXPECT_GE(heart->sizeThatFits({120, 140}).height, 40 + 8);
}

// Beats at a steady rate, slow or fast: every beat shows the heart large and opaque, and it is
// small and translucent again before the next beat comes.
TEST_F(EcgMonitorViews, EveryBeatShowsTheHeartLargeThenSmallAtAnyRate) {
  for (int64_t rate : {60, 120, 180, 240}) {
    SCOPED_TRACE(rate);
    auto header = ZQEcgMonitorHeaderView::headerViewWithSignalStrength();
    host->view()->addSubview(header);
    header->setFrame(Rect(0, 80, 375, 140));
    harness->settle();
    auto heart = header->heartTimerView;
    const double interval = 60.0 / static_cast<double>(rate);
    for (int beat = 0; beat < 6; ++beat) {
      SCOPED_TRACE(beat);
      header->setHeartRate(rate, true);
      EXPECT_EQ(heart->heartView->frame().size, (platform::graphics::Size{45, 40}));
      EXPECT_EQ(heart->heartView->alpha(), 1);
      // Stops 0.01 s before the next beat to look at the heart at its last small moment, at 240
      // that is 0.24 s after the beat. The second advance completes the interval, so the beats
      // stay evenly spaced.
      harness->advance(interval - 0.01);
      EXPECT_EQ(heart->heartView->frame().size, (platform::graphics::Size{31, 28}));
      EXPECT_EQ(heart->heartView->alpha(), 0.7);
      harness->advance(0.01);
    }
    EXPECT_EQ(heart->bpmLabel->text(), std::to_string(rate) + " BPM");
    header->removeFromSuperview();
  }
}

// Twelve seconds into a thirty-second recording: once the ring's sweep has run, the teal arc
// covers the dial from the top clockwise past three o'clock and stops short of nine o'clock.
TEST_F(EcgMonitorViews, HeaderPicture) {
  auto header = ZQEcgMonitorHeaderView::headerViewWithSignalStrength();
  header->setStartMaxDuration(30);
  header->setRecordingElapsedDuration(12, 30);
  // The ring moves to a new value over kSweepSeconds. Without this wait the picture could catch
  // the arc part of the way, before it reaches three o'clock.
  harness->advance(PieSliceLayer::kSweepSeconds);
  header->setSignalStrengthPercentage(80);
  header->setHeartRate(72, true);
  const auto size = header->sizeThatFits({375, 140});
  picture(header, Rect(0, 20, 375, size.height), "monitor-header.png");
  auto image = platform::ui::snapshotImage();
  ASSERT_TRUE(image);
  const auto& dial = *header->heartTimerProgressView;
  const Rect box = dial.convertRectTo(dial.bounds(), nullptr);
  // Between the white face (12 in) and the ring layer's edge (4 in).
  const double ring = box.size.width / 2 - 8;
  // Takes an offset from the dial's centre in points, with y growing downwards, and turns it into
  // picture pixels through the scale. A negative dy is therefore above the centre.
  const auto at = [&](double dx, double dy) {
    const double scale = image->scale();
    return image->pixel(int((box.midX() + dx) * scale), int((box.midY() + dy) * scale))
        .value_or(platform::graphics::Pixel{});
  };
  // Allows 8 of 255 on each channel, so smoothing and colour rounding do not fail the test while
  // the other parts of the dial still count as different.
  const auto teal = [](const platform::graphics::Pixel& p) {
    const auto c = ZQColor::teal();
    return std::abs(p.red - c.red * 255) <= 8 && std::abs(p.green - c.green * 255) <= 8 &&
           std::abs(p.blue - c.blue * 255) <= 8;
  };
  EXPECT_TRUE(teal(at(ring * 0.7, -ring * 0.7))) << "the arc from the top";
  EXPECT_TRUE(teal(at(ring, 0))) << "the arc at three o'clock";
  EXPECT_FALSE(teal(at(-ring, 0))) << "no arc at nine o'clock";
  EXPECT_FALSE(teal(at(-ring * 0.7, -ring * 0.7))) << "no arc just left of the top";
}

// The six-lead contact picture.

TEST_F(EcgMonitorViews, LeadIndicatorPicturesFollowTheStates) {
  auto view = ZQQuillonLeadIndicatorView::create(2, 1);
  EXPECT_TRUE(
      samePicture(view->quillonFrontImageView->image(), kvq_imageNamed("quillonFrontGoodContact")));
  EXPECT_TRUE(
      samePicture(view->quillonBackImageView->image(), kvq_imageNamed("quillonBackStabilizing")));
  view->setLead1State(7, 0);
  EXPECT_TRUE(
      samePicture(view->quillonFrontImageView->image(), kvq_imageNamed("quillonFrontNoContact")));
  EXPECT_TRUE(
      samePicture(view->quillonBackImageView->image(), kvq_imageNamed("quillonBackNoContact")));
  // Needed because samePicture also holds when neither picture exists; this shows that the names
  // above lead to real pictures.
  EXPECT_TRUE(view->quillonFrontImageView->image());
  EXPECT_EQ(view->leftArmLabel->text(), "Left Arm");
  EXPECT_EQ(view->rightArmLabel->text(), "Right Arm");
  EXPECT_EQ(view->leftLegLabel->text(), "Left Leg");
  EXPECT_EQ(view->stabilizingLabel->text(), KVQLocalizedString::stabilizing());

  const auto size = view->intrinsicContentSize();
  EXPECT_EQ(size.width, 250);
  // In the natural width of 250 the outer captions keep 4 points from the edges, so the right one
  // ends at 246, and the leg's caption is centred at 125. The height is that of the content, with
  // no margin added.
  auto mapping = view->mappingInBounds(Rect(0, 0, 250, size.height));
  const PRJRect front = (*mapping)[view->quillonFrontImageView];
  EXPECT_NEAR(front.height(), 84, 0.5);
  EXPECT_NEAR((*mapping)[view->leftArmLabel].left(), 4, 0.5);
  EXPECT_NEAR((*mapping)[view->rightArmLabel].right(), 246, 0.5);
  EXPECT_NEAR((*mapping)[view->leftLegLabel].centerX(), 125, 0.5);
  EXPECT_EQ((*mapping)[view->goodContactImageView].size(), (platform::graphics::Size{20, 20}));
  EXPECT_NEAR((*mapping)[view->goodContactLabel].left(), 28, 0.5);
  EXPECT_NEAR(size.height, mapping->convexHull().height(), 0.5);

  // Each caption stands centred under its electrode: the light pads across each picture, along
  // the row that crosses most of them, lie within a few points of the captions' centres.
  const auto pads = [](const std::optional<platform::graphics::Image>& image) {
    std::vector<double> centres;
    if (!image)
      return centres;
    // A pixel is light when it is mostly opaque and its brightest channel is above 100, so
    // transparent areas and the dark body of the device do not count.
    const auto light = [&](int x, int y) {
      const auto p = image->pixel(x, y);
      return p && p->alpha > 128 && std::max({p->red, p->green, p->blue}) > 100;
    };
    int row = 0, most = 0;
    for (int y = 0; y < image->pixelHeight(); ++y) {
      int count = 0;
      for (int x = 0; x < image->pixelWidth(); ++x)
        count += light(x, y);
      // The comparison is strict, so among rows with equal counts the topmost is kept.
      if (count > most)
        most = count, row = y;
    }
    int start = -1;
    // Runs one step past the last column, where the pixel counts as dark, so a run that touches
    // the right edge is closed as well. A run over pixels 10 to 19 closes at x = 20: its centre is
    // (10 + 20) / 2 = 15, or 7.5 points at scale 2.
    for (int x = 0; x <= image->pixelWidth(); ++x) {
      const bool on = x < image->pixelWidth() && light(x, row);
      if (on && start < 0)
        start = x;
      if (!on && start >= 0) {
        centres.push_back((start + x) / 2.0 / image->scale());
        start = -1;
      }
    }
    return centres;
  };
  const auto frontPads = pads(view->quillonFrontImageView->image());
  // The size is asserted before the elements are read, as a different number of runs would make
  // the indexes below invalid. The centres count from the picture's left edge, so comparing them
  // with positions in the view takes the picture to start at the view's left edge in its natural
  // size.
  ASSERT_EQ(frontPads.size(), 2u);
  EXPECT_NEAR(frontPads[0], (*mapping)[view->leftArmLabel].centerX(), 4);
  EXPECT_NEAR(frontPads[1], (*mapping)[view->rightArmLabel].centerX(), 4);
  const auto backPads = pads(view->quillonBackImageView->image());
  ASSERT_EQ(backPads.size(), 1u);
  EXPECT_NEAR(backPads[0], (*mapping)[view->leftLegLabel].centerX(), 4);

  // Its captions are light: it is shown on a dark backdrop.
  auto backdrop = std::make_shared<platform::ui::View>();
  backdrop->setBackgroundColor(ZQColor::navy());
  backdrop->addSubview(view);
  view->setFrame(Rect(40, 20, size.width, size.height));
  picture(backdrop, Rect(20, 60, size.width + 80, size.height + 40), "lead-indicator.png");
}

// The instructions before a recording.

struct InstructionDelegate : ECGMonitorInstructionViewDelegate {
  void ecgMonitorInstructionViewSafariDidPop(ECGMonitorInstructionsView&) override { ++pops; }
  void ecgMonitorInstructionViewDidPressNeedHelpButton(ECGMonitorInstructionsView&) override {
    ++help;
  }
  int pops = 0;
  int help = 0;
};

// A single lead gets the card and leaves instructionsView empty; the combined monitor does the
// reverse. Code that uses either has to check which one is set.
TEST_F(EcgMonitorViews, SingleLeadInstructionsAreACardWhoseLinkOpensTheHelpPage) {
  auto delegate = std::make_shared<InstructionDelegate>();
  auto view = ECGMonitorInstructionsView::create(config(KVQDeviceTypeMobile), delegate);
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->hudView);
  EXPECT_FALSE(view->instructionsView);
  EXPECT_FALSE(view->forceLandscape);
  EXPECT_EQ(view->hudView->title(), KVQLocalizedString::touchTheElectrodesToStartRecording());
  EXPECT_EQ(view->hudView->messageLabel->text(),
            KVQLocalizedString::yourRecordingWillStartOnceContactOnElectrodes());
  EXPECT_TRUE(std::dynamic_pointer_cast<ZQPulsorMobileLeadView>(view->hudView->customView()));
  EXPECT_EQ(view->hudView->helpButton->currentTitle(), KVQLocalizedString::iNeedHelp());
  host->view()->addSubview(view);
  view->setFrame(host->view()->bounds());
  harness->settle();
  const Rect card = view->hudView->frame();
  // The card is placed within the safe area and not the full bounds: 16 points from its sides,
  // centred in its height, and as tall as the card asks to be for that size.
  const Rect safe = safeAreaInsetsFrame(*view);
  EXPECT_NEAR(card.minX(), safe.minX() + 16, 0.5);
  EXPECT_NEAR(card.maxX(), safe.maxX() - 16, 0.5);
  EXPECT_NEAR(card.midY(), safe.midY(), 0.5);
  EXPECT_NEAR(card.height(), view->hudView->sizeThatFits(safe.size).height, 0.5);

  // The kit's own help page, until the app names one.
  ASSERT_TRUE(harness->tap(view->hudView->helpButton));
  auto browser =
      std::dynamic_pointer_cast<platform::ui::BrowserViewController>(harness->presented());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->url(), VXQURLHelpPulsorMobileSingleLead());
  EXPECT_NE(browser->url().find("app-redirect/i-need-help-recording"), std::string::npos);
  // Closing the page is what reports the pop to the delegate; opening it does not.
  browser->done();
  harness->settle();
  EXPECT_EQ(delegate->pops, 1);

  auto links = std::make_shared<KVQWebLinks>();
  links->pulsorMobileSingleLead = "https://help.example.org/single-lead";
  // The view already exists when the links are set, and the next tap opens the new address. The
  // link is thus looked up at the tap and not when the view is created.
  KVQManager::sharedInstance().setLinks(links);
  ASSERT_TRUE(harness->tap(view->hudView->helpButton));
  browser = std::dynamic_pointer_cast<platform::ui::BrowserViewController>(harness->presented());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->url(), "https://help.example.org/single-lead");

  view->didPressNeedHelpButton();
  view->didPressBuyPulsorMobileButton();  // not answered by this delegate: nothing
  // The two taps above opened pages and did not count as a help press; the one call comes from
  // didPressNeedHelpButton.
  EXPECT_EQ(delegate->help, 1);
}

TEST_F(EcgMonitorViews, CombinedMonitorInstructionsTextAndVideo) {
  const std::string steps = KVQLocalizedString::toStartRecordingV2PlacePhoneOnDuetraCradle();
  ASSERT_NE(steps.find("1. Wrap the cuff securely."), std::string::npos);
  // An unset message and an empty one have to behave alike: both fall back to the built-in steps.
  const std::optional<std::string> messages[] = {std::nullopt, std::string()};
  for (const auto& message : messages) {
    auto tessaro = config(KVQDeviceTypeTessaroOne);
    tessaro->instructionsMessage = message;
    auto view = ECGMonitorInstructionsView::create(tessaro, {});
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->forceLandscape);
    EXPECT_FALSE(view->hudView);
    EXPECT_EQ(view->backgroundColor(), platform::graphics::Color::whiteColor());
    // Without a video address the instructions are a plain label; with one, as below, they are a
    // video view that carries the message in its own text label.
    auto label = std::dynamic_pointer_cast<platform::ui::Label>(view->instructionsView);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), steps);  // the display name leaves the steps unchanged
    EXPECT_EQ(label->numberOfLines(), 0);
  }

  auto own = config(KVQDeviceTypeTessaroOne);
  own->instructionsMessage = "Sit still and touch the electrodes.";
  own->deviceDisplayName = "Cuff One";
  const fs::path dir = platform::files::makeTemporaryDirectory("ecg-instructions");
  ASSERT_TRUE(platform::testing::writeTestVideo(dir / "steps.y4m"));
  own->instructionsURL = "file://" + (dir / "steps.y4m").string();
  auto view = ECGMonitorInstructionsView::create(own, {});
  auto video = std::dynamic_pointer_cast<KVQVideoInstructionsView>(view->instructionsView);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->textLabel->text(), "Sit still and touch the electrodes.");

  // Always 16-point margins; the instructions sit between two equal springs.
  auto mapping = view->mappingInBounds(Rect(0, 0, 600, 400));
  const PRJRect placed = (*mapping)[view->instructionsView];
  EXPECT_NEAR(placed.left(), 16, 0.5);
  // The springs share the height that is left, so the gap between the upper margin and the
  // instructions equals the one between the instructions and the lower margin at 400 - 16 = 384.
  // One point is allowed for rounding.
  EXPECT_NEAR(placed.top() - 16, 400 - 16 - placed.bottom(), 1);
  view.reset();
  // Passing the error code keeps remove_all from throwing, so a folder that cannot be deleted does
  // not fail the test.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// Callers have to expect a null result: the six-lead device has no instructions of this kind, and
// a missing configuration is accepted and gives no view either.
TEST_F(EcgMonitorViews, InstructionsForTheSixLeadDeviceAreNoView) {
  EXPECT_FALSE(ECGMonitorInstructionsView::create(config(KVQDeviceTypeQuillon, 2), {}));
  EXPECT_FALSE(ECGMonitorInstructionsView::create(nullptr, {}));
}

// The drawing tells the user where each hand goes: right under "Left hand" and "Right hand" lie
// the two electrodes, and the line from "Logo Up" ends on the recorder's logo, idle or active.
TEST_F(EcgMonitorViews, SingleLeadInstructionsPicture) {
  auto view = ECGMonitorInstructionsView::create(config(KVQDeviceTypeMobile), {});
  picture(view, host->view()->bounds(), "monitor-instructions-single-lead.png");
  auto lead = std::dynamic_pointer_cast<ZQPulsorMobileLeadView>(view->hudView->customView());
  ASSERT_TRUE(lead);
  // Compares with a tolerance of 8 of 255 on each channel. A hex text that cannot be read gives no
  // colour and counts as no match, so a mistyped constant fails the test.
  const auto close = [](const platform::graphics::Pixel& p, const char* hex) {
    const auto c = platform::graphics::Color::fromHex(hex);
    return c && std::abs(p.red - c->red * 255) <= 8 && std::abs(p.green - c->green * 255) <= 8 &&
           std::abs(p.blue - c->blue * 255) <= 8;
  };
  struct Case {
    bool initializing;
    const char* electrode;
    const char* logo;
  };
  // The electrodes and the logo change colour between idle and active, so each state brings its
  // own pair. The same drawing is switched over and photographed again.
  for (const Case& c : {Case{false, "#D7DEE5", "#7B92AA"}, Case{true, "#B2E8DD", "#00B591"}}) {
    SCOPED_TRACE(c.initializing);
    lead->setInitializing(c.initializing);
    harness->settle();
    auto image = platform::ui::snapshotImage();
    ASSERT_TRUE(image);
    const double scale = image->scale();
    const auto at = [&](double x, double y) {
      return image->pixel(int(x * scale), int(y * scale)).value_or(platform::graphics::Pixel{});
    };
    for (const auto& hand : {lead->leftHandLabel, lead->rightHandLabel}) {
      SCOPED_TRACE(hand->text());
      const Rect box = hand->convertRectTo(hand->bounds(), nullptr);
      bool electrode = false;
      // Walks down from the caption's lower edge one picture pixel at a time, since a step of 1 /
      // scale points is one pixel, and stops at the first match. The electrode has to begin within
      // 24 points to count as lying under the caption.
      for (double y = box.maxY(); y < box.maxY() + 24 && !electrode; y += 1 / scale)
        electrode = close(at(box.midX(), y), c.electrode);
      EXPECT_TRUE(electrode) << "an electrode lies under the caption";
    }
    const Rect line = lead->lineView->convertRectTo(lead->lineView->bounds(), nullptr);
    // Samples one point below the end of the line, so the colour found is that of whatever the
    // line points at and not of the line itself.
    EXPECT_TRUE(close(at(line.midX(), line.maxY() + 1), c.logo)) << "the line ends on the logo";
  }
}

// The live trace area.

TEST_F(EcgMonitorViews, SecondTraceOnlyForSixLeadsInLandscape) {
  using platform::DeviceOrientation;
  using platform::DeviceOrientationSensor;
  // The sensor is shared by the whole process, so the starting orientation is set before the views
  // are created.
  DeviceOrientationSensor::setOrientation(DeviceOrientation::portrait);
  auto single = ECGMonitorRecordingView::create(config(KVQDeviceTypeQuillon, 1));
  EXPECT_FALSE(single->ecgViewRight);
  EXPECT_EQ(single->ecgView->recordingMode(), 0);
  EXPECT_EQ(single->ecgView->xScalePercent(), 100);
  EXPECT_TRUE(single->ecgView->getAntialiasing());
  EXPECT_EQ(single->ecgView->ecgSampleRateHz(), 300);
  EXPECT_EQ(ECGMonitorRecordingView::recordingModeForConfig(config(KVQDeviceTypeMobile)), 0);

  auto view = ECGMonitorRecordingView::create(config(KVQDeviceTypeQuillon, 2));
  ASSERT_TRUE(view->ecgViewRight);
  EXPECT_TRUE(view->ecgViewRight->secondaryDisplay());
  EXPECT_EQ(view->ecgView->recordingMode(), 1);
  EXPECT_EQ(view->ecgViewRight->recordingMode(), 1);
  // The view itself turns the sensor's notifications on; the test only sets orientations and has
  // not asked for them.
  EXPECT_TRUE(DeviceOrientationSensor::isGeneratingDeviceOrientationNotifications());
  host->view()->addSubview(view);
  view->setFrame(Rect(0, 100, 375, 300));
  harness->settle();
  EXPECT_TRUE(view->ecgViewRight->isHidden());
  EXPECT_EQ(view->ecgView->frame(), Rect(0, 0, 375, 300));

  // Turning the phone reaches the view through the orientation notification.
  DeviceOrientationSensor::setOrientation(DeviceOrientation::landscapeLeft);
  harness->settle();
  EXPECT_FALSE(view->ecgViewRight->isHidden());
  // Each trace gets half the width less 4 points: 187.5 - 4 = 183.5. The left one ends at 183.5
  // and the right one starts at 191.5, which leaves a gap of 8 between them.
  EXPECT_EQ(view->ecgView->frame(), Rect(0, 0, 187.5 - 4, 300));
  EXPECT_EQ(view->ecgViewRight->frame(), Rect(187.5 + 4, 0, 187.5 - 4, 300));
  // Lying flat keeps the last upright arrangement.
  DeviceOrientationSensor::setOrientation(DeviceOrientation::faceUp);
  harness->settle();
  EXPECT_FALSE(view->ecgViewRight->isHidden());
  EXPECT_EQ(view->lastOrientation, DeviceOrientation::landscapeLeft);
  // Upside down is an upright arrangement too, so unlike lying flat it replaces the landscape one
  // and hides the second trace.
  DeviceOrientationSensor::setOrientation(DeviceOrientation::portraitUpsideDown);
  harness->settle();
  EXPECT_TRUE(view->ecgViewRight->isHidden());

  // To one lead the right trace goes at once; back to six a new one is made.
  auto right = view->ecgViewRight;
  view->setModeWithRecording(config(KVQDeviceTypeQuillon, 1));
  EXPECT_FALSE(view->ecgViewRight);
  EXPECT_FALSE(right->superview());
  EXPECT_EQ(view->ecgView->recordingMode(), 0);
  view->setModeWithRecording(config(KVQDeviceTypeQuillon, 2));
  ASSERT_TRUE(view->ecgViewRight);
  EXPECT_NE(view->ecgViewRight, right);
  EXPECT_EQ(view->ecgViewRight->superview(), view);
  EXPECT_EQ(view->ecgView->recordingMode(), 1);

  // The host also holds the view, so it is taken out before the local reference is dropped;
  // otherwise it would live on. Once both views are gone the notifications have to be off again,
  // which shows that what a view turns on ends with it.
  view->removeFromSuperview();
  view.reset();
  single.reset();
  EXPECT_FALSE(DeviceOrientationSensor::isGeneratingDeviceOrientationNotifications());
}

}  // namespace
