// PickerView: wheels (components) of rows given by a data source, titled by a delegate. A
// person's pick (the harness) selects the row and tells the delegate; selectRow from code does
// not. Selected rows are kept in range when the data changes. A delegate may give each row a view
// of its own instead of a title (the wheel offers the view it gave last for reuse), a styled
// title in place of the plain one, and each component a row height. The components share the
// wheel's width; a row is drawn centred in its column.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class PickerView;

class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;
  virtual int numberOfComponents(PickerView&) = 0;
  virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  virtual std::string titleForRow(PickerView&, int /*row*/, int /*component*/) { return ""; }
  virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
  // The row's styled title; nullopt: the plain title. Runs without a font take the wheel's.
  virtual std::optional<AttributedString> attributedTitleForRow(PickerView&,
                                                                int /*row*/,
                                                                int /*component*/) {
    return std::nullopt;
  }
  // The row's own view, drawn centred in its row; nullptr: the title is drawn.
  virtual std::shared_ptr<View> viewForRow(PickerView&,
                                           int /*row*/,
                                           int /*component*/,
                                           std::shared_ptr<View> /*reusing*/) {
    return nullptr;
  }
  // The height of the component's rows; nullopt: the wheel's own.
  virtual std::optional<double> rowHeightForComponent(PickerView&, int /*component*/) {
    return std::nullopt;
  }
};

class PickerView : public View {
 public:
  using View::View;
  void setDataSource(std::weak_ptr<PickerViewDataSource> d) { dataSource_ = std::move(d); }
  void setDelegate(std::weak_ptr<PickerViewDelegate> d) { delegate_ = std::move(d); }
  int numberOfComponents();
  int numberOfRowsInComponent(int component);
  // -1 when nothing can be selected in the component.
  int selectedRowInComponent(int component);
  void selectRow(int row, int component, bool animated = false);
  void reloadAllComponents();
  // A person's pick; false for a row or component out of range.
  bool userSelectRow(int row, int component);
  std::string titleForRow(int row, int component);
  // The delegate's styled title of the row; nullopt without one.
  std::optional<AttributedString> attributedTitleForRow(int row, int component);
  // The delegate's view for the row (offered the view it gave last for this component, laid
  // across the row again: the component's width and its row height), or nullptr.
  std::shared_ptr<View> viewForRow(int row, int component);
  // The width of a component's column: the components share the wheel's width equally.
  double componentWidth(int component);
  // The delegate's height for the component's rows, else 32.
  double rowHeightForComponent(int component);

  Size intrinsicContentSize() const override { return {noIntrinsicMetric, 216}; }
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  std::weak_ptr<PickerViewDataSource> dataSource_;
  std::weak_ptr<PickerViewDelegate> delegate_;
  std::vector<int> selected_;
  std::vector<std::shared_ptr<View>> rowViews_;
};

}  // namespace platform::ui
