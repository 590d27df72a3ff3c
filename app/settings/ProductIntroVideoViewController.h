// ProductIntroVideoViewController: a product's introduction video, full screen in the web-based
// video player with the navigation bar hidden. The loading overlay stays until the player is
// ready (it plays and shows itself) or fails (the screen's navigation controller is dismissed);
// without a video id nothing is loaded and the overlay goes at once, the page left empty. Once
// the video plays or buffers the player takes no touches; when the host application becomes
// active with the video paused, it plays on. The end of the video is told to the owner.
//
// ProductIntroVideoViewControllerProtocol: the owner of a video screen, told when the video ended.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/WebVideoPlayerView.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class ProductIntroVideoViewControllerProtocol {
 public:
  virtual ~ProductIntroVideoViewControllerProtocol() = default;
  virtual void videoDidFinish() = 0;
};

class ProductIntroVideoViewController : public BaseViewController,
                                        public platform::ui::WebVideoPlayerViewDelegate {
 public:
  // The notice the host application posts when it becomes active again.
  static constexpr const char* hostDidBecomeActiveNotification =
      "NSExtensionHostDidBecomeActiveNotification";

  ~ProductIntroVideoViewController() override;

  std::shared_ptr<platform::ui::WebVideoPlayerView> videoPlayer;
  std::optional<std::string> selectedVideoId;
  platform::ui::WebVideoPlayerState videoState = platform::ui::WebVideoPlayerState::unstarted;
  std::weak_ptr<ProductIntroVideoViewControllerProtocol> delegate;

  // The player's options of every load.
  static platform::Dictionary playerOptions();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override { return true; }

  void loadVideo();
  void resumeIfNeeded();

  void playerViewDidBecomeReady(platform::ui::WebVideoPlayerView& player) override;
  void playerViewDidChangeToState(platform::ui::WebVideoPlayerView& player,
                                  platform::ui::WebVideoPlayerState state) override;
  void playerViewReceivedError(platform::ui::WebVideoPlayerView& player,
                               platform::ui::WebVideoPlayerError error) override;

 private:
  void stopLoadingIndicator();
  platform::NotificationCenter::Token activeObserver_;
};

}  // namespace vantaline
