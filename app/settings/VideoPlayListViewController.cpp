#include "settings/VideoPlayListViewController.h"

#include "analytics/WQAnalytics.h"
#include "network/ErrorCodeTable.h"
#include "network/WebService.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/ImageDownloader.h"
#include "platform/net/ParameterEncoding.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/YouTubeSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

constexpr const char* kStoryboard = "Videos";
constexpr const char* kPlayerScreen = "VIDEO_PLAYING_SCREEN";

const std::shared_ptr<platform::net::ImageDownloader>& thumbnailDownloader() {
  static const auto downloader = platform::net::ImageDownloader::create();
  return downloader;
}

bool isWebAddress(const std::string& address) {
  return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

std::string navigationTitle(VideoViewType type) {
  return localized(type == VideoViewType::HelpVideo ? "def_video_title" : "ekg_videos_title");
}

}  // namespace

void showVideoErrorAlert(BaseViewController& screen,
                         CustomAlertViewActionDelegate& delegate,
                         const std::string& message) {
  auto alert = CustomAlertView::create();
  alert->delegate = {screen.shared_from_this(), &delegate};
  alert->popupConfig.shouldAutorotate = screen.shouldAutorotate();
  alert->configure(message, localized("def_try_again"), localized("def_cancel"),
                   CustomAlertButtons::positiveAndDestructive, std::nullopt, std::nullopt,
                   std::string(), false);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// --- VideoTableViewCell

VideoTableViewCell::VideoTableViewCell()
    : videoThubmnailImageView(std::make_shared<platform::ui::ImageView>()),
      videoTitleLabel(std::make_shared<platform::ui::Label>()),
      videoDescriptionLabel(std::make_shared<platform::ui::Label>()) {
  videoTitleLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  videoTitleLabel->setFont(fontNamed("Lato-Bold", 15));
  videoTitleLabel->setNumberOfLines(2);
  videoDescriptionLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  videoDescriptionLabel->setFont(fontNamed("Lato-Regular", 13));
  videoDescriptionLabel->setNumberOfLines(3);
  videoThubmnailImageView->setBackgroundColor(colorFromHexString("#8E8E93", 1));
  videoThubmnailImageView->setClipsToBounds(true);
  videoThubmnailImageView->layer()->cornerRadius = 5;
  videoThubmnailImageView->setContentMode(platform::ui::ContentMode::scaleAspectFill);
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           videoThubmnailImageView, videoTitleLabel, videoDescriptionLabel})
    contentView()->addSubview(view);
}

void VideoTableViewCell::configure(const YoutubeVideo& video) {
  videoTitleLabel->setText(video.title);
  videoDescriptionLabel->setText(video.description);
  // A reused cell shows no picture of the video it showed before.
  videoThubmnailImageView->setImage(std::nullopt);
  imageURL_ = video.imageURL;
  if (!isWebAddress(video.imageURL))
    return;
  std::weak_ptr<VideoTableViewCell> weak =
      std::static_pointer_cast<VideoTableViewCell>(shared_from_this());
  thumbnailDownloader()->download(
      video.imageURL, video.imageURL,
      [weak, url = video.imageURL](const platform::Result<platform::graphics::Image>& image) {
        auto cell = weak.lock();
        if (cell && image && cell->imageURL_ == url)
          cell->videoThubmnailImageView->setImage(*image);
      });
}

void VideoTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  constexpr double margin = 16, thumbWidth = 120, thumbHeight = 68;
  videoThubmnailImageView->setFrame({margin, 13, thumbWidth, thumbHeight});
  const double textX = margin + thumbWidth + 12;
  const double textWidth = std::max(0.0, size.width - textX - margin);
  const double titleHeight =
      videoTitleLabel->sizeThatFits(platform::ui::Size(textWidth, 1e6)).height;
  videoTitleLabel->setFrame({textX, 13, textWidth, titleHeight});
  videoDescriptionLabel->setFrame(
      {textX, 13 + titleHeight + 4, textWidth, std::max(0.0, size.height - titleHeight - 30)});
}

// --- VideoPlayListViewController

