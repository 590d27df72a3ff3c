// The views around the six-lead recording: the lead views (states, the lead-2 indicator, picture
// sources, sizes), the microphone-permission notice, the looping instruction video and the
// one-shot audio player, the over-read views, the monitor card, and pictures of them for a person
// to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "interface/KVQManager.h"
#include "platform/audio/AudioSimulator.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/testing/TestVideo.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/BrowserViewController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "screens/KVQVideoInstructionsView.h"
#include "screens/VXQUnlockOverreadRecordingView.h"
#include "screens/ZQAudioPlayer.h"
#include "screens/ZQEcgMonitorHUDView.h"
#include "screens/ZQMicrophonePermissionView.h"
#include "screens/ZQPulsorMobileLeadView.h"
#include "screens/ZQQuillonLeadView.h"
#include "screens/ZQUnlockOverreadInstructionsView.h"
#include "ui/ZQImage.h"

using namespace ritmova;
using platform::ui::Rect;
namespace fs = std::filesystem;

namespace {

// Gives every test a clean platform, an application harness showing one white host view, and a
// temporary directory. Views that are tapped or pictured have to be added to the host; pure layout
// checks work on views that stand alone.
class EcgSixLeadViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the harness is created, so the harness starts on fresh platform state. TearDown
    // goes the other way and drops the harness before resetting what it runs on.
    platform::testing::resetAll();
    harness = std::make_unique<platform::ui::AppHarness>();
    host = std::make_shared<platform::ui::ViewController>();
    harness->show(host);
    host->view()->setBackgroundColor(platform::graphics::Color::whiteColor());
    dir = platform::files::makeTemporaryDirectory("ecg-sixlead-views");
  }
  void TearDown() override {
    harness.reset();
    platform::testing::resetAll();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Lies under the working directory and not in the temporary one, so the pictures are still there
  // after TearDown.
  static fs::path gallery() {
    fs::path folder = fs::current_path() / "gallery";
    fs::create_directories(folder);
    return folder;
  }
  void picture(const std::string& name) {
    auto shot = platform::ui::snapshot(gallery() / name);
    EXPECT_TRUE(shot) << shot.error().description();
  }
  static std::shared_ptr<KVQEcgRecordingConfig> config(const char* deviceType, int64_t leads = 1) {
    return KVQEcgRecordingConfig::create(deviceType, leads, 1, nullptr);
  }
  std::unique_ptr<platform::ui::AppHarness> harness;
  std::shared_ptr<platform::ui::ViewController> host;
  fs::path dir;
};

platform::graphics::Size sizeOf(const std::shared_ptr<platform::ui::ImageView>& view) {
  // A width of -1 stands for "no picture". No real image has it, so the tables can expect it like
  // any other width.
  return view->image() ? view->image()->size() : platform::graphics::Size{-1, -1};
}

// Lead views.

