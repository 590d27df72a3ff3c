// CapwellShippingAddressController: the form for the address a smart cap is shipped to: full
// name, two address lines, city, state (from the state table's picker) and zip. It limits the
// lengths of address line 1 (100), zip (10) and city (30) in user-perceived characters, keeps the
// typed texts in its ShippingAddressViewModel (an emptied field keeps its value), shows every
// field's error at once on done, and then checks the network. No order request exists, so a
// submission ends at once as not placed: the indicator stops, "def_something_went_wrong" is shown
// and the form keeps its contents. Made from the storyboard "Medication"; views built in code.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "medication/capwell/ShippingAddressViewModel.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"
#include "ui/CustomDropDownPickerView.h"

namespace platform::ui {
class Button;
}

namespace vantaline {

class DefaultTextField;
class ErrorView;

class CapwellShippingAddressController : public BaseViewController,
                                         public platform::ui::TextFieldDelegate,
                                         public CustomDropDownPickerViewDelegate {
 public:
  enum FieldTag { kFullName = 1, kAddressLine1, kCity, kAddressLine2, kZip, kState };
  static constexpr size_t kAddressLine1Limit = 100;
  static constexpr size_t kZipLimit = 10;
  static constexpr size_t kCityLimit = 30;

  std::shared_ptr<DefaultTextField> fullnameTextfield;
  std::shared_ptr<DefaultTextField> addressLineOneTextfield;
  std::shared_ptr<DefaultTextField> cityTextfield;
  std::shared_ptr<DefaultTextField> addressLineTwoTextfield;
  std::shared_ptr<DefaultTextField> zipTextfield;
  std::shared_ptr<platform::ui::TextField> stateTextfield;
  std::shared_ptr<platform::ui::ImageView> stateArrow;
  std::shared_ptr<ErrorView> fullnameErrorView;
  std::shared_ptr<ErrorView> addressLineOneErrorView;
  std::shared_ptr<ErrorView> cityErrorView;
  std::shared_ptr<ErrorView> zipErrorView;
  std::shared_ptr<ErrorView> stateErrorView;
  // Over the state field: opens the picker.
  std::shared_ptr<platform::ui::Button> statePickerButton;
  std::shared_ptr<platform::ui::Button> doneButton;

  const std::shared_ptr<ShippingAddressViewModel> viewModel =
      std::make_shared<ShippingAddressViewModel>();
  int stateIndex = 0;
  std::weak_ptr<platform::ui::TextField> activeField;
  static constexpr double customSelectionViewHeight = 280;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void doneButtonAction();
  void showStatePickerAction();
  void closeKeyboard();
  // Whether every validated field is valid; shows or hides each one's error.
  bool validateForm();

  bool textFieldShouldBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidBeginEditing(platform::ui::TextField& field) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;

  void changedPickerValueWithValue(const std::string& value) override;
  void changedPickerCodeValueWithCode(const std::string& code) override;
  void changedPickerIndexWithIndex(int index) override;

 private:
  bool validate(platform::ui::TextField& field, ErrorView& error, const std::string& emptyKey);
  bool validateName();
  void submitOrder();
};

}  // namespace vantaline
