// ProgressHud: the progress overlay laid over a view. It covers its host and shows a bezel in the
// middle holding a spinner (or a custom view), a label and a details label. Colours of the
// content, the bezel and the background are settable; touches either stop at the overlay or pass
// through to what lies beneath. hide() removes it from its host when removeFromSuperViewOnHide is
// set (else it only hides). hudForView() finds the overlay on a host. Subclasses may turn the
// default motion effects off.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

namespace platform::ui {

enum class ProgressHudMode { indeterminate = 0, customView = 4, text = 5 };

class ProgressHud : public View {
 public:
  ProgressHud();

  // Makes an overlay of the class T over the host's bounds and shows it.
  template <class T = ProgressHud>
  static std::shared_ptr<T> showHUDAddedTo(const std::shared_ptr<View>& host) {
    auto hud = std::make_shared<T>();
    hud->attach(host);
    return hud;
  }
  // The last overlay on the host, or nullptr.
  static std::shared_ptr<ProgressHud> hudForView(const std::shared_ptr<View>& host);
  // Hides the host's last overlay; false when it has none.
  static bool hideHUDForView(const std::shared_ptr<View>& host);

  ProgressHudMode mode() const { return mode_; }
  void setMode(ProgressHudMode mode);
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> view);
  const std::shared_ptr<Label>& label() const { return label_; }
  const std::shared_ptr<Label>& detailsLabel() const { return detailsLabel_; }
  const std::shared_ptr<View>& bezelView() const { return bezel_; }
  const std::shared_ptr<ActivityIndicatorView>& indicator() const { return indicator_; }
  // The colour of the spinner and the texts.
  std::optional<Color> contentColor;
  bool removeFromSuperViewOnHide = false;
  // Lets touches reach the views beneath the overlay.
  bool passesTouchesThrough = false;
  virtual bool areDefaultMotionEffectsEnabled() const { return true; }

  void attach(const std::shared_ptr<View>& host);
  void showAnimated(bool animated);
  void hideAnimated(bool animated);
  bool isShown() const { return shown_; }

  std::shared_ptr<View> hitTest(Point point) override;
  void layoutSubviews() override;

 private:
  ProgressHudMode mode_ = ProgressHudMode::indeterminate;
  std::shared_ptr<View> customView_;
  std::shared_ptr<View> bezel_;
  std::shared_ptr<ActivityIndicatorView> indicator_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<Label> detailsLabel_;
  bool shown_ = false;
};

}  // namespace platform::ui