VideoPlayListViewController::VideoPlayListViewController() {
  declareOutlet("videoListTableView", videoListTableView);
  declareOutlet("faqDisclaimerButton", faqDisclaimerButton);
  declareOutlet("gotoFAQButton", gotoFAQButton);
}

std::shared_ptr<platform::ui::RefreshControl> VideoPlayListViewController::refreshControl() {
  if (!refreshControl_) {
    refreshControl_ = std::make_shared<platform::ui::RefreshControl>();
    refreshControl_->setTintColor(colorFromHexString("#0A1F44", 1));
    std::weak_ptr<VideoPlayListViewController> weak =
        std::static_pointer_cast<VideoPlayListViewController>(shared_from_this());
    refreshControl_->addTarget(platform::ui::ControlEvent::valueChanged,
                               [weak](platform::ui::Control&) {
                                 if (auto self = weak.lock())
                                   self->handleRefresh();
                               });
  }
  return refreshControl_;
}

void VideoPlayListViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setBackButton(colorFromHexString("#7D94AB", 1));
  configureView();
  fetchVideos();
}

std::string VideoPlayListViewController::analyticsScreen() const {
  return viewType == VideoViewType::HelpVideo ? "BP_VIDEO_TUTORIALS" : "EKG_VIDEO_LIST_SCREEN";
}

void VideoPlayListViewController::configureView() {
  navigationItem().title = navigationTitle(viewType);
  WQAnalytics::shared().trackScreen(analyticsScreen());
  if (videoListTableView) {
    auto me = std::static_pointer_cast<VideoPlayListViewController>(shared_from_this());
    videoListTableView->addSubview(refreshControl());
    videoListTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
    videoListTableView->setDataSource(
        std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
    videoListTableView->rowHeight = estimatedRowHeight;
    videoListTableView->separatorColor = platform::graphics::Color::clear();
    videoListTableView->registerCell(VideoTableViewCell::identifier,
                                     [] { return std::make_shared<VideoTableViewCell>(); });
  }
  const bool northAmerican =
      UserProfileManager::isNorthAmericaCountry(RegionSettingsManager::shared().selectedCountry());
  if (gotoFAQButton) {
    gotoFAQButton->titleLabel()->setTextAlignment(platform::graphics::TextAlignment::center);
    gotoFAQButton->contentEdgeInsets = {0, 5, 0, 5};
    gotoFAQButton->setTitle(localized("go_to_pairing_faqs_title"));
    gotoFAQButton->titleLabel()->setLineBreakMode(
        platform::graphics::LineBreakMode::byWordWrapping);
    gotoFAQButton->titleLabel()->setNumberOfLines(0);
    gotoFAQButton->setHidden(!northAmerican);
    std::weak_ptr<VideoPlayListViewController> weak =
        std::static_pointer_cast<VideoPlayListViewController>(shared_from_this());
    gotoFAQButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                             [weak](platform::ui::Control&) {
                               if (auto self = weak.lock())
                                 self->gotoFAQButtonAction();
                             });
  }
  if (faqDisclaimerButton) {
    faqDisclaimerButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
    faqDisclaimerButton->titleLabel()->setNumberOfLines(0);
    faqDisclaimerButton->setTitle(" " + localized("pairing_error_message_faq"));
    faqDisclaimerButton->setHidden(!northAmerican);
  }
}

void VideoPlayListViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // On a tablet the list and the FAQ link keep 67 % of the width, centred; without the link the
  // list takes the whole height.
  const auto size = view()->bounds().size;
  const double margin = padHorizontalMargin(0.67, 0);
  const double width = size.width - 2 * margin;
  const bool link = gotoFAQButton && !gotoFAQButton->isHidden();
  const double footer = link ? 110 : 0;
  if (videoListTableView)
    videoListTableView->setFrame({margin, 0, width, size.height - footer});
  if (!link)
    return;
  const double buttonWidth = width - 32;
  if (faqDisclaimerButton) {
    const double height = std::max(
        40.0, faqDisclaimerButton->titleLabel()->sizeThatFits({buttonWidth, 1e6}).height + 8);
    faqDisclaimerButton->setFrame({margin + 16, size.height - footer + 8, buttonWidth, height});
  }
  gotoFAQButton->setFrame({margin + 16, size.height - 58, buttonWidth, 44});
}

