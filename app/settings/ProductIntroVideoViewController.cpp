/*
 * Plays one video in an embedded web player and steers the screen by the player's callbacks.
 * viewDidLoad creates the player hidden, raises the loading overlay and starts the load; the ready
 * callback then starts playback and reveals the player, while the error callback closes the
 * screen. State changes are kept in videoState, which resumeIfNeeded reads when the host becomes
 * active. selectedVideoId has to be set before the view loads, because the load starts there.
 */
#include "settings/ProductIntroVideoViewController.h"

#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/NavigationController.h"
#include "ui/AppHost.h"

namespace vantaline {

// The token is set in viewDidLoad, so a screen whose view never loaded has nothing to remove.
ProductIntroVideoViewController::~ProductIntroVideoViewController() {
  if (activeObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(activeObserver_);
}

platform::Dictionary ProductIntroVideoViewController::playerOptions() {
  return platform::Dictionary{{"controls", platform::Value(int64_t{0})},
                              {"autohide", platform::Value(int64_t{1})},
                              {"modestbranding", platform::Value(int64_t{0})},
                              {"playsinline", platform::Value(int64_t{1})}};
}

void ProductIntroVideoViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(true, false);
  setNeedsStatusBarAppearanceUpdate();
  // A player supplied beforehand is kept and is not added to the view here; only one made here
  // becomes a subview.
  if (!videoPlayer) {
    videoPlayer = std::make_shared<platform::ui::WebVideoPlayerView>(view()->bounds());
    view()->addSubview(videoPlayer);
  }
  videoPlayer->setHidden(true);
  // The overlay must go up before loadVideo(), which may take it down at once when there is
  // nothing to load; in the reverse order it would stay up.
  startLoadingIndicator();
  loadVideo();
  std::weak_ptr<ProductIntroVideoViewController> weak =
      std::static_pointer_cast<ProductIntroVideoViewController>(shared_from_this());
  activeObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      hostDidBecomeActiveNotification, [weak](const platform::Notification&) {
        if (auto self = weak.lock())
          self->resumeIfNeeded();
      });
}

void ProductIntroVideoViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Only a player placed directly in this view is stretched to fill it; one sitting in another
  // container keeps its frame.
  if (videoPlayer && videoPlayer->superview() == view())
    videoPlayer->setFrame(view()->bounds());
}

void ProductIntroVideoViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto host = AppHost::current())
    host->setOrientationLock(platform::ui::InterfaceOrientationMask::all);
}

void ProductIntroVideoViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // Undoes the hiding done in viewDidLoad, since the navigation bar is shared with the other
  // screens on the stack.
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
}

void ProductIntroVideoViewController::stopLoadingIndicator() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

// Needs videoPlayer to exist, and sets the delegate before loading so that no callback from the
// load is missed.
void ProductIntroVideoViewController::loadVideo() {
  videoPlayer->delegate = std::static_pointer_cast<platform::ui::WebVideoPlayerViewDelegate>(
      std::static_pointer_cast<ProductIntroVideoViewController>(shared_from_this()));
  // Without a video nothing will answer: the overlay would turn for ever over an empty page.
  if (!selectedVideoId || !videoPlayer->loadWithVideoId(*selectedVideoId, playerOptions()))
    stopLoadingIndicator();
}

// Disabled interaction serves as the sign that playback has begun, as it is switched off on the
// first playing or buffering state. A video paused after that plays on; one that is unstarted or
// ended is left alone.
void ProductIntroVideoViewController::resumeIfNeeded() {
  if (videoPlayer && !videoPlayer->isUserInteractionEnabled() &&
      videoState == platform::ui::WebVideoPlayerState::paused)
    videoPlayer->playVideo();
}

void ProductIntroVideoViewController::playerViewDidBecomeReady(
    platform::ui::WebVideoPlayerView& player) {
  player.playVideo();
  stopLoadingIndicator();
  player.setHidden(false);
}

void ProductIntroVideoViewController::playerViewDidChangeToState(
    platform::ui::WebVideoPlayerView& player,
    platform::ui::WebVideoPlayerState state) {
  using State = platform::ui::WebVideoPlayerState;
  // Recorded for every state, including paused, which has no branch below but is the one
  // resumeIfNeeded looks for.
  videoState = state;
  if (state == State::ended) {
    // The owner is held weakly and may be gone by the time the video ends; the end then goes
    // unreported.
    if (auto owner = delegate.lock())
      owner->videoDidFinish();
  } else if (state == State::playing || state == State::buffering) {
    player.setUserInteractionEnabled(false);
  }
}

// The player is not revealed here, so a failure before it was ready leaves it hidden while the
// screen is dismissed.
void ProductIntroVideoViewController::playerViewReceivedError(platform::ui::WebVideoPlayerView&,
                                                              platform::ui::WebVideoPlayerError) {
  stopLoadingIndicator();
  if (auto* navigation = navigationController())
    navigation->dismiss(true);
}

}  // namespace vantaline