TEST_F(EcgSixLeadViews, SixLeadPicturesFollowTheLeadStates) {
  // Copies, taken before a configuration is installed, as the reference for the kit's own
  // pictures.
  auto kitTop = *kvq_imageNamed("hud_top_view");
  auto kitBottomActive = *kvq_imageNamed("hud_bottom_view_active");
  // Configured top pictures of sizes of their own; the bottom ones stay the kit's.
  auto ui = std::make_shared<KVQUIConfiguration>();
  // The widths 20 and 30 identify the pictures: reading the shown width is enough to tell which
  // one was chosen.
  ui->quillonInactiveImage = std::make_shared<platform::graphics::Image>(20, 10);
  ui->quillonActiveImage = std::make_shared<platform::graphics::Image>(30, 10);
  KVQManager::setUpWithUIConfiguration(ui, nullptr);

  auto view = ZQQuillonLeadView::create();
  const struct {
    ZQLeadState state;
    double topWidth;  // -1: no picture
  } states[] = {{0, 20}, {1, 30}, {2, 30}, {7, -1}};
  // State 0 shows the inactive picture; 1 and 2 both show the active one. State 7 is none of these
  // and clears the picture instead of leaving the previous one up.
  for (const auto& c : states) {
    SCOPED_TRACE(c.state);
    view->setLead1State(c.state, c.state);
    EXPECT_EQ(sizeOf(view->deviceTopInactiveImageView).width, c.topWidth);
  }
  // The first argument drives the top picture and the second the bottom one, so this pair lights
  // the bottom alone.
  view->setLead1State(0, 2);
  EXPECT_EQ(sizeOf(view->deviceBottomInactiveImageView), kitBottomActive.size());

  // With the indicator off the bottom picture keeps what it showed; the ankle label keeps its room.
  const auto sizeOn = view->sizeThatFits({375, 600});
  view->enableLead2Indicator(false);
  EXPECT_FALSE(view->lead2IndicatorEnabled());
  EXPECT_TRUE(view->ankleKneeLabel->isHidden());
  EXPECT_EQ(view->sizeThatFits({375, 600}), sizeOn);
  // With the indicator off the second argument is ignored: the bottom picture stays active
  // although the state is now 0. Once the indicator is back on, the same call switches it to
  // inactive.
  view->setLead1State(0, 0);
  EXPECT_EQ(sizeOf(view->deviceBottomInactiveImageView), kitBottomActive.size());
  view->enableLead2Indicator(true);
  view->setLead1State(0, 0);
  EXPECT_EQ(sizeOf(view->deviceBottomInactiveImageView), kvq_imageNamed("hud_bottom_view")->size());

  // Without configured pictures the kit's own are shown.
  KVQManager::sharedInstance().setUiConfiguration(std::make_shared<KVQUIConfiguration>());
  EXPECT_EQ(ZQQuillonLeadView::quillonImageForState(0, true)->size(), kitTop.size());

  // Laid out: the parts in their order down the view; nothing at zero bounds.
  auto zero = ZQQuillonLeadView::create();
  // Noted before the layout pass, because an image view may have a frame of its own from the
  // start. What matters is that layout at zero bounds leaves it as it was.
  const Rect unplaced = zero->deviceTopInactiveImageView->frame();
  zero->setNeedsLayout();
  zero->layoutIfNeeded();
  EXPECT_EQ(zero->deviceTopInactiveImageView->frame(), unplaced);
  EXPECT_EQ(zero->dotView->frame(), Rect());
  view->setFrame(Rect(0, 0, 300, 420));
  view->layoutIfNeeded();
  // The frames form a chain down the view, each measured from the one before. If the dot ended at
  // 40, the device picture would start at 60 and the line would reach 8 points into it, to 68.
  // Moving one part shifts everything below it.
  const Rect dot = view->dotView->frame();
  EXPECT_EQ(dot.size.width, 4);
  // Half the width of 4, which makes the dot a circle.
  EXPECT_EQ(view->dotView->layer()->cornerRadius, 2);
  EXPECT_EQ(dot.minY(), view->logoUpLabel->frame().maxY() + 8);
  const Rect top = view->deviceTopInactiveImageView->frame();
  EXPECT_EQ(top.minY(), dot.maxY() + 20);
  EXPECT_EQ(view->lineView->frame().maxY(), top.minY() + 8);
  EXPECT_EQ(view->leftHandLabel->frame().minX(), top.minX() + 12);
  EXPECT_EQ(view->rightHandLabel->frame().maxX(), top.maxX() - 12);
  EXPECT_EQ(view->ankleKneeLabel->frame().minY(), top.maxY() + 32);
  EXPECT_EQ(view->deviceBottomInactiveImageView->frame().minY(),
            view->ankleKneeLabel->frame().maxY() + 4);
}

TEST_F(EcgSixLeadViews, SingleLeadViewIsWiderByFortyEightAndShowsInitialising) {
  auto view = ZQPulsorMobileLeadView::create();
  // The mapping works out where the parts would go without moving them, and the hull is the
  // smallest rectangle round them all. Both calls get the same bounds, so the difference of 48 is
  // the view's own margin.
  auto hull = view->mappingInBounds(Rect(0, 0, 375, 500))->convexHull();
  EXPECT_EQ(view->sizeThatFits({375, 500}).width, hull.width() + 48);
  EXPECT_TRUE(view->deviceActiveImageView->isHidden());
  view->setInitializing(true);
  // The active picture is laid over the inactive one, which stays visible. That is why their
  // frames have to match after layout.
  EXPECT_FALSE(view->deviceActiveImageView->isHidden());
  EXPECT_FALSE(view->deviceInactiveImageView->isHidden());
  view->setFrame(Rect(0, 0, 300, 300));
  view->layoutIfNeeded();
  EXPECT_EQ(view->deviceActiveImageView->frame(), view->deviceInactiveImageView->frame());
  EXPECT_EQ(view->deviceInactiveImageView->frame().minY(), view->dotView->frame().maxY() + 16);
  EXPECT_EQ(view->leftHandLabel->frame().minX(),
            view->deviceInactiveImageView->frame().minX() + 24);
}

