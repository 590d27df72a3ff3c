// The help videos: VideoPlayListViewController lists the videos of the region's play lists
// (scene "VideoPlayListViewController" of the storyboard "Videos"), VideoTableViewCell shows one
// and VideoPlayerViewController (scene "VideoPlayerViewController") plays the chosen one full
// screen in the web-based video player. viewType chooses the list: the help videos, or those
// about recording an ECG.
//
// A fetch (the first load, a pull-to-refresh or the alert's try again) asks for the primary play
// list and, when a device-pairing video is configured beside a secondary play list, for the
// secondary one after it; the key and the play-list id are escaped into the address, which is
// never written to the logs. A failed or empty primary answer is reported only when no secondary
// answer will follow; a fetch started later makes the answers of an earlier one stale. North
// American users also get the pairing FAQ link. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebVideoPlayerView.h"
#include "screen/BaseViewController.h"
#include "settings/VideoPlayListViewModel.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class RefreshControl;
}  // namespace platform::ui

namespace vantaline {

// The alert of both video screens: the message with "def_try_again" and "def_cancel", the screen
// its delegate, rotating as the screen does.
void showVideoErrorAlert(BaseViewController& screen,
                         CustomAlertViewActionDelegate& delegate,
                         const std::string& message);

class VideoTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* identifier = "VideoTableViewCell";
  VideoTableViewCell();

  std::shared_ptr<platform::ui::ImageView> videoThubmnailImageView;
  std::shared_ptr<platform::ui::Label> videoTitleLabel;
  std::shared_ptr<platform::ui::Label> videoDescriptionLabel;

  // The texts, and the thumbnail downloaded from the video's address; the picture is cleared
  // first, and a download that ends after the cell was given another video is dropped.
  void configure(const YoutubeVideo& video);
  void layoutSubviews() override;

 private:
  std::string imageURL_;
};

class VideoPlayListViewController : public BaseViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate,
                                    public CustomAlertViewActionDelegate {
 public:
  static constexpr VideoViewType EKGVideo = VideoViewType::EKGVideo;
  static constexpr double estimatedRowHeight = 94;

  VideoPlayListViewController();

  std::shared_ptr<platform::ui::TableView> videoListTableView;
  std::shared_ptr<platform::ui::Button> faqDisclaimerButton;
  std::shared_ptr<platform::ui::Button> gotoFAQButton;
  VideoPlayListViewModel viewModel;
  VideoViewType viewType = VideoViewType::HelpVideo;

  // Made on first use, tinted "#0A1F44"; a pull runs handleRefresh().
  std::shared_ptr<platform::ui::RefreshControl> refreshControl();

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void configureView();
  void fetchVideos();
  void handleVideosResponse(const platform::Dictionary& answer, bool isSecondary);
  void handleRefresh();
  void gotoFAQButtonAction();
  void openPairingFAQ();
  void playVideo(int row);
  // The screen name of the list's actions: "BP_VIDEO_TUTORIALS" or "EKG_VIDEO_LIST_SCREEN".
  std::string analyticsScreen() const;
  // The configuration's address with the escaped key and play-list id put in.
  std::string playlistAddress(const std::string& playlistId) const;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;

  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;

 private:
  bool sendsSecondaryList() const;
  void request(const std::string& playlistId,
               std::function<void(const platform::Dictionary&)> done);
  void endFetch();
  std::shared_ptr<platform::ui::RefreshControl> refreshControl_;
  int fetch_ = 0;
};

class VideoPlayerViewController : public BaseViewController,
                                  public platform::ui::WebVideoPlayerViewDelegate,
                                  public CustomAlertViewActionDelegate {
 public:
  VideoPlayerViewController();

  std::shared_ptr<platform::ui::WebVideoPlayerView> videoPlayer;
  std::optional<YoutubeVideo> selectedVideo;
  VideoViewType viewType = VideoViewType::HelpVideo;

  // The player variables of every load.
  static platform::Dictionary playerVariables();

  void viewDidLoad() override;
  bool shouldAutorotate() override { return true; }

  void configureTitle();
  void loadSelectedVideo();
  void closePlayer();
  void cancelAction() { closePlayer(); }

  void playerViewReceivedError(platform::ui::WebVideoPlayerView& player,
                               platform::ui::WebVideoPlayerError error) override;
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
};

void registerVideoClasses();

}  // namespace vantaline
