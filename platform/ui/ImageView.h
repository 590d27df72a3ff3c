// ImageView: shows an image scaled by its content mode; a template image (the flag, or an image
// in the template rendering mode) takes the tint colour.
// Its intrinsic size is the image's size in points. Frame animation: the frames and the time of one
// pass are kept and startAnimating/stopAnimating switch it on and off; the stand-in does not cycle
// the frames, it draws the first one while animating when the view has no image of its own.
#pragma once

#include <optional>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(Rect frame);
  explicit ImageView(std::optional<Image> image);

  const std::optional<Image>& image() const { return image_; }
  void setImage(std::optional<Image> image);
  // Draw the image's shape in the tint colour.
  bool isTemplate = false;
  // Whether the image is drawn as a template: the flag or the image's rendering mode.
  bool drawsTemplate() const;

  std::vector<Image> animationImages;
  double animationDuration = 0;
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  Size intrinsicContentSize() const override;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  std::optional<Image> image_;
  bool animating_ = false;
};

}  // namespace platform::ui