TEST_F(EcgSixLeadViews, PictureOfTheSixLeadViewWithLeadOneInContact) {
  auto card = ZQQuillonLeadView::create();
  card->setLead1State(ZQLeadStateGoodContact, ZQLeadStateNoContact);
  card->enableLead2Indicator(true);
  const auto size = card->sizeThatFits({375, 600});
  // Centres the card across the 375-point width: a card 275 wide would start at 50.
  card->setFrame(Rect((375 - size.width) / 2, 80, size.width, size.height));
  host->view()->addSubview(card);
  harness->settle();
  picture("EcgKit-SixLeadLeadView.png");
  // The hands' captions stand on the device's upper corners, each clear of the line that runs
  // down from "Logo Up" between them, with or without contact.
  for (const ZQLeadState state : {ZQLeadStateNoContact, ZQLeadStateGoodContact}) {
    SCOPED_TRACE(state);
    card->setLead1State(state, state);
    card->setNeedsLayout();
    harness->settle();
    const Rect line = card->lineView->frame();
    // Measured from the caption's inner edge to the line, so a longer caption or a narrower device
    // that brings them closer than 8 points fails here.
    EXPECT_GE(line.minX() - card->leftHandLabel->frame().maxX(), 8);
    EXPECT_GE(card->rightHandLabel->frame().minX() - line.maxX(), 8);
    // The line from "Logo Up" ends on the device's outline: the picture's dark, opaque outline
    // lies under the line's last point and just below it.
    const auto& device = *card->deviceTopInactiveImageView;
    ASSERT_TRUE(device.image());
    const auto& image = *device.image();
    const Rect top = device.frame();
    // Turns a position on screen into a column of the image: 50 points into the picture is column
    // 100 at scale 2. This holds as long as the picture is drawn at its own size, unstretched.
    const int x = static_cast<int>((line.midX() - top.minX()) * image.scale());
    const int end = static_cast<int>((line.maxY() - top.minY()) * image.scale());
    // Looks at the row where the line ends and the one above it. With the line reaching 8 points
    // into a picture of scale 2, those are rows 15 and 16.
    for (int y = end - 1; y <= end; ++y) {
      auto pixel = image.pixel(x, y);
      ASSERT_TRUE(pixel) << y;
      EXPECT_EQ(static_cast<int>(pixel->alpha), 255) << "the outline at row " << y;
      // The three channels together stay below 384, an average under 128, so the pixel belongs to
      // the dark half whatever its tint.
      EXPECT_LT(static_cast<int>(pixel->red) + pixel->green + pixel->blue, 3 * 128)
          << "the outline's dark stroke at row " << y;
    }
  }
}

// Microphone permission.

struct PermissionDelegate : ZQMicrophonePermissionViewDelegate {
  int pops = 0;
  void microphonePermissionViewSafariDidPop(ZQMicrophonePermissionView&) override { ++pops; }
};

