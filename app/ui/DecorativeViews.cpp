#include "ui/DecorativeViews.h"

#include "platform/foundation/Value.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

using platform::graphics::Color;
using platform::graphics::Path;
using platform::ui::ShapeLayer;
using themedviews::hex;

namespace decorativeviews {

// Gives the layer the line's look and path and makes it the view's one line.
void placeDashedLine(platform::ui::View& view,
                     const std::shared_ptr<ShapeLayer>& line,
                     std::optional<Color> color,
                     std::optional<double> width,
                     std::vector<double> dashes,
                     platform::ui::Point from,
                     platform::ui::Point to) {
  line->strokeColor = color;
  if (width)
    line->lineWidth = *width;
  line->lineDashPattern = std::move(dashes);
  line->fillColor = std::nullopt;
  Path path;
  path.moveTo(from);
  path.lineTo(to);
  line->path = path;
  if (line->superlayer().get() != view.layer().get())
    view.layer()->addSublayer(line);
}

}  // namespace decorativeviews

template <bool Vertical>
LightDashLineView<Vertical>::LightDashLineView(platform::ui::Rect frame)
    : View(frame), shapeLayer(std::make_shared<ShapeLayer>()) {
  drawDashedLine();
}

template <bool Vertical>
void LightDashLineView<Vertical>::setStrokeColor(std::optional<Color> color) {
  strokeColor_ = color;
  shapeLayer->strokeColor = color;
}

template <bool Vertical>
void LightDashLineView<Vertical>::drawDashedLine() {
  const auto size = bounds().size;
  decorativeviews::placeDashedLine(
      *this, shapeLayer, hex("#E5EFF7"), 1, {4, 4}, {0, 0},
      Vertical ? platform::ui::Point{0, size.height} : platform::ui::Point{3 * size.width, 0});
}

template class LightDashLineView<true>;
template class LightDashLineView<false>;

DashBlackLineView::DashBlackLineView() : DashBlackLineView(platform::ui::Rect()) {}

DashBlackLineView::DashBlackLineView(platform::ui::Rect frame)
    : View(frame), lineColor(hex("#000000")) {
  drawDashedLine();
}

void DashBlackLineView::drawDashedLine() {
  // A new drawing replaces the earlier line, so a line drawn before the final size goes away.
  if (line_)
    line_->removeFromSuperlayer();
  line_ = std::make_shared<ShapeLayer>();
  decorativeviews::placeDashedLine(*this, line_, lineColor, 1, {4, 4}, {0, 0},
                                   {3 * bounds().size.width, 0});
}

DashLineView::DashLineView() : DashLineView(platform::ui::Rect()) {}

DashLineView::DashLineView(platform::ui::Rect frame) : View(frame) {
  drawDashedLine();
}

void DashLineView::drawDashedLine() {
  if (line_)
    line_->removeFromSuperlayer();
  line_ = std::make_shared<ShapeLayer>();
  platform::ui::Rect b = bounds();
  line_->frame = platform::ui::Rect(0, 0, b.size.width, b.size.height);
  decorativeviews::placeDashedLine(*this, line_, Color::black(), std::nullopt, {2, 4},
                                   {b.size.width / 2, 0}, {b.size.width / 2, b.size.height});
}

void GradientLayer::drawInContext(platform::graphics::GraphicsContext& context) const {
  if (colors.empty())
    return;
  context.saveGState();
  context.clipToRect(frame);
  platform::ui::Size s = frame.size;
  context.drawLinearGradient(
      platform::graphics::Gradient::evenly(colors),
      {frame.origin.x + startPoint.x * s.width, frame.origin.y + startPoint.y * s.height},
      {frame.origin.x + endPoint.x * s.width, frame.origin.y + endPoint.y * s.height},
      {true, true});
  context.restoreGState();
}

GradientView::GradientView() : gradient(std::make_shared<GradientLayer>()) {}

void GradientView::draw(platform::graphics::GraphicsContext&, const platform::ui::Rect&) {
  gradient->frame = bounds();
  gradient->colors = {gradientStartColor, gradientEndColor};
  gradient->startPoint = {0, 0};
  gradient->endPoint = {1, 1};
  if (!gradient->superlayer())
    layer()->insertSublayer(gradient, 0);
}

void GradientView::layoutSubviews() {
  View::layoutSubviews();
  gradient->frame = bounds();
}

bool GradientView::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key != "gradientStartColor" && key != "gradientEndColor")
    return View::setInspectableValue(key, value);
  if (auto color = themedviews::colorValue(value))
    (key == "gradientStartColor" ? gradientStartColor : gradientEndColor) = *color;
  return true;
}

void CustomBorderView::setDayBackgroundColor(std::optional<Color> color) {
  dayBackgroundColor_ = color;
  applyDayColors();
}

void CustomBorderView::setNightBackgroundColor(std::optional<Color> color) {
  nightBackgroundColor_ = color;
  applyDayColors();
}

void CustomBorderView::setDayColor(std::optional<Color> color) {
  dayColor_ = color;
  applyDayColors();
}

void CustomBorderView::setNightColor(std::optional<Color> color) {
  nightColor_ = color;
  applyDayColors();
}

void CustomBorderView::applyDayColors() {
  if (dayColor_)
    setBorderColor(*this, dayColor_);
  if (dayBackgroundColor_)
    setBackgroundColor(dayBackgroundColor_);
}

bool CustomBorderView::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key == "dayBackgroundColor")
    setDayBackgroundColor(themedviews::colorValue(value));
  else if (key == "nightBackgroundColor")
    setNightBackgroundColor(themedviews::colorValue(value));
  else if (key == "dayColor")
    setDayColor(themedviews::colorValue(value));
  else if (key == "nightColor")
    setNightColor(themedviews::colorValue(value));
  else
    return View::setInspectableValue(key, value);
  return true;
}

void CustomImageView::setDayImage(std::optional<std::string> name) {
  dayImage_ = std::move(name);
  applyDayImage();
}

void CustomImageView::setNightImage(std::optional<std::string> name) {
  nightImage_ = std::move(name);
  applyDayImage();
}

void CustomImageView::applyDayImage() {
  if (!dayImage_)
    return;
  auto picture = platform::ui::imageNamed(*dayImage_);
  if (picture && themedviews::appearanceIsRightToLeft())
    picture = themedviews::horizontallyFlipped(*picture);
  setImage(picture);
}

bool CustomImageView::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key == "dayImage")
    setDayImage(themedviews::textValue(value));
  else if (key == "nightImage")
    setNightImage(themedviews::textValue(value));
  else
    return ImageView::setInspectableValue(key, value);
  return true;
}

void setPopupHeight(platform::ui::MessageView& view, double height) {
  auto container = view.backgroundView();
  platform::ui::LayoutConstraint::constant(container, platform::ui::LayoutAttribute::height, height)
      ->setActive(true);
}

}  // namespace vantaline
