// TermsStateHeader: the field above the terms list where a user of a country with states picks
// the state: it lists the account form's state entries ("LABEL", "KEY"), shows the chosen one or
// the prompt, opens the picker through its delegate and reports the chosen state's code.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/UserAccount.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/CustomPickerView.h"
#include "ui/ErrorView.h"

namespace vantaline {

class TermsStateHeaderDelegate {
 public:
  virtual ~TermsStateHeaderDelegate() = default;
  virtual void showStatePicker(const std::vector<platform::Dictionary>& states,
                               int selectedIndex,
                               bool isUnset) = 0;
  virtual void didSelectState(const std::optional<std::string>& code) = 0;
};

class TermsStateHeader : public platform::ui::View, public CustomPickerViewDelegate {
 public:
  // The terms screen's state picker.
  static constexpr int statePickerTag = 1001;

  static std::shared_ptr<TermsStateHeader> create();

  std::shared_ptr<ErrorView> stateErrorview;
  std::shared_ptr<platform::ui::Button> statePickerButton;
  // The arrow at the trailing end of the box: a tap opens the state list.
  std::shared_ptr<platform::ui::ImageView> stateArrow;
  std::shared_ptr<platform::ui::Label> stateLabel;
  std::shared_ptr<platform::ui::View> stateView;
  std::shared_ptr<platform::ui::TapGestureRecognizer> stateTap;
  std::weak_ptr<TermsStateHeaderDelegate> delegate;
  std::optional<int> stateIndex;
  std::vector<platform::Dictionary> stateList;

  void configure(const std::optional<UserAccount>& account);
  void showState(const std::optional<std::string>& code);
  void stateButtonEvent();
  void selectState(int position);
  void customPickerView(CustomPickerView& view, int didSelectRow, int inComponent) override;
  void layoutSubviews() override;

 private:
  void applyGreyLook();
};

}  // namespace vantaline
