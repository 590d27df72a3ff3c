// CustomMonthSelectionPickerView: a pop-up with a month wheel and a year wheel (the current year
// and the 20 before it) for choosing one month; a month after the current one cannot be chosen
// (the wheels turn back). The delegate (held strongly) gets the choice as "<month>, <year>" on
// valueChanged() (each accepted turn of a wheel) and, once, when the overlay lets the panel go
// (didEndPresentation): the close, then the choice, so every panel with a delegate ends with a
// choice. A tap on the dimmed background around the panel is its backgroundAction(). Made with
// create(). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"

namespace vantaline {

class CustomMonthSelectionPickerViewDelegate {
 public:
  virtual ~CustomMonthSelectionPickerViewDelegate() = default;
  virtual void didCloseMonthSelection() = 0;
  virtual void didSelectMonth(const std::string& choice) = 0;
};

class CustomMonthSelectionPickerView : public platform::ui::MessageView,
                                       public platform::ui::PickerViewDataSource,
                                       public platform::ui::PickerViewDelegate {
 public:
  static std::shared_ptr<CustomMonthSelectionPickerView> create();
  CustomMonthSelectionPickerView();

  std::shared_ptr<platform::ui::PickerView> customSelectionPicker;
  std::shared_ptr<CustomMonthSelectionPickerViewDelegate> delegate;
  std::vector<std::string> months;
  std::optional<std::string> formattedDate;
  int numberOfComponents_ = 2;
  std::optional<std::string> selectedMonth;
  std::optional<std::string> selectedYear;

  void setSelectedMonthValue(std::optional<std::string> value);
  void setSelectedYearValue(std::optional<std::string> value);
  // The current year and the 20 before it, or one empty text when formattedDate is no number.
  std::vector<std::string> years() const;
  // "<month>, <year>" after the default choice.
  std::string choice();

  void valueChanged();
  void backgroundAction();
  void didEndPresentation() override;
  bool wantsDimmedBackgroundTaps() const override { return true; }
  void dimmedBackgroundTapped() override;

  int numberOfComponents(platform::ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(platform::ui::PickerView&, int component) override;
  std::string titleForRow(platform::ui::PickerView&, int row, int component) override;
  void didSelectRow(platform::ui::PickerView&, int row, int component) override;
  void layoutSubviews() override;

 private:
  void applyDefaultChoice();
  void turnWheel(int component, bool animated);
  bool released_ = false;
};

}  // namespace vantaline
