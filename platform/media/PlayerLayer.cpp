/*
 * Works out where the current item's picture lies in the layer and paints a grey placeholder
 * there. The rectangle is computed afresh on each call, so a new player, item, gravity or bounds
 * shows at the next drawing.
 */
#include "platform/media/PlayerLayer.h"

#include <algorithm>

#include "platform/graphics/GraphicsContext.h"

namespace platform::media {

std::shared_ptr<PlayerLayer> PlayerLayer::playerLayerWithPlayer(std::shared_ptr<Player> player) {
  auto layer = std::make_shared<PlayerLayer>();
  layer->player = std::move(player);
  return layer;
}

// With bounds of 320 by 480 and a 640 by 360 picture, the fits are 0.5 and 1.33. Aspect-fit takes
// 0.5, giving 320 by 180 at y 150; aspect-fill takes 1.33, about 853 by 480, starting left of the
// bounds.
ui::Rect PlayerLayer::videoRect() const {
  ui::Rect area = bounds();
  std::shared_ptr<PlayerItem> item = player ? player->currentItem() : nullptr;
  std::optional<graphics::Size> picture = item ? item->presentationSize() : std::nullopt;
  if (!picture || picture->width <= 0 || picture->height <= 0 || area.isEmpty() ||
      videoGravity == LayerVideoGravity::resize)
    return area;
  double fitX = area.width() / picture->width;
  double fitY = area.height() / picture->height;
  double scale =
      videoGravity == LayerVideoGravity::resizeAspect ? std::min(fitX, fitY) : std::max(fitX, fitY);
  double width = picture->width * scale;
  double height = picture->height * scale;
  return ui::Rect(area.midX() - width / 2, area.midY() - height / 2, width, height);
}

void PlayerLayer::drawInContext(graphics::GraphicsContext& context) const {
  ui::Layer::drawInContext(context);
  ui::Rect picture = videoRect();
  if (picture.isEmpty())
    return;
  ui::Rect area = bounds();
  // Drawing happens in the coordinates of frame, so the rectangle is shifted from the bounds'
  // origin to the frame's.
  double dx = frame.origin.x - area.origin.x;
  double dy = frame.origin.y - area.origin.y;
  ui::Rect shown(picture.origin.x + dx, picture.origin.y + dy, picture.width(), picture.height());
  context.saveGState();
  context.clipToRect(frame);
  context.setFillColor(graphics::Color::white(0.62));
  context.fillRect(shown);
  context.setStrokeColor(graphics::Color::white(0.45));
  context.setLineWidth(1);
  // Half a unit of inset keeps the one-unit line inside the picture's edge.
  context.strokeRect(shown.insetBy(0.5, 0.5));
  context.restoreGState();
}

}  // namespace platform::media