std::string VideoPlayListViewController::playlistAddress(const std::string& playlistId) const {
  const auto& configuration = *viewModel.youtubeConfiguration;
  std::string address = replacingEvery(configuration.url, "API_KEY",
                                       platform::net::percentEncoded(configuration.key));
  return replacingEvery(address, "PLAYLIST_ID", platform::net::percentEncoded(playlistId));
}

bool VideoPlayListViewController::sendsSecondaryList() const {
  if (viewModel.youtubeConfiguration->secondaryPlaylistId.empty())
    return false;
  auto region = YouTubeSettingsManager::shared().configuration();
  return region &&
         (!region->devicePairingVideoId.empty() || !region->devicePairingVideoIdForNewUser.empty());
}

void VideoPlayListViewController::request(const std::string& playlistId,
                                          std::function<void(const platform::Dictionary&)> done) {
  static const std::string bundleIdentifier = platform::Bundle::main().bundleIdentifier();
  platform::Dictionary headers{{"X-Ios-Bundle-Identifier", platform::Value(bundleIdentifier)}};
  WebService::create()->request(playlistAddress(playlistId), HTTPMethod::get, std::nullopt, headers,
                                std::move(done));
}

void VideoPlayListViewController::fetchVideos() {
  startLoadingIndicator();
  const int fetch = ++fetch_;
  std::weak_ptr<VideoPlayListViewController> weak =
      std::static_pointer_cast<VideoPlayListViewController>(shared_from_this());
  request(viewModel.youtubeConfiguration->playlistId,
          [weak, fetch](const platform::Dictionary& answer) {
            auto self = weak.lock();
            if (!self || fetch != self->fetch_)
              return;
            self->handleVideosResponse(answer, false);
            if (!self->sendsSecondaryList()) {
              self->endFetch();
              return;
            }
            self->request(self->viewModel.youtubeConfiguration->secondaryPlaylistId,
                          [weak, fetch](const platform::Dictionary& secondary) {
                            auto again = weak.lock();
                            if (!again || fetch != again->fetch_)
                              return;
                            again->endFetch();
                            again->handleVideosResponse(secondary, true);
                          });
          });
}

void VideoPlayListViewController::endFetch() {
  refreshControl()->endRefreshing();
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

void VideoPlayListViewController::handleVideosResponse(const platform::Dictionary& answer,
                                                       bool isSecondary) {
  // A failed or empty primary answer is left unreported only when a secondary one will follow.
  const bool last = isSecondary || !sendsSecondaryList();
  if (!answer.empty() && answer.get("success") == platform::Value(false)) {
    if (last)
      showVideoErrorAlert(
          *this, *this,
          localizedServiceErrorMessage(answer).value_or(localized("def_error_loading_videos")));
    return;
  }
  viewModel.parsePlaylist(answer, viewType, isSecondary);
  if (viewModel.youtubeVideos.empty() && last)
    showVideoErrorAlert(*this, *this, localized("def_error_loading_videos"));
  else if (videoListTableView)
    videoListTableView->reloadData();
}

void VideoPlayListViewController::handleRefresh() {
  fetchVideos();
}

void VideoPlayListViewController::gotoFAQButtonAction() {
  openPairingFAQ();
}

void VideoPlayListViewController::openPairingFAQ() {
  WQAnalytics::shared().trackAction("FAQ_PAIRING_ACTION", "HELP_VIDEO_LISTING_SCREEN", {});
  if (viewModel.faqUrl)
    openExternalURL(*viewModel.faqUrl);
}

void VideoPlayListViewController::playVideo(int row) {
  if (row < 0 || row >= static_cast<int>(viewModel.youtubeVideos.size()))
    return;
  auto player = platform::ui::Storyboard::named(kStoryboard)
                    ->instantiate<VideoPlayerViewController>("VideoPlayerViewController");
  if (!player)
    return;
  const YoutubeVideo& video = viewModel.youtubeVideos[static_cast<size_t>(row)];
  player->selectedVideo = video;
  player->viewType = viewType;
  WQAnalytics::shared().trackAction("PLAY_VIDEO_ACTION_" + video.videoId, analyticsScreen(), {});
  auto navigation = BaseNavigationController::make(player);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  if (auto* own = navigationController())
    own->present(navigation, true);
}

int VideoPlayListViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.youtubeVideos.size());
}

