// Small views screens place for decoration, and the pop-up height.
//  - DashLineVerticalView, DashLineHorizontalView, DashBlackLineView, DashLineView: dashed lines
//    drawn from the view's bounds when drawDashedLine() runs (once when made; owners run it again
//    at the final size). Each view keeps one line: a new drawing replaces the previous one. The
//    horizontal lines run three times the view's width.
//  - GradientView: a diagonal gradient from the top-left to the bottom-right corner, below
//    everything else; made by interface files only.
//  - CustomBorderView: day border and background colours; CustomImageView: the day picture by
//    name, mirrored under a forced right-to-left appearance. Both restyle on "themeChange" and
//    stop observing when they go away.
//  - setPopupHeight: the pop-up's container gets a height constraint of that constant.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "ui/PlatformUiForward.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

// The light dashed line down the view's height (`Vertical`) or along three times its width.
template <bool Vertical>
class LightDashLineView : public platform::ui::View {
 public:
  LightDashLineView() : LightDashLineView(platform::ui::Rect()) {}
  explicit LightDashLineView(platform::ui::Rect frame);

  const std::shared_ptr<platform::ui::ShapeLayer> shapeLayer;
  const std::optional<platform::graphics::Color>& strokeColor() const { return strokeColor_; }
  void setStrokeColor(std::optional<platform::graphics::Color> color);
  void drawDashedLine();

 private:
  std::optional<platform::graphics::Color> strokeColor_;
};

class DashLineVerticalView : public LightDashLineView<true> {
 public:
  using LightDashLineView::LightDashLineView;
};

class DashLineHorizontalView : public LightDashLineView<false> {
 public:
  using LightDashLineView::LightDashLineView;
};

class DashBlackLineView : public platform::ui::View {
 public:
  DashBlackLineView();
  explicit DashBlackLineView(platform::ui::Rect frame);

  // Only kept: the line shows it when it is drawn again.
  platform::graphics::Color lineColor;
  void drawDashedLine();

 private:
  std::shared_ptr<platform::ui::ShapeLayer> line_;
};

class DashLineView : public platform::ui::View {
 public:
  DashLineView();
  explicit DashLineView(platform::ui::Rect frame);
  void drawDashedLine();

 private:
  std::shared_ptr<platform::ui::ShapeLayer> line_;
};

// The gradient drawn by a GradientView.
class GradientLayer : public platform::ui::Layer {
 public:
  std::vector<platform::graphics::Color> colors;
  platform::ui::Point startPoint{0.5, 0};
  platform::ui::Point endPoint{0.5, 1};
  void drawInContext(platform::graphics::GraphicsContext& context) const override;
};

class GradientView : public platform::ui::View {
 public:
  GradientView();

  const std::shared_ptr<GradientLayer> gradient;
  platform::graphics::Color gradientStartColor = platform::graphics::Color::clear();
  platform::graphics::Color gradientEndColor = platform::graphics::Color::clear();

  void draw(platform::graphics::GraphicsContext& context, const platform::ui::Rect& rect) override;
  void layoutSubviews() override;
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;
};

class CustomBorderView : public ThemeObservingView<platform::ui::View> {
 public:
  using ThemeObservingView::ThemeObservingView;

  void setDayBackgroundColor(std::optional<platform::graphics::Color> color);
  void setNightBackgroundColor(std::optional<platform::graphics::Color> color);
  void setDayColor(std::optional<platform::graphics::Color> color);
  void setNightColor(std::optional<platform::graphics::Color> color);

  void applyDayColors();
  void awakeFromNib() override { applyDayColors(); }
  void prepareForInterfaceBuilder() { applyDayColors(); }
  void themeChangeAction() override { applyDayColors(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  std::optional<platform::graphics::Color> dayBackgroundColor_, nightBackgroundColor_, dayColor_,
      nightColor_;
};

class CustomImageView : public ThemeObservingView<platform::ui::ImageView> {
 public:
  using ThemeObservingView::ThemeObservingView;

  const std::optional<std::string>& dayImage() const { return dayImage_; }
  void setDayImage(std::optional<std::string> name);
  const std::optional<std::string>& nightImage() const { return nightImage_; }
  void setNightImage(std::optional<std::string> name);

  void applyDayImage();
  void awakeFromNib() override { applyDayImage(); }
  void prepareForInterfaceBuilder() { applyDayImage(); }
  void themeChangeAction() override { applyDayImage(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  std::optional<std::string> dayImage_, nightImage_;
};

// A height constraint on the pop-up's container (its background view), added to that view.
void setPopupHeight(platform::ui::MessageView& view, double height);

}  // namespace vantaline
