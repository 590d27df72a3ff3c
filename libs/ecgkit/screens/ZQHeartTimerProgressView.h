// ZQHeartTimerProgressView: the recording countdown: a dial whose teal ring (PieSliceLayer)
// fills from the top as the recording runs, the remaining time in its centre ("45", "1:05") and
// a check mark that grows into the face when the time is over. The ring closes two seconds
// before the maximum and runs on past the circle for the last two; a maximum of 2 s or less
// shows a full ring. PieSliceLayer draws a filled sector between two angles; every change of an
// angle sweeps over 2 s from the angle drawn at that moment (on the platform clock).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "../ui/PRJMapping.h"
#include "platform/dispatch/Clock.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class PieSliceLayer : public platform::ui::Layer {
 public:
  static constexpr double kSweepSeconds = 2.0;
  PieSliceLayer();

  double startAngle() const { return startAngle_.target; }
  double endAngle() const { return endAngle_.target; }
  void setStartAngle(double angle);
  void setEndAngle(double angle);
  // The angles as drawn now (the presentation values while a sweep runs).
  double presentationStartAngle() const { return startAngle_.now(); }
  double presentationEndAngle() const { return endAngle_.now(); }
  static bool needsDisplayForKey(const std::string& key) {
    return key == "startAngle" || key == "endAngle";
  }

  platform::graphics::Color fillColor;
  platform::graphics::Color strokeColor;
  double strokeWidth = 1;

  void drawInContext(platform::graphics::GraphicsContext& context) const override;

 private:
  // One animatable angle: a linear sweep from `from` to `target` starting at `since`.
  struct Sweep {
    double from = 0;
    double target = 0;
    platform::MonotonicTime since{};
    double now() const;
    void moveTo(double angle);
  };
  Sweep startAngle_;
  Sweep endAngle_;
};

class ZQHeartTimerProgressView : public PRJProjectableView {
 public:
  static std::shared_ptr<ZQHeartTimerProgressView> create(const Rect& frame = Rect());

  void setStartMaxTime(int64_t seconds);
  void setElapsedTime(int64_t seconds);
  void setMaxTime(int64_t seconds) { maxTime_ = seconds; }
  int64_t maxTime() const { return maxTime_; }
  int64_t elapsedTime() const { return elapsedTime_; }
  static std::string stringForTimeDisplay(int64_t seconds);

  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::Label> timerLabel;
  std::shared_ptr<platform::ui::View> whiteInnerCircle;
  std::shared_ptr<platform::ui::View> outerShadowCircle;
  std::shared_ptr<platform::ui::ImageView> checkmark;
  std::shared_ptr<platform::ui::View> colorView;
  std::shared_ptr<PieSliceLayer> colorLayer;

 private:
  explicit ZQHeartTimerProgressView(const Rect& frame) : PRJProjectableView(frame) {}
  int64_t maxTime_ = 30;
  int64_t elapsedTime_ = 0;
};

}  // namespace ritmova
