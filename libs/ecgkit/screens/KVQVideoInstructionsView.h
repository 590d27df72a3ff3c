// KVQVideoInstructionsView: the recording instructions as a text above a looping instruction
// video of a local file. The video plays from creation and starts again from its beginning each
// time it ends, for as long as the view exists; the view stops listening for the video's end when
// it goes. KVQVideoUtils makes the video's layer: aspect-fit on a background colour, not started.
#pragma once

#include <memory>
#include <string>

#include "../ui/PRJMapping.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/PlayerLayer.h"
#include "platform/ui/Label.h"

namespace ritmova {

class KVQVideoUtils {
 public:
  // playerLayerForURL:andBackgroundColor:
  static std::shared_ptr<platform::media::PlayerLayer> playerLayerForURL(
      const std::string& url,
      const platform::graphics::Color& backgroundColor);
};

class KVQVideoInstructionsView : public PRJProjectableView {
 public:
  // initWithText:localVideoUrl:
  static std::shared_ptr<KVQVideoInstructionsView> create(const std::string& text,
                                                          const std::string& localVideoUrl);
  ~KVQVideoInstructionsView() override;

  void videoFinished(const platform::Notification& notification);
  void layoutSubviews() override;
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::shared_ptr<platform::ui::Label> textLabel;
  std::shared_ptr<platform::ui::View> playerView;
  std::shared_ptr<platform::media::PlayerLayer> playerLayer;

 private:
  KVQVideoInstructionsView() = default;
  platform::NotificationCenter::Token endObserver_;
};

}  // namespace ritmova
