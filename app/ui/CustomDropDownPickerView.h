// CustomDropDownPickerView: a pop-up wheel with a close button for choosing one entry of a list,
// in one of three list modes decided afresh on every use:
//  - state (needsExtension): rows of pickerListArrayExtension with "stateCode" and "stateName",
//    shown as "code - name"; a pick reports the name, the code and the row;
//  - code (needToSendCode alone): rows of pickerListArrayExtension with one entry, code to a text
//    key, shown translated; a pick reports the key, the code and the row;
//  - plain: the translated keys of pickerListArray; a pick keeps the text in selectedValue and
//    hides the pop-up.
// The final report (sendFinalReport) hands selectedValue and the owner's list tag pickerType to
// the delegate, unless the view is in state mode without needToSendCode; it runs on valueChanged()
// and once more when whatever showed the view lets it go (didEndPresentation). The delegate is
// held strongly, so the owner lives until that last report. Made with create(); the window that
// shows it is raised above the alert level 0.2 s after creation. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomDropDownPickerView;

// Every operation is optional: the defaults do nothing.
class CustomDropDownPickerViewDelegate {
 public:
  virtual ~CustomDropDownPickerViewDelegate() = default;
  // The final report: the value and the owner's list tag.
  virtual void pickerView(CustomDropDownPickerView&,
                          const std::string& /*didChangeValue*/,
                          int /*pickerType*/) {}
  virtual void changedPickerValueWithValue(const std::string&) {}
  virtual void changedPickerCodeValueWithCode(const std::string&) {}
  virtual void changedPickerIndexWithIndex(int) {}
};

class CustomDropDownPickerView : public platform::ui::MessageView,
                                 public platform::ui::PickerViewDataSource,
                                 public platform::ui::PickerViewDelegate {
 public:
  static constexpr double rowHeight = 40;

  // Builds the view and wires the wheel to it: use instead of make_shared.
  static std::shared_ptr<CustomDropDownPickerView> create();
  CustomDropDownPickerView();

  std::shared_ptr<platform::ui::PickerView> customSelectionPicker;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::View> pickerHolderView;
  std::shared_ptr<CustomDropDownPickerViewDelegate> delegate;
  std::vector<std::string> pickerListArray;
  std::optional<std::string> selectedValue;
  std::optional<int> pickerType;
  bool needsExtension = false;
  bool needToSendCode = false;
  std::vector<platform::Value> pickerListArrayExtension;
  std::optional<int> selectedIndex;
  // The close button and the wheel, in that order, after layout.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  // Selects row selectedIndex (row 0 without one) on a later turn of the main queue.
  void scrollToSelectedRow();
  void sendFinalReport();
  // The shown text of a row of the list in force.
  std::string rowText(int row) const;

  // Actions.
  void assignWindowLevel();
  void valueChanged();
  void backgroundAction();
  void closeButtonAction();

  // The wheel.
  int numberOfComponents(platform::ui::PickerView&) override;
  int numberOfRowsInComponent(platform::ui::PickerView&, int component) override;
  std::string titleForRow(platform::ui::PickerView&, int row, int component) override;
  std::shared_ptr<platform::ui::View> viewForRow(
      platform::ui::PickerView& picker,
      int row,
      int component,
      std::shared_ptr<platform::ui::View> reusing) override;
  std::optional<double> rowHeightForComponent(platform::ui::PickerView&, int component) override;
  // A row out of the list's range is ignored.
  void didSelectRow(platform::ui::PickerView&, int row, int component) override;

  void layoutSubviews() override;
  void didEndPresentation() override;

 private:
  enum class ListMode { state, code, plain };
  ListMode listMode() const;
  int rowCount() const;
};

}  // namespace vantaline
