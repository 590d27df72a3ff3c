// ZQEcgMonitorHeaderView: the status strip of the recording screen: the circular recording timer
// in the middle, the heart rate (HeartTimerView) on one side and, on the other, the signal
// strength (sound recorders) or the battery level (the Bluetooth six-lead device), or neither.
// In portrait the three sit in a row with their bottoms aligned; in landscape (or when forced)
// the heart rate sits above the timer and the indicator below it. The strip keeps clear of the
// safe area on the left and at the bottom; its fitting size adds 20 points of height in
// portrait and 20 of width otherwise, by the real orientation even when landscape is forced.
//
// HeartTimerView: the heart above "72 BPM" ("-- BPM" below 1). A beat shows the heart large and
// opaque at once; half a second later (halfway to the next beat at rates above 60 a minute) it is
// small and translucent again. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "../ui/PRJMapping.h"
#include "ZQBatteryLevelView.h"
#include "ZQHeartTimerProgressView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class HeartTimerView : public PRJProjectableView {
 public:
  static constexpr double kBeatSeconds = 0.5;
  // initWithFrame:
  static std::shared_ptr<HeartTimerView> create(const Rect& frame = Rect());

  void setBPM(int64_t bpm);
  // The unit after the rate, the kit's "BPM" until the app names its own (the kit's texts come in
  // fewer languages than the app's); the shown rate keeps its number.
  void setUnitText(const std::string& unit);
  void heartBeat();
  bool isHeartbeat() const { return isHeartbeat_; }
  // Laid out with the large heart, so that a beat never needs more room.
  Size sizeThatFits(Size size) const override;
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::shared_ptr<platform::ui::ImageView> heartView;
  std::shared_ptr<platform::ui::Label> bpmLabel;

 private:
  explicit HeartTimerView(const Rect& frame) : PRJProjectableView(frame) {}
  std::shared_ptr<PRJMapping> mapping(const Rect& bounds, bool largeHeart) const;
  bool isHeartbeat_ = false;
  int64_t bpm_ = 0;
  std::optional<std::string> unit_;
  // Counts beats, so that only the latest beat's end shrinks the heart.
  uint64_t beats_ = 0;
};

class ZQEcgMonitorHeaderView : public PRJProjectableView {
 public:
  static std::shared_ptr<ZQEcgMonitorHeaderView> headerViewWithSignalStrength();
  static std::shared_ptr<ZQEcgMonitorHeaderView> headerViewWithBatteryLevel();
  // initWithSignalStrength:batteryLevel: the signal view wins when both are asked for.
  static std::shared_ptr<ZQEcgMonitorHeaderView> create(bool signalStrength, bool batteryLevel);

  void setSignalStrengthPercentage(int64_t percentage);
  void setBatteryLevelPercentage(int64_t percentage);
  void setHeartRate(int64_t heartRate, bool doAVisualBeat);
  void setRecordingElapsedDuration(int64_t elapsed, int64_t maxDuration);
  void setStartMaxDuration(int64_t maxDuration);
  int64_t recordingElapsedDuration() const { return heartTimerProgressView->elapsedTime(); }

  bool forceLandscapeLayout = false;
  std::shared_ptr<ZQHeartTimerProgressView> heartTimerProgressView;
  std::shared_ptr<HeartTimerView> heartTimerView;
  std::shared_ptr<SignalStrengthView> signalStrengthView;
  std::shared_ptr<ZQBatteryLevelView> batteryLevelView;

  Size sizeThatFits(Size size) const override;
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

 private:
  ZQEcgMonitorHeaderView() = default;
  std::shared_ptr<platform::ui::View> indicatorView() const;
  double leftOffset() const;
  double bottomOffset() const;
};

}  // namespace ritmova
