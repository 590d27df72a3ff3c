/*
 * Draws one image into the view's rectangle, placed by content mode, tinted when it counts as a
 * template and mirrored when it flips for right-to-left layouts. Setting the image stores it and
 * asks the superview for a new layout, as its size feeds the intrinsic size. draw() works from the
 * stored state each time it runs.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>

#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

ImageView::ImageView() : ImageView(Rect()) {}

ImageView::ImageView(Rect frame) : View(frame) {
  setUserInteractionEnabled(false);
}

ImageView::ImageView(std::optional<Image> image) : ImageView(Rect()) {
  if (image)
    setFrame(Rect(Point{}, image->size()));
  // Moved only now, because the frame above still needed the image's size.
  image_ = std::move(image);
}

void ImageView::setImage(std::optional<Image> image) {
  image_ = std::move(image);
  if (auto s = superview())
    s->setNeedsLayout();
}

Size ImageView::intrinsicContentSize() const {
  if (!image_ || image_->isEmpty())
    return {noIntrinsicMetric, noIntrinsicMetric};
  return image_->size();
}

bool ImageView::drawsTemplate() const {
  return isTemplate ||
         (image_ && image_->renderingMode() == graphics::ImageRenderingMode::alwaysTemplate);
}

void ImageView::startAnimating() {
  // With no frames the call is ignored and isAnimating() stays false, so frames added later need
  // another start.
  if (animating_ || animationImages.empty())
    return;
  animating_ = true;
  setNeedsDisplay();
}

void ImageView::stopAnimating() {
  if (!animating_)
    return;
  animating_ = false;
  setNeedsDisplay();
}

void ImageView::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  // The view's own image wins even while animating; the first frame stands in only when there is
  // none.
  const std::optional<Image>& shown =
      image_ || !animating_ || animationImages.empty() ? image_ : animationImages.front();
  if (!shown || shown->isEmpty())
    return;
  Image img = drawsTemplate() ? shown->tinted(tintColor()) : *shown;
  Size is = img.size();
  Rect target = rect;
  // A 100x50 image in a 200x200 rect gives sx 2 and sy 4: fit draws it 200x100, fill 400x200,
  // overhanging by 100 on the left and right.
  double sx = rect.size.width / is.width, sy = rect.size.height / is.height;
  switch (contentMode()) {
    case ContentMode::scaleAspectFit:
    case ContentMode::scaleAspectFill: {
      double s = contentMode() == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      Size sz{is.width * s, is.height * s};
      target = Rect(rect.midX() - sz.width / 2, rect.midY() - sz.height / 2, sz.width, sz.height);
      break;
    }
    case ContentMode::center:
      target = Rect(rect.midX() - is.width / 2, rect.midY() - is.height / 2, is.width, is.height);
      break;
    // Other modes keep the target equal to rect, stretching the image to it.
    default:
      break;
  }
  if (shown->flipsForRightToLeftLayoutDirection() &&
      effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft) {
    ctx.saveGState();
    // Mirrors about the target's middle, x becoming 2 * midX - x: for a target from 10 to 30, 10
    // lands on 30 and the image stays in place.
    ctx.translateBy(2 * target.midX(), 0);
    ctx.scaleBy(-1, 1);
    ctx.drawImage(img, target);
    ctx.restoreGState();
    return;
  }
  ctx.drawImage(img, target);
}

}  // namespace platform::ui
