// PPWConsentViewController: the pulse-wave data consent asked before a monitor of the "ppw"
// series is paired: the instruction, one check box whose text links to the read-before-use
// instructions, and a proceed button enabled only while the box is ticked. On proceed it records
// the consent on the consent platform when that platform is in use, and goes on only when the
// platform saved it ("def_something_went_wrong" otherwise, and the screen stays); it then pops
// itself and hands the opener's object back. Back pops it and hands the object back too.
// Made from the storyboard "Pairing"; its views are built in code. Main thread only.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UiTypes.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Label;
}

namespace vantaline {

class CustomCheckBox;
class DayGreenNightBlueButton;
class LocalizedLabel;

// What an opener hands the consent screen and gets back: the tapped row and the opener's item.
struct PPWConsentScreenCallbackObject {
  std::optional<int> index;
  std::any other;
};

// The tap on the consent text: the link (this screen gives none), the label and the text as
// received, brackets included.
struct PPWConsentGestureObject {
  struct Link {
    std::string linkText;
    std::string linkUrl;
    platform::ui::TextRange linkRange;
  };
  std::optional<Link> attributedLink;
  std::weak_ptr<platform::ui::Label> consentTitleLebel;
  std::string consentTitle;
};

class PPWConsentViewControllerDelegate {
 public:
  virtual ~PPWConsentViewControllerDelegate() = default;
  virtual void didProceed(const std::any& object) = 0;
  virtual void didGoBack(const std::any& object) = 0;
};

class PPWConsentViewController : public BaseViewController {
 public:
  std::shared_ptr<platform::ui::Label> headerLabel;
  std::shared_ptr<platform::ui::Label> hintLabel;
  std::shared_ptr<CustomCheckBox> consentCheckBox;
  std::shared_ptr<LocalizedLabel> consentTitleLebel;
  std::shared_ptr<DayGreenNightBlueButton> proceedButton;
  std::weak_ptr<PPWConsentViewControllerDelegate> delegate;
  std::any object;
  // The gesture object of the consent text's tap, once the text arrived.
  std::optional<PPWConsentGestureObject> gestureObject;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void backAction() override;
  void proceedButtonEvent();
  // A tap at that point of the consent label (in its own coordinates).
  void tapLabelForUnderLine(platform::ui::Point point);
  // The consent text arrived (none: no text).
  void consentTextReceived(const std::optional<std::string>& text);

 private:
  void checkBoxChanged(bool checked);
  void finishProceed();
  void openReadBeforeUse();
  // The character range of the link in the shown text.
  std::optional<platform::ui::TextRange> linkRange() const;
};

}  // namespace vantaline
