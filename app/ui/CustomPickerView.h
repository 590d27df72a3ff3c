// CustomPickerView: a pop-up wheel over a list of rows, each a dictionary whose "LABEL" entry is
// the text key it shows translated. A pick tells the delegate (held weakly) the row and the
// component; owners tell several pickers apart by the view's tag. The pop-up is a sheet (see
// pickerpopup::sheetFrame): a tap on the background above its panel hides it. Made with create().
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"

namespace vantaline {

class CustomPickerView;

class CustomPickerViewDelegate {
 public:
  virtual ~CustomPickerViewDelegate() = default;
  virtual void customPickerView(CustomPickerView& view, int didSelectRow, int inComponent) = 0;
};

class CustomPickerView : public platform::ui::MessageView,
                         public platform::ui::PickerViewDataSource,
                         public platform::ui::PickerViewDelegate {
 public:
  // Builds the view and wires the wheel to it: use instead of make_shared.
  static std::shared_ptr<CustomPickerView> create();
  CustomPickerView();

  std::shared_ptr<platform::ui::View> pickerHolderView;
  std::shared_ptr<platform::ui::PickerView> pickerView;
  // The screen above the panel.
  std::shared_ptr<platform::ui::View> backgroundArea;
  std::weak_ptr<CustomPickerViewDelegate> delegate;
  std::vector<platform::Value> items;
  // The wheel alone, after layout.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  // Actions.
  void valueChanged();
  void backgroundAction();

  int numberOfComponents(platform::ui::PickerView&) override;
  int numberOfRowsInComponent(platform::ui::PickerView&, int component) override;
  std::string titleForRow(platform::ui::PickerView&, int row, int component) override;
  // A row out of range is ignored.
  void didSelectRow(platform::ui::PickerView&, int row, int component) override;

  void layoutSubviews() override;
};

}  // namespace vantaline
