// ProgressRingView: a circular progress ring. An outer ring (the track) and an inner ring (the
// progress, drawn from the top clockwise over the value's share of minValue...maxValue) with the
// value's whole number and a "%" in the middle. setValue() jumps; startProgress() moves the value
// from where it is to a new one over a time on the platform clock, step by step with the screen's
// refresh, ending exactly on the new value. Values are kept within minValue...maxValue; a value
// that is not a number counts as minValue. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/Font.h"
#include "platform/ui/View.h"

namespace platform::ui {

class DisplayLink;

class ProgressRingView : public View {
 public:
  ProgressRingView();
  explicit ProgressRingView(Rect frame);
  ~ProgressRingView() override;

  double minValue = 0;
  double maxValue = 100;
  double innerRingWidth = 5;
  double outerRingWidth = 5;
  Color innerRingColor = Color::rgba(0, 0.48, 1);
  Color outerRingColor = Color::rgba(0.9, 0.9, 0.92);
  std::optional<graphics::Font> font;
  Color fontColor = Color::black();
  bool showsValueText = true;

  double value() const { return value_; }
  // Jumps to the value, ending any move under way.
  void setValue(double value);
  // Moves to the value over `duration` seconds; `completion` runs when it is reached. A new move
  // ends the one under way where it is and starts from there.
  void startProgress(double to, double duration, std::function<void()> completion = nullptr);
  bool isAnimating() const { return link_ != nullptr; }
  // The text in the middle: the value's whole number and "%".
  std::string valueText() const;

  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  double clamped(double value) const;
  void stopAnimation();

  double value_ = 0;
  std::shared_ptr<DisplayLink> link_;
  // Counts the moves and jumps, so that the end of a replaced move does nothing.
  uint64_t moves_ = 0;
};

}  // namespace platform::ui
