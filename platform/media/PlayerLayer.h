// PlayerLayer: the layer that shows a Player's picture. With no decoder here it draws a neutral
// frame (a grey picture with a thin darker edge) in the rectangle the video takes inside the
// layer's bounds, which follows the video gravity and the item's picture size: aspect-fit keeps
// the whole picture, letter-boxed and centred; aspect-fill covers the bounds and is clipped to
// them; resize stretches it. A layer without a player, or whose item has no picture size, fills
// its bounds. The background colour (the Layer's) shows around the picture.
#pragma once

#include <memory>

#include "platform/media/Player.h"
#include "platform/ui/Layer.h"

namespace platform::media {

enum class LayerVideoGravity { resizeAspect, resizeAspectFill, resize };

class PlayerLayer : public ui::Layer {
 public:
  static std::shared_ptr<PlayerLayer> playerLayerWithPlayer(std::shared_ptr<Player> player);

  std::shared_ptr<Player> player;
  LayerVideoGravity videoGravity = LayerVideoGravity::resizeAspect;

  // The picture's rectangle in the layer's bounds coordinates (it may reach beyond the bounds
  // with aspect-fill).
  ui::Rect videoRect() const;

  void drawInContext(graphics::GraphicsContext& context) const override;
};

}  // namespace platform::media
