// CustomTimeSelectionView: a time wheel with Set and Cancel buttons, shown as an overlay message.
// Set reports the wheel's time to the delegate only when the wheel was moved since the picker
// opened; Cancel, and Set without a move, close the overlay. The delegate is held weakly. The
// wheel follows the user's 12- or 24-hour choice. Made with create(). Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomTimeSelectionViewDelegate {
 public:
  virtual ~CustomTimeSelectionViewDelegate() = default;
  virtual void timePicked(platform::Date time) = 0;
};

class CustomTimeSelectionView : public platform::ui::MessageView {
 public:
  static std::shared_ptr<CustomTimeSelectionView> create();
  CustomTimeSelectionView();

  std::shared_ptr<platform::ui::DatePicker> timePicker;
  std::shared_ptr<platform::ui::Button> setButton;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::weak_ptr<CustomTimeSelectionViewDelegate> delegate;
  // Which time the picker edits, for its owner.
  int tag = 0;

  // The wheel's starting time.
  void setTime(platform::Date time);
  platform::Date time() const;
  bool wheelMoved() const { return moved_; }

  void setAction();
  void cancelAction();
  void layoutSubviews() override;

 private:
  void wire();
  bool moved_ = false;
};

}  // namespace vantaline
