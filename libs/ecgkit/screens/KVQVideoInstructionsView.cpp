/*
 * Stacks a text over a video layer and replays the video by way of a notification. create starts
 * the player and registers for the end of its current item; the callback leads to videoFinished,
 * which rewinds and plays again. The destructor ends the registration and pauses the player.
 * layoutSubviews applies the frames that mappingInBounds works out.
 */
#include "screens/KVQVideoInstructionsView.h"

#include "ui/ZQLabel.h"

namespace ritmova {

std::shared_ptr<platform::media::PlayerLayer> KVQVideoUtils::playerLayerForURL(
    const std::string& url,
    const platform::graphics::Color& backgroundColor) {
  auto item = platform::media::PlayerItem::itemWithURL(url);
  auto layer = platform::media::PlayerLayer::playerLayerWithPlayer(
      platform::media::Player::playerWithItem(item));
  layer->backgroundColor = backgroundColor;
  layer->videoGravity = platform::media::LayerVideoGravity::resizeAspect;
  return layer;
}

std::shared_ptr<KVQVideoInstructionsView> KVQVideoInstructionsView::create(
    const std::string& text,
    const std::string& localVideoUrl) {
  auto view = std::shared_ptr<KVQVideoInstructionsView>(new KVQVideoInstructionsView());
  view->textLabel = std::make_shared<platform::ui::Label>();
  view->textLabel->setNumberOfLines(0);
  view->textLabel->setText(text);
  view->addSubview(view->textLabel);
  view->playerView = std::make_shared<platform::ui::View>();
  view->playerLayer = KVQVideoUtils::playerLayerForURL(localVideoUrl, Color::whiteColor());
  // The label is drawn as a subview, above everything in the view's own layer.
  view->layer()->insertSublayer(view->playerLayer, 0);
  view->playerLayer->player->play();
  // The callback holds the view weakly. A strong pointer inside the registered callback would keep
  // the view alive, so the destructor that removes the observer would not run.
  std::weak_ptr<KVQVideoInstructionsView> weak = view;
  view->endObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::media::PlayerItemDidPlayToEndTimeNotification,
      platform::Value(view->playerLayer->player->currentItem()), nullptr,
      [weak](const platform::Notification& notification) {
        if (auto self = weak.lock())
          self->videoFinished(notification);
      });
  return view;
}

KVQVideoInstructionsView::~KVQVideoInstructionsView() {
  if (endObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(endObserver_);
  if (playerLayer && playerLayer->player)
    playerLayer->player->pause();
}

void KVQVideoInstructionsView::videoFinished(const platform::Notification& notification) {
  auto player = playerLayer ? playerLayer->player : nullptr;
  // Only the end of the item this player currently holds restarts playback; a notification about
  // another item, or one that arrives when there is no player, is ignored.
  if (!player || !player->currentItem() ||
      notification.object.asObject() !=
          std::static_pointer_cast<platform::Object>(player->currentItem()))
    return;
  player->pause();
  player->seek(0);
  player->play();
}

void KVQVideoInstructionsView::layoutSubviews() {
  View::layoutSubviews();
  if (bounds() == Rect())
    return;
  if (auto mapping = mappingInBounds(bounds()))
    mapping->apply();
}

std::shared_ptr<PRJMapping> KVQVideoInstructionsView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  PRJRect& label = (*mapping)[textLabel];
  label.setTop(b.minY() + 8);
  label.setRight(b.maxX());
  label.setLeft(b.minX());
  // The width comes from the left and right edges, so both are set before the text is measured:
  // the height depends on where the lines wrap.
  label.setHeight(textLabel->sizeThatFits({label.width(), b.height()}).height);
  PRJRect& video = (*mapping)[playerLayer];
  // The video takes what the text leaves. In bounds from 0 to 400 with a text 60 high, the label
  // spans 8 to 68 and the video 76 to 400.
  video.setTop(label.bottom() + 8);
  video.setBottom(b.maxY());
  video.setLeft(b.minX());
  video.setRight(b.maxX());
  return mapping;
}

}  // namespace ritmova