TEST_F(EcgSixLeadViews, PermissionNoticeButtonsMessagesAndTheAnswerOnTheMainQueue) {
  using platform::audio::AudioSimulator;
  using platform::audio::RecordPermission;
  // Reads the button title through the notice's custom view, which has to be a
  // ZQEcgMonitorHUDCustomView for the cast to succeed.
  auto title = [](const std::shared_ptr<ZQMicrophonePermissionView>& v) {
    auto custom =
        std::dynamic_pointer_cast<ZQEcgMonitorHUDCustomView>(v->microphoneAccessHud->customView());
    return custom->bottomButton->currentTitle();
  };
  // The permission is set before each view is created, because the title is already expected to
  // match it straight after creation. Once access is granted there is nothing to ask: the title is
  // empty and a tap opens no address.
  AudioSimulator::setRecordPermission(RecordPermission::granted);
  auto granted = ZQMicrophonePermissionView::create(config(KVQDeviceTypeMobile), nullptr, {});
  EXPECT_EQ(granted->permissionStatus(), ZQMicrophonePermissionGranted);
  EXPECT_EQ(title(granted), "");
  granted->allowAccessButtonTapped();
  harness->settle();
  EXPECT_TRUE(platform::ui::Application::shared().openedURLs().empty());

  AudioSimulator::setRecordPermission(RecordPermission::denied);
  auto denied = ZQMicrophonePermissionView::create(config(KVQDeviceTypeMobile), nullptr, {});
  EXPECT_EQ(title(denied), "Update settings");
  denied->allowAccessButtonTapped();
  // The list covers the whole test so far. The tap on the granted notice added nothing, so the
  // settings address is its single entry.
  EXPECT_EQ(platform::ui::Application::shared().openedURLs(),
            (std::vector<std::string>{"app-settings:"}));

  AudioSimulator::setRecordPermission(RecordPermission::undetermined);
  // Decides in advance how the simulated system will answer the request that the tap triggers.
  AudioSimulator::setPermissionRequestAnswer(true);
  std::vector<std::pair<uint64_t, bool>> answers;
  auto asking = ZQMicrophonePermissionView::create(
      config(KVQDeviceTypeQuillon, 2),
      [&](uint64_t status) { answers.emplace_back(status, platform::RunLoop::isMainThread()); },
      {});
  EXPECT_EQ(title(asking), "Grant access");
  asking->allowAccessButtonTapped();
  harness->advance(0.1);
  EXPECT_EQ(asking->permissionStatus(), ZQMicrophonePermissionGranted);
  EXPECT_EQ(title(asking), "");
  // One entry, so the handler ran once for one tap.
  EXPECT_EQ(answers, (std::vector<std::pair<uint64_t, bool>>{{2, true}}));

  // Without a handler the title still follows a denial.
  AudioSimulator::setRecordPermission(RecordPermission::undetermined);
  AudioSimulator::setPermissionRequestAnswer(false);
  auto quiet = ZQMicrophonePermissionView::create(config(KVQDeviceTypeMobile), nullptr, {});
  quiet->allowAccessButtonTapped();
  harness->advance(0.1);
  EXPECT_EQ(title(quiet), "Update settings");

  // The message by device.
  auto tessaro = config(KVQDeviceTypeTessaroOne);
  const struct {
    std::shared_ptr<KVQEcgRecordingConfig> config;
    std::string message;
  } messages[] = {
      {config(KVQDeviceTypeQuillon, 2),
       "Microphone access is required to use the voice recording for notes feature."},
      {tessaro, "The Duetra device transmits EKG data to your phone using high-frequency sound."},
      {config(KVQDeviceTypeMobile),
       "PulsorMobile transmits EKG data to your phone using high-frequency sound."}};
  for (const auto& m : messages)
    EXPECT_EQ(ZQMicrophonePermissionView::messageForConfig(m.config), m.message);
  // The message is built from the configuration on each call, so a name set later takes the place
  // of "Duetra" in the text.
  tessaro->deviceDisplayName = "BP7000";
  EXPECT_EQ(ZQMicrophonePermissionView::messageForConfig(tessaro),
            "The BP7000 device transmits EKG data to your phone using high-frequency sound.");
}

TEST_F(EcgSixLeadViews, PermissionNoticeLearnMoreAndPicture) {
  platform::audio::AudioSimulator::setRecordPermission(
      platform::audio::RecordPermission::undetermined);
  auto delegate = std::make_shared<PermissionDelegate>();
  // Pictured for the recorder that sends its ECG by sound, whose notice explains why.
  auto view = ZQMicrophonePermissionView::create(config(KVQDeviceTypeMobile), nullptr, delegate);
  view->setFrame(host->view()->bounds());
  host->view()->addSubview(view);
  harness->settle();
  const Rect notice = view->microphoneAccessHud->frame();
  // Half a point of tolerance leaves room for frames rounded to whole pixels. The height check
  // after it catches a notice that has collapsed although it is centred.
  EXPECT_NEAR(notice.midX(), view->bounds().midX(), 0.5);
  EXPECT_GT(notice.height(), 100);
  EXPECT_EQ(view->microphoneAccessHud->messageLabel->text(),
            "PulsorMobile transmits EKG data to your phone using high-frequency sound.");
  picture("EcgKit-MicrophonePermission.png");

  ASSERT_TRUE(harness->tap(view->microphoneAccessHud->helpButton));
  auto browser =
      std::dynamic_pointer_cast<platform::ui::BrowserViewController>(harness->presented());
  ASSERT_TRUE(browser);
  // Plays the browser's part in being closed. The view hears it as the browser's delegate and
  // passes it on to its own delegate as one pop.
  view->browserViewControllerDidFinish(*browser);
  EXPECT_EQ(delegate->pops, 1);
}

