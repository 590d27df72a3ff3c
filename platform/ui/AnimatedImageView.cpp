#include "platform/ui/AnimatedImageView.h"

#include <algorithm>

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

void AnimatedImageView::setAnimatedImage(std::shared_ptr<AnimatedImage> image) {
  animatedImage_ = std::move(image);
  if (!animatedImage_ || animatedImage_->frames().empty()) {
    setImage(std::nullopt);
    animating_ = false;
    return;
  }
  setImage(animatedImage_->posterImage());
  animating_ = true;
}

void AnimatedImageView::startAnimating() {
  animating_ = animatedImage_ != nullptr;
}

void AnimatedImageView::stopAnimating() {
  animating_ = false;
}

void AnimatedImageView::setFrameCacheLevel(double level) {
  frameCacheLevel_ = std::clamp(level, 0.0, 1.0);
}

}  // namespace platform::ui
