// CustomTimeSelectionView: a time wheel with Set and Cancel buttons, shown as an overlay message.
// Both buttons close the overlay first. Set then tells `delegate` the wheel's time when the wheel
// was moved since the picker opened, else tells `delegateToHideSelectionView` that it closed
// without a move (its owner may take the time it preset); Cancel tells the same delegate it was
// cancelled. Delegates are held weakly; an absent one is skipped. The wheel follows the user's
// 12- or 24-hour choice (a paired watch's), else the phone's locale, and keeps its left-to-right
// order when the app is laid out right to left. Made with create(). Main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomTimeSelectionViewDelegate {
 public:
  virtual ~CustomTimeSelectionViewDelegate() = default;
  virtual void timeSelected(platform::Date time) = 0;
};

class CustomHideTimeSelectionViewDelegate {
 public:
  virtual ~CustomHideTimeSelectionViewDelegate() = default;
  // Set without a move of the wheel (isTimeSelected false).
  virtual void hideTimeSelection(bool isTimeSelected) = 0;
  virtual void cancelTimeSelection() = 0;
};

class CustomTimeSelectionView : public platform::ui::MessageView {
 public:
  static constexpr const char* kScreen = "MEDICATION_REMINDER_POPUP_SCREEN";
  static std::shared_ptr<CustomTimeSelectionView> create();
  CustomTimeSelectionView();

  std::shared_ptr<platform::ui::DatePicker> timePicker;
  std::shared_ptr<platform::ui::Button> setButton;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::weak_ptr<CustomTimeSelectionViewDelegate> delegate;
  std::weak_ptr<CustomHideTimeSelectionViewDelegate> delegateToHideSelectionView;
  // Which time the picker edits, for its owner.
  int tag = 0;
  // Kept for owners; neither reaches the wheel.
  std::optional<platform::Date> minimumDate;
  std::optional<bool> isTimeDifference;
  // The wheel, Cancel and Set, in this order.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  // Moves the wheel to the time a question starts from; the wheel counts as not moved.
  void setTime(platform::Date time);
  // The time on the wheel.
  platform::Date time() const;
  // The latest time the wheel offers; absent lets it turn freely.
  const std::optional<platform::Date>& maximumDate() const;
  void setMaximumDate(std::optional<platform::Date> date);
  // Whether the wheel was moved since the question started.
  bool isTimeSelected() const { return moved_; }

  void setAction();
  void cancelAction();
  void layoutSubviews() override;

 private:
  void wire();
  // Closes the overlay the way it was shown: as the current overlay message, or on the message
  // overlay.
  void dismissShown();
  bool moved_ = false;
};

}  // namespace vantaline