// Video and audio.

TEST_F(EcgSixLeadViews, TheInstructionVideoRestartsAtItsEndAndStopsListeningWhenGone) {
  const auto video = dir / "how-to.y4m";
  // 75 frames make three seconds, that is, 25 a second. The 2:1 shape matters further down, where
  // the fitted picture is measured.
  ASSERT_TRUE(platform::testing::writeTestVideo(video, {.width = 32, .height = 16, .frames = 75}));
  auto view =
      KVQVideoInstructionsView::create("Hold the device as shown.", "file://" + video.string());
  auto player = view->playerLayer->player;
  EXPECT_EQ(view->playerLayer->videoGravity, platform::media::LayerVideoGravity::resizeAspect);
  EXPECT_EQ(view->playerLayer->backgroundColor, platform::graphics::Color::whiteColor());
  EXPECT_EQ(view->layer()->sublayers().front(), view->playerLayer);
  EXPECT_EQ(player->timeControlStatus(), platform::media::PlayerTimeControlStatus::playing);
  // Two full passes and one second of the third: 7 = 2 × 3 + 1. Hence two ends and a current time
  // of 1.0.
  harness->advance(7.0);  // a 3-second video: ends at 3 and 6
  EXPECT_EQ(player->endCount(), 2);
  EXPECT_EQ(player->rate(), 1);
  EXPECT_DOUBLE_EQ(player->currentTime(), 1.0);
  // One play at the start, then pause, seek and play for each of the two ends: 1 + 2 × 3 = 7
  // calls.
  EXPECT_EQ(player->calls(), (std::vector<std::string>{"play", "pause", "seek 0", "play", "pause",
                                                       "seek 0", "play"}));

  view->setFrame(Rect(0, 0, 320, 300));
  view->layoutIfNeeded();
  EXPECT_EQ(view->textLabel->frame().minY(), 8);
  EXPECT_EQ(view->playerLayer->frame.minY(), view->textLabel->frame().maxY() + 8);
  EXPECT_EQ(view->playerLayer->frame.maxY(), 300);
  // At 2:1 the full width of 320 needs a height of 160. The layer offers that much as long as the
  // label above it is no taller than 124 points: 300 - 8 - 124 - 8 = 160.
  EXPECT_EQ(view->playerLayer->videoRect().width(), 320);  // aspect fit: full width, 160 high

  // Another item's end changes nothing; once the view is gone its end does not either.
  platform::media::PlayerItem::itemWithPath(video)->postDidPlayToEndTime();
  const auto calls = player->calls().size();
  // Held here so that the item outlives the view and can still post its end after the view is
  // gone.
  auto item = player->currentItem();
  view.reset();
  item->postDidPlayToEndTime();
  EXPECT_EQ(player->calls().size(), calls + 1);  // only the pause of the view going
}

TEST_F(EcgSixLeadViews, TheAudioPlayerPlaysOnceOrFillsTheError) {
  platform::Error error;
  // Failure is reported twice over: no player is returned, and the error passed in is filled with
  // the reason.
  EXPECT_FALSE(ZQAudioPlayer::initWithContentsOfURL((dir / "absent.m4a").string(), &error));
  EXPECT_EQ(error.code(), platform::audio::AudioPlayerFileNotFound);
  const auto clip = dir / "clip.y4m";
  ASSERT_TRUE(platform::testing::writeTestVideo(clip));
  auto player = ZQAudioPlayer::initWithContentsOfURL(clip.string(), &error);
  ASSERT_TRUE(player);
  EXPECT_TRUE(player->isPrepared());
  EXPECT_EQ(player->numberOfLoops(), 0);
  EXPECT_TRUE(player->play());
  // Zero loops means a single pass. Had the player started again, it would have finished more than
  // once or still be playing.
  harness->advance(5.0);
  EXPECT_EQ(player->finishCount(), 1);
  EXPECT_FALSE(player->isPlaying());
}

// Over-read views.

struct OverreadDelegate : ZQUnlockOverreadInstructionsViewDelegate {
  std::vector<std::string> taps;
  void unlockOverreadInstructionsViewDidPressBuyPulsorMobileButton() override {
    taps.push_back("buy");
  }
  void unlockOverreadInstructionsViewDidPressNeedHelpButton() override { taps.push_back("help"); }
};

