/*
 * Loads frame animations described in the bundle's JSON and plays them with a repeating timer.
 * Changes to the image, the animating flag, visibility or window all end in updateClock(), which
 * alone decides whether a timer should exist. Each tick calls showNextFrame(), which advances the
 * frame, starts another run or stops. The frame index and run count outlive the timer, so a pause
 * does not lose the position.
 */
#include "platform/ui/AnimatedImageView.h"

#include <algorithm>

#include "platform/dispatch/Timer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ImageAsset.h"

namespace platform::ui {

std::shared_ptr<AnimatedImage> AnimatedImage::named(const std::string& name) {
  auto path = Bundle::main().pathForResource(name, "json");
  if (!path)
    return nullptr;
  auto text = files::readText(*path);
  if (!text)
    return nullptr;
  auto parsed = Json::parse(*text);
  const Dictionary* description = parsed ? parsed->asDictionary() : nullptr;
  if (!description)
    return nullptr;
  std::vector<Image> frames;
  if (const Array* names = description->get("frames").asArray()) {
    for (const Value& frameName : *names) {
      if (!frameName.isString())
        continue;
      // A name with no image is skipped, so the animation plays with the frames that were found;
      // it fails only when none is left.
      if (auto image = imageNamed(*frameName.asString()))
        frames.push_back(*image);
    }
  }
  if (frames.empty())
    return nullptr;
  const Value duration = description->get("frameDuration");
  const Value loops = description->get("loopCount");
  return std::make_shared<AnimatedImage>(
      name, std::move(frames), duration.isNumber() ? duration.doubleValue() : 0.1,
      loops.isNumber() ? static_cast<int>(std::clamp<int64_t>(loops.integerValue(), 0, 1000000))
                       : 0);
}

AnimatedImage::AnimatedImage(std::string name,
                             std::vector<Image> frames,
                             double frameDuration,
                             int loopCount)
    : name_(std::move(name)),
      frames_(std::move(frames)),
      frameDuration_(frameDuration),
      loopCount_(loopCount) {}

AnimatedImageView::AnimatedImageView() = default;

AnimatedImageView::~AnimatedImageView() {
  if (clock_)
    clock_->invalidate();
}

void AnimatedImageView::setAnimatedImage(std::shared_ptr<AnimatedImage> image) {
  animatedImage_ = std::move(image);
  frameIndex_ = 0;
  runsDone_ = 0;
  // A new image starts its clock afresh, at its own frame duration.
  if (clock_)
    clock_->invalidate();
  // updateClock() keeps a timer it finds, so leaving the old one here would play the new image at
  // the old interval.
  clock_.reset();
  if (!animatedImage_ || animatedImage_->frames().empty()) {
    setImage(std::nullopt);
    animating_ = false;
  } else {
    setImage(animatedImage_->posterImage());
    animating_ = true;
  }
  updateClock();
}

void AnimatedImageView::startAnimating() {
  animating_ = animatedImage_ != nullptr;
  updateClock();
}

void AnimatedImageView::stopAnimating() {
  animating_ = false;
  updateClock();
}

void AnimatedImageView::setHidden(bool hidden) {
  ImageView::setHidden(hidden);
  updateClock();
}

void AnimatedImageView::didMoveToWindow() {
  ImageView::didMoveToWindow();
  updateClock();
}

void AnimatedImageView::updateClock() {
  // A single frame needs no timer, though isAnimating() still answers true for it.
  const bool run = animating_ && animatedImage_ && animatedImage_->frames().size() > 1 &&
                   !isHidden() && window() != nullptr;
  if (!run) {
    if (clock_)
      clock_->invalidate();
    clock_.reset();
    return;
  }
  // A running timer is left alone, so a repeated call does not restart the current frame's time.
  if (clock_)
    return;
  // The view invalidates the timer when it goes, so the block never runs for a view that is gone.
  clock_ = Timer::scheduledTimer(std::max(animatedImage_->frameDuration(), 0.01), true,
                                 [this](Timer&) { showNextFrame(); });
}

void AnimatedImageView::showNextFrame() {
  const auto& frames = animatedImage_->frames();
  if (frameIndex_ + 1 < frames.size()) {
    setImage(frames[++frameIndex_]);
    return;
  }
  // Reached on the tick after the last frame. With three frames and two runs, tick 3 ends the
  // first run and shows frame 0 again; tick 6 ends the second and leaves frame 2 showing.
  const int runs = runLoopCount > 0 ? runLoopCount : animatedImage_->loopCount();
  ++runsDone_;
  if (runs > 0 && runsDone_ >= runs) {
    animating_ = false;
    updateClock();
    return;
  }
  frameIndex_ = 0;
  setImage(frames.front());
}

void AnimatedImageView::setFrameCacheLevel(double level) {
  frameCacheLevel_ = std::clamp(level, 0.0, 1.0);
}

}  // namespace platform::ui