std::shared_ptr<platform::ui::TableViewCell> VideoPlayListViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<VideoTableViewCell>(
      table.dequeueReusableCell(VideoTableViewCell::identifier, ip));
  if (!cell)
    cell = std::make_shared<VideoTableViewCell>();
  if (ip.row < static_cast<int>(viewModel.youtubeVideos.size()))
    cell->configure(viewModel.youtubeVideos[static_cast<size_t>(ip.row)]);
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  cell->setBackgroundColor(platform::graphics::Color::clear());
  cell->contentView()->setBackgroundColor(platform::graphics::Color::clear());
  return cell;
}

void VideoPlayListViewController::didSelectRowAt(platform::ui::TableView&,
                                                 platform::ui::IndexPath ip) {
  playVideo(ip.row);
}

void VideoPlayListViewController::positiveButtonActionInView(CustomAlertView&) {
  handleRefresh();
}

void VideoPlayListViewController::destructiveButtonActionInView(CustomAlertView&) {
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void VideoPlayListViewController::closeButtonActionInView(CustomAlertView& view) {
  destructiveButtonActionInView(view);
}

// --- VideoPlayerViewController

VideoPlayerViewController::VideoPlayerViewController() {
  declareOutlet("videoPlayer", videoPlayer);
  shouldHideStatusBar = true;
}

platform::Dictionary VideoPlayerViewController::playerVariables() {
  return {{"modestbranding", platform::Value(1)},
          {"controls", platform::Value(1)},
          {"playsinline", platform::Value(1)},
          {"autohide", platform::Value(1)}};
}

void VideoPlayerViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  configureTitle();
  std::weak_ptr<VideoPlayerViewController> weak =
      std::static_pointer_cast<VideoPlayerViewController>(shared_from_this());
  navigationItem().setLeftBarButtonItem(barButtonItem(
      localized("def_cancel"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto self = weak.lock())
          self->cancelAction();
      }));
  loadSelectedVideo();
}

void VideoPlayerViewController::configureTitle() {
  navigationItem().title = navigationTitle(viewType);
}

void VideoPlayerViewController::loadSelectedVideo() {
  if (!videoPlayer)
    return;
  videoPlayer->delegate = std::static_pointer_cast<platform::ui::WebVideoPlayerViewDelegate>(
      std::static_pointer_cast<VideoPlayerViewController>(shared_from_this()));
  if (selectedVideo) {
    videoPlayer->title = selectedVideo->title;
    videoPlayer->loadWithVideoId(selectedVideo->videoId, playerVariables());
  }
}

void VideoPlayerViewController::closePlayer() {
  WQAnalytics::shared().trackAction("VIDEO_CANCEL_ACTION", kPlayerScreen, {});
  if (videoPlayer)
    videoPlayer->stopVideo();
  if (auto* navigation = navigationController())
    navigation->dismiss(true);
}

void VideoPlayerViewController::playerViewReceivedError(platform::ui::WebVideoPlayerView&,
                                                        platform::ui::WebVideoPlayerError) {
  showVideoErrorAlert(*this, *this, localized("error_playing_youtube_videos"));
}

void VideoPlayerViewController::positiveButtonActionInView(CustomAlertView&) {
  loadSelectedVideo();
}

void VideoPlayerViewController::destructiveButtonActionInView(CustomAlertView&) {
  closePlayer();
}

void VideoPlayerViewController::closeButtonActionInView(CustomAlertView&) {
  closePlayer();
}

void registerVideoClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<VideoPlayListViewController>("VideoPlayListViewController");
  registry.registerClass<VideoPlayerViewController>("VideoPlayerViewController");
  registry.registerClass<VideoTableViewCell>("VideoTableViewCell");
}

}  // namespace vantaline