TEST_F(EcgSixLeadViews, OverreadInstructionsByDeviceAndHeight) {
  auto delegate = std::make_shared<OverreadDelegate>();
  auto combined =
      ZQUnlockOverreadInstructionsView::create(config(KVQDeviceTypeTessaroOne), delegate);
  EXPECT_TRUE(combined->forceLandscape);
  EXPECT_EQ(combined->subviews().size(), 1u);
  // rfind with position 0 can match only at the very start, so this is a "begins with" check that
  // leaves the later steps of the instructions free.
  EXPECT_EQ(combined->recordingInstructionsLabel->text().rfind("1. Wrap the cuff securely.", 0),
            0u);

  auto view = ZQUnlockOverreadInstructionsView::create(config(KVQDeviceTypeMobile), delegate);
  EXPECT_FALSE(view->forceLandscape);
  EXPECT_EQ(view->recordingInstructionsLabel->text(),
            "To start recording, place your fingers on the electrodes.");
  EXPECT_EQ(view->buyPulsorMobileButton->currentTitle(), "Get PulsorMobile");
  EXPECT_EQ(view->needHelpButton->currentTitle(), "Need help?");
  // The gap under the instructions: 48 points, 16 when compact.
  for (const auto& [height, gap] : {std::pair{500.0, 48.0}, std::pair{200.0, 16.0}}) {
    auto mapping = view->mappingInBounds(Rect(0, 0, 375, height));
    EXPECT_NEAR((*mapping)[view->buyPulsorMobileImageView].top() -
                    (*mapping)[view->recordingInstructionsLabel].bottom(),
                gap, 0.01)
        << height;
  }
  view->setFrame(Rect(0, 60, 375, 500));
  // A tap needs the view in the host's hierarchy. The two taps are logged in order, which also
  // shows that the buttons are not swapped.
  host->view()->addSubview(view);
  ASSERT_TRUE(harness->tap(view->buyPulsorMobileButton));
  ASSERT_TRUE(harness->tap(view->needHelpButton));
  EXPECT_EQ(delegate->taps, (std::vector<std::string>{"buy", "help"}));
}

TEST_F(EcgSixLeadViews, OverreadRecordingViewDropsItsInfoPictureWhenShort) {
  auto tessaro = config(KVQDeviceTypeTessaroOne);
  auto view = VXQUnlockOverreadRecordingView::create(tessaro);
  EXPECT_EQ(view->keepFingersOnLabel->text(),
            "Keep your fingers on Duetra electrodes and hold still until the recording has "
            "finished.");
  EXPECT_TRUE(view->horizontalSpinnerImageView->isHidden());
  EXPECT_EQ(view->horizontalSpinnerImageView->animationImages.size(), 7u);
  // Showing and hiding work as a pair: the first starts the spinner and reveals the label, the
  // second undoes both.
  view->showRecordingInProgressView();
  EXPECT_TRUE(view->horizontalSpinnerImageView->isAnimating());
  EXPECT_FALSE(view->recordingInProgressLabel->isHidden());
  view->hideUnlockRecordingInProgressViewIfNecessary();
  EXPECT_FALSE(view->horizontalSpinnerImageView->isAnimating());
  EXPECT_TRUE(view->recordingInProgressLabel->isHidden());

  host->view()->addSubview(view);
  view->setFrame(Rect(0, 60, 375, 200));
  view->setNeedsLayout();
  harness->settle();
  // In 200 points the picture is taken out of the hierarchy, not merely hidden. Layout puts it
  // back at 400 points, so the same view can shrink and grow again.
  EXPECT_FALSE(view->infoImageView->superview());
  EXPECT_EQ(view->horizontalSpinnerImageView->frame().height(), 24);
  view->setFrame(Rect(0, 60, 375, 400));
  view->setNeedsLayout();
  harness->settle();
  EXPECT_EQ(view->infoImageView->superview(), view);
  EXPECT_GT(view->infoImageView->frame().minY(), view->keepFingersOnLabel->frame().maxY());
}

// The monitor card.

