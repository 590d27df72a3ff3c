// ActivityIndicatorOverlay: the loading overlay screens lay over a view (or the whole window):
// a view that covers its host, takes every touch and shows a spinner of a given size in the
// middle. Showing again on the same host does not stack a second overlay. Unless told another
// colour, the spinner is white on a dark overlay and grey on a light one, so it always shows.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/ActivityIndicatorView.h"

namespace platform::ui {

class ActivityIndicatorOverlay : public View {
 public:
  // Lays an overlay over `host` (its whole bounds) with a spinner of `size`; answers it.
  static std::shared_ptr<ActivityIndicatorOverlay> show(const std::shared_ptr<View>& host,
                                                        Size size = {50, 24});
  // Removes the overlay from `host`; false when it had none.
  static bool hide(const std::shared_ptr<View>& host);
  static std::shared_ptr<ActivityIndicatorOverlay> overlayOn(const std::shared_ptr<View>& host);

  const std::shared_ptr<ActivityIndicatorView>& indicator() const { return indicator_; }
  void layoutSubviews() override;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  std::shared_ptr<ActivityIndicatorView> indicator_;
  Size size_;
  std::optional<Color> chosenColour_;  // the spinner's colour as the overlay chose it
  void chooseSpinnerColour();
};

}  // namespace platform::ui
