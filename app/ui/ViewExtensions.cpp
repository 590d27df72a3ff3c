#include "ui/ViewExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <typeinfo>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "ui/ThemedViewSupport.h"

namespace vantaline {

bool mainScreenIsPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

bool mainScreenIsPhone() {
  return platform::ui::Screen::main().userInterfaceIdiom() ==
         platform::ui::UserInterfaceIdiom::phone;
}

bool isLandscapeOrientation(platform::ui::InterfaceOrientation orientation) {
  return orientation == platform::ui::InterfaceOrientation::landscapeLeft ||
         orientation == platform::ui::InterfaceOrientation::landscapeRight;
}

bool statusBarIsLandscape() {
  return isLandscapeOrientation(platform::ui::Application::shared().statusBarOrientation());
}

namespace viewextensions {

constexpr const char* kDashedLineLayerName = "DashedTopLine";

std::shared_ptr<platform::ui::View> firstViewOfNib(const std::string& name,
                                                   platform::ui::OutletOwner* owner) {
  auto objects = platform::ui::Storyboard::nibNamed(name)->instantiateNibObjects(owner);
  if (objects.empty())
    return nullptr;
  return std::dynamic_pointer_cast<platform::ui::View>(objects.front());
}

}  // namespace viewextensions

std::shared_ptr<platform::ui::View> loadViewFromNib(platform::ui::View& owner,
                                                    const std::string& name) {
  return viewextensions::firstViewOfNib(name, &owner);
}

std::shared_ptr<platform::ui::View> loadViewFromNib(platform::ui::View& owner) {
  std::string name = owner.className();
  if (auto dot = name.rfind('.'); dot != std::string::npos)
    name = name.substr(dot + 1);
  return loadViewFromNib(owner, name);
}

std::shared_ptr<platform::ui::View> loadFromNib(
    const std::string& className,
    std::optional<platform::graphics::Color> backgroundColor) {
  auto view = viewextensions::firstViewOfNib(className, nullptr);
  if (view)
    view->setBackgroundColor(backgroundColor.value_or(platform::graphics::Color::whiteColor()));
  return view;
}

double cornerRadius(const platform::ui::View& view) {
  return view.layer()->cornerRadius;
}
void setCornerRadius(platform::ui::View& view, double radius) {
  view.layer()->cornerRadius = radius;
}
double borderWidth(const platform::ui::View& view) {
  return view.layer()->borderWidth;
}
void setBorderWidth(platform::ui::View& view, double width) {
  view.layer()->borderWidth = width;
}
std::optional<platform::graphics::Color> borderColor(const platform::ui::View& view) {
  return view.layer()->borderColor;
}
void setBorderColor(platform::ui::View& view, std::optional<platform::graphics::Color> color) {
  view.layer()->borderColor = color;
}
double shadowRadius(const platform::ui::View& view) {
  return view.layer()->shadowRadius;
}
void setShadowRadius(platform::ui::View& view, double radius) {
  view.layer()->shadowRadius = radius;
}
double shadowOpacity(const platform::ui::View& view) {
  return view.layer()->shadowOpacity;
}
void setShadowOpacity(platform::ui::View& view, double opacity) {
  view.layer()->shadowOpacity = opacity;
}
platform::ui::Size shadowOffset(const platform::ui::View& view) {
  return view.layer()->shadowOffset;
}
void setShadowOffset(platform::ui::View& view, platform::ui::Size offset) {
  view.layer()->shadowOffset = offset;
}
std::optional<platform::graphics::Color> shadowColor(const platform::ui::View& view) {
  return view.layer()->shadowColor;
}
void setShadowColor(platform::ui::View& view, std::optional<platform::graphics::Color> color) {
  view.layer()->shadowColor = color;
}

void roundCorners(platform::ui::View& view,
                  double radius,
                  double borderWidth,
                  const platform::graphics::Color& borderColor) {
  view.setClipsToBounds(true);
  view.layer()->cornerRadius = radius;
  if (borderWidth > 0) {
    view.layer()->borderWidth = borderWidth;
    view.layer()->borderColor = borderColor;
  }
}

void drawDashedLine(platform::ui::View& view,
                    const platform::graphics::Color& color,
                    bool isVertical) {
  for (const auto& old : view.layer()->sublayersNamed(viewextensions::kDashedLineLayerName))
    old->removeFromSuperlayer();
  view.setBackgroundColor(platform::graphics::Color::clear());
  auto frame = view.frame();
  double width = frame.size.width;
  double height = frame.size.height;
  auto line = std::make_shared<platform::ui::ShapeLayer>();
  line->name = viewextensions::kDashedLineLayerName;
  // Bounds (0, 0, w, h) centred at (w/2, h/2): the layer covers the view.
  line->frame = platform::ui::Rect(0, 0, width, height);
  line->fillColor = platform::graphics::Color::clear();
  line->strokeColor = color;
  line->lineWidth = 1;
  line->lineJoin = platform::graphics::LineJoin::round;
  line->lineDashPattern = isVertical ? std::vector<double>{2, 2} : std::vector<double>{4, 4};
  platform::graphics::Path path;
  path.moveTo({0, 0});
  // Vertical: the segment from the bounds' top-left to their bottom-right corner.
  path.lineTo(isVertical ? platform::graphics::Point{width, height}
                         : platform::graphics::Point{width, 0});
  line->path = path;
  view.layer()->addSublayer(line);
}

void startRotationAnimation(platform::ui::View& view, const std::string& key, double duration) {
  if (view.layer()->animationForKey(key))
    view.layer()->removeAnimation(key);
  platform::ui::Animation rotation;
  rotation.keyPath = "transform.rotation";
  rotation.duration = duration;
  rotation.repeatCount = std::numeric_limits<double>::infinity();
  rotation.fromValue = 0.0;
  rotation.toValue = 2 * std::numbers::pi;
  view.layer()->addAnimation(std::move(rotation), key);
}

platform::graphics::Image asImage(platform::ui::View& view) {
  auto image = platform::ui::snapshotImage(view);
  return image ? *image : platform::graphics::Image();
}

double padHorizontalMargin(double widthFraction, double defaultMargin) {
  auto& screen = platform::ui::Screen::main();
  if (screen.userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad)
    return defaultMargin;
  double width = screen.bounds().size.width;
  return (width - width * widthFraction) * 0.5;
}

bool applyPadHorizontalMargin(
    const std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>& constraints,
    double widthFraction,
    double defaultMargin) {
  const double margin = padHorizontalMargin(widthFraction, defaultMargin);
  bool changed = false;
  for (const auto& constraint : constraints)
    if (constraint && constraint->constant() != margin) {
      constraint->setConstant(margin);
      changed = true;
    }
  return changed;
}

platform::ui::Rect mirroredForLayoutDirection(const platform::ui::Rect& frame,
                                              double containerWidth) {
  if (!themedviews::appearanceIsRightToLeft())
    return frame;
  return platform::ui::Rect(containerWidth - frame.origin.x - frame.size.width, frame.origin.y,
                            frame.size.width, frame.size.height);
}

namespace {

// The horizontal autoresizing of a mirrored view: its flexible side margin on the other side. A
// view with neither flexible margin nor width keeps its left margin, so it keeps its right one.
unsigned mirroredAutoresizingMask(unsigned mask) {
  using namespace platform::ui;
  const unsigned sides = flexibleLeftMargin | flexibleWidth | flexibleRightMargin;
  const unsigned horizontal = (mask & sides) ? (mask & sides) : unsigned(flexibleRightMargin);
  unsigned out = (mask & ~sides) | (horizontal & flexibleWidth);
  if (horizontal & flexibleLeftMargin)
    out |= flexibleRightMargin;
  if (horizontal & flexibleRightMargin)
    out |= flexibleLeftMargin;
  return out;
}

void mirrorSubviews(platform::ui::View& container) {
  const double width = container.bounds().size.width;
  for (const auto& sub : std::vector<std::shared_ptr<platform::ui::View>>(container.subviews())) {
    const platform::ui::Rect f = sub->frame();
    sub->setFrame(platform::ui::Rect(width - f.maxX(), f.minY(), f.width(), f.height()));
    sub->setAutoresizingMask(mirroredAutoresizingMask(sub->autoresizingMask()));
    // A label set flush left or right in the drawing goes flush to the other side.
    if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(sub)) {
      using platform::ui::TextAlignment;
      if (label->textAlignment() == TextAlignment::left)
        label->setTextAlignment(TextAlignment::right);
      else if (label->textAlignment() == TextAlignment::right)
        label->setTextAlignment(TextAlignment::left);
    }
    if (typeid(*sub) == typeid(platform::ui::View))
      mirrorSubviews(*sub);
  }
}

}  // namespace

