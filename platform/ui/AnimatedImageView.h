// AnimatedImage: a picture made of frames shown one after another, as an animated GIF of the
// bundle is. Here the frames are authored: the bundle's JSON resource "<name>.json" (for
// "BluetoothAnimation.gif": "BluetoothAnimation.gif.json") lists the frames' image names
// ("frames", each found with imageNamed), the seconds each frame shows ("frameDuration", 0.1
// when absent) and how often the animation runs ("loopCount", 0: without end).
// AnimatedImageView: an image view that holds an animated image and plays it: while it animates,
// is shown and is in a window, each frame stays for the image's frame duration on the clock, the
// last one followed by the first again, until the runs are done (the view's runLoopCount, or the
// image's loopCount when that is 0; 0 for both: without end); then the last frame stays. Out of a
// window or hidden it holds its frame and goes on from there when shown again. It keeps the frame
// cache level it was given (0 to 1).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"

namespace platform {
class Timer;
}

namespace platform::ui {

class AnimatedImage {
 public:
  // None when the bundle has no such resource, it does not read, or it names no frame found.
  static std::shared_ptr<AnimatedImage> named(const std::string& name);

  AnimatedImage(std::string name, std::vector<Image> frames, double frameDuration, int loopCount);

  const std::string& name() const { return name_; }
  const std::vector<Image>& frames() const { return frames_; }
  double frameDuration() const { return frameDuration_; }
  int loopCount() const { return loopCount_; }
  // The first frame.
  const Image& posterImage() const { return frames_.front(); }

 private:
  std::string name_;
  std::vector<Image> frames_;
  double frameDuration_;
  int loopCount_;
};

class AnimatedImageView : public ImageView {
 public:
  AnimatedImageView();
  ~AnimatedImageView() override;

  const std::shared_ptr<AnimatedImage>& animatedImage() const { return animatedImage_; }
  // Shows the first frame and starts animating; none clears the picture and stops.
  void setAnimatedImage(std::shared_ptr<AnimatedImage> image);
  bool isAnimating() const { return animating_; }
  void startAnimating();
  void stopAnimating();

  // How much of the animation the view keeps decoded, 0 to 1 (clamped).
  double frameCacheLevel() const { return frameCacheLevel_; }
  void setFrameCacheLevel(double level);
  // Runs of the animation before it stops; 0 without end.
  int runLoopCount = 0;
  // The frame shown, counted from 0.
  size_t currentFrameIndex() const { return frameIndex_; }

  void setHidden(bool hidden) override;
  void didMoveToWindow() override;

 private:
  // Runs the frame clock while the view animates where it can be seen, and stops it otherwise.
  void updateClock();
  void showNextFrame();

  std::shared_ptr<AnimatedImage> animatedImage_;
  bool animating_ = false;
  double frameCacheLevel_ = 1.0;
  size_t frameIndex_ = 0;
  int runsDone_ = 0;
  std::shared_ptr<Timer> clock_;
};

}  // namespace platform::ui