TEST_F(EcgSixLeadViews, MonitorCardWithLinkCustomViewAndMessages) {
  int taps = 0;
  auto custom = ZQQuillonLeadView::create();
  auto card = ZQEcgMonitorHUDView::createWithLink("Touch the electrodes", "Short", custom,
                                                  "Learn more", [&] { ++taps; });
  EXPECT_EQ(card->customView(), custom);
  EXPECT_EQ(card->title(), "Touch the electrodes");
  const auto size = card->sizeThatFits({343, 700});
  auto mapping = card->mappingInBounds(Rect(0, 0, 343, 700));
  // At least 33.66 points, rounded up to whole pixels.
  EXPECT_NEAR((*mapping)[card->messageLabel].height(), 34, 0.01);
  // The height asked for is that of the laid-out parts plus 32 points of margin. It compares
  // cleanly because the size and the mapping were computed for the same 343 by 700.
  EXPECT_NEAR(size.height, mapping->convexHull().height() + 32, 0.01);
  EXPECT_NEAR((*mapping)[custom].top(), (*mapping)[card->messageLabel].bottom() + 16, 0.01);
  EXPECT_NEAR((*mapping)[card->helpButton].top(), (*mapping)[custom].bottom() + 16, 0.01);
  card->helpButtonTapped();
  EXPECT_EQ(taps, 1);

  // The card swaps between two message labels: "First" goes into the second label and "Second"
  // returns to the first. The pauses of 0.3 seconds let each change finish before the next one.
  card->updateMessage("First");
  harness->advance(0.3);
  card->updateMessage("Second");
  harness->advance(0.3);
  EXPECT_EQ(card->messageLabel->text(), "Second");
  EXPECT_EQ(card->messageTwoLabel->text(), "First");
  EXPECT_EQ(card->messageLabel->alpha(), 1);
  // This particular title is a signal to show the spinner in place of text. Any ordinary title
  // brings the label back.
  card->updateTitle(ZQEcgMonitorHudViewSpinner);
  EXPECT_EQ(card->spinnerView->alpha(), 1);
  card->updateTitle("Anything");
  EXPECT_EQ(card->titleLabel->alpha(), 1);
  // updateTitle changes what is shown, while title() still returns the text given at creation.
  EXPECT_EQ(card->title(), "Touch the electrodes");

  auto silent = ZQEcgMonitorHUDView::createWithSecondaryButton("T", "M", nullptr, "OK", nullptr);
  silent->helpButtonTapped();  // no handler: nothing
}

TEST_F(EcgSixLeadViews, MonitorCardInLandscapeHasTwoColumns) {
  // Turned before the card is built, so that it lays out for landscape from the start.
  harness->rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  // Takes 100 by 60 points whatever it is offered, which lets the expected positions be worked out
  // by hand.
  struct Fixed : platform::ui::View {
    using View::View;
    platform::graphics::Size sizeThatFits(platform::graphics::Size) const override {
      return {100, 60};
    }
  };
  auto custom = std::make_shared<Fixed>();
  auto card = ZQEcgMonitorHUDView::createWithSecondaryButton("Interference", "Move away", custom,
                                                             "Try again", nullptr);
  const Rect bounds(0, 0, 600, 300);
  auto mapping = card->mappingInBounds(bounds);
  const PRJRect picture = (*mapping)[custom];
  // Narrower than half the content: centred at three quarters of it, vertically centred.
  EXPECT_NEAR(picture.centerX(), 8 + 0.75 * 584, 0.5);
  EXPECT_NEAR(picture.centerY(), 150, 0.5);
  const PRJRect title = (*mapping)[card->titleLabel];
  EXPECT_EQ(title.left(), 8);
  // The title column ends at least 4 points before the picture, so at 392 here, with half a point
  // for rounding.
  EXPECT_LE(title.right(), picture.left() - 4 + 0.5);
  EXPECT_EQ(card->titleLabel->textAlignment(), platform::ui::TextAlignment::left);
  const PRJRect button = (*mapping)[card->helpButton];
  EXPECT_EQ(button.left(), 8) << "a button without insets starts at the column";
  EXPECT_NEAR(button.top(), (*mapping)[card->messageLabel].bottom() + 16, 0.5);
  EXPECT_NEAR((*mapping)[card->spinnerView].centerY(), title.centerY(), 0.5);
  const auto size = card->sizeThatFits(bounds.size);
  // A button that reaches below the picture, past 180 here, adds 16 points under itself. The card
  // is then 48 points taller than its parts instead of 32.
  const double extra = button.bottom() > picture.bottom() ? 16 : 0;
  EXPECT_NEAR(size.height, mapping->convexHull().height() + 32 + extra, 0.5);
}

}  // namespace
