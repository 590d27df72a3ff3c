// AutosleepTimeView: the hour picker of the automatic sleep settings, a pop-up 300 points high:
// one wheel of the hours 0 to 23, or in 12-hour mode the hours 1 to 12 beside a wheel of
// "def_am" and "def_pm". A pick tells the delegate (the screen that opened it); a tap on the
// dimmed background closes it. Built in code as its nib would make it: a heading naming the time
// the wheel sets (the opener writes it), and under it the wheel, its columns side by side in the
// middle of the card so that they read as one time ("9 PM"). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"

namespace vantaline {

class AutosleepViewDelegate {
 public:
  virtual ~AutosleepViewDelegate() = default;
  virtual void didSelectHour(const std::string& hour) = 0;
  virtual void didSelectMeridian(const std::string& meridian, bool isAM) = 0;
};

class AutosleepTimeView : public platform::ui::MessageView,
                          public platform::ui::PickerViewDataSource,
                          public platform::ui::PickerViewDelegate {
 public:
  static std::shared_ptr<AutosleepTimeView> create(bool twelveHourMode);
  explicit AutosleepTimeView(bool twelveHourMode);

  // The width of each column of the wheel.
  static constexpr double columnWidth = 80;

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::PickerView> timePicker;
  std::shared_ptr<AutosleepViewDelegate> delegate;
  std::vector<int64_t> contents;
  std::vector<std::string> meridianArray;
  int64_t selectedTime = 0;
  std::string selectedMeridian;

  std::string hourTitle(int row, int component) const;
  void rowSelected(int row, int component);
  void backgroundAction();

  int numberOfComponents(platform::ui::PickerView&) override;
  int numberOfRowsInComponent(platform::ui::PickerView&, int component) override;
  std::string titleForRow(platform::ui::PickerView&, int row, int component) override {
    return hourTitle(row, component);
  }
  void didSelectRow(platform::ui::PickerView&, int row, int component) override {
    rowSelected(row, component);
  }
  void didEndPresentation() override { delegate.reset(); }
  void layoutSubviews() override;

 private:
  bool twelveHourMode_;
};

}  // namespace vantaline