void mirrorSubviewsForLayoutDirection(platform::ui::View& container) {
  if (themedviews::appearanceIsRightToLeft())
    mirrorSubviews(container);
}

double heightForLabel(const std::string& text, const platform::graphics::Font& font, double width) {
  auto label = std::make_shared<platform::ui::Label>(
      platform::ui::Rect(0, 0, width, std::numeric_limits<double>::max()));
  label->setNumberOfLines(0);
  label->setLineBreakMode(platform::graphics::LineBreakMode::byWordWrapping);
  label->setFont(font);
  label->setText(text);
  label->sizeToFit();
  return label->frame().size.height;
}

void stackLabelsFromTop(const std::vector<std::shared_ptr<platform::ui::Label>>& labels,
                        double gap) {
  if (labels.empty() || !labels.front())
    return;
  double y = labels.front()->frame().origin.y;
  for (const auto& label : labels) {
    if (!label)
      continue;
    auto frame = label->frame();
    const bool empty = label->text().empty() && label->attributedText().string().empty();
    const double height = empty ? 0 : label->sizeThatFits({frame.size.width, 10000}).height;
    if (frame.origin.y != y || frame.size.height != height) {
      frame.origin.y = y;
      frame.size.height = height;
      label->setFrame(frame);
    }
    y += empty ? 0 : height + gap;
  }
}

void announceForAccessibilityAfterDelay(const std::string& text) {
  platform::DispatchQueue::main()->asyncAfter(
      3.0, [text] { platform::ui::Accessibility::postAnnouncement(text); });
}

void centreItemHorizontally(platform::ui::CollectionView& strip, int item, bool animated) {
  strip.layoutIfNeeded();
  auto attributes = strip.collectionViewLayout()->layoutAttributesForItem({0, item});
  if (!attributes)
    return;
  double width = strip.bounds().size.width;
  double maxOffset = std::max(0.0, strip.contentSize().width - width);
  double x = std::clamp(attributes->frame.midX() - width / 2, 0.0, maxOffset);
  strip.setContentOffset({x, strip.contentOffset().y}, animated);
  strip.layoutIfNeeded();
}

}  // namespace vantaline
