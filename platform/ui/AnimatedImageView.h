// AnimatedImage: a picture made of frames shown one after another, as an animated GIF of the
// bundle is. Here the frames are authored: the bundle's JSON resource "<name>.json" (for
// "BluetoothAnimation.gif": "BluetoothAnimation.gif.json") lists the frames' image names
// ("frames", each found with imageNamed), the seconds each frame shows ("frameDuration", 0.1
// when absent) and how often the animation runs ("loopCount", 0: without end).
// AnimatedImageView: an image view that holds an animated image and draws its first frame (there
// is no animation clock here); it keeps whether it is animating, and the frame cache level it was
// given (0 to 1).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"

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

 private:
  std::shared_ptr<AnimatedImage> animatedImage_;
  bool animating_ = false;
  double frameCacheLevel_ = 1.0;
};

}  // namespace platform::ui
