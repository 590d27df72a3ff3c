// FrequencyView: the pop-up in which the user picks how many times a day a medicine is taken, a
// one-column picker of 1 to 10 with Cancel and Set, shown as an overlay message. Only Set tells
// the delegate the count; Cancel and a tap beside the panel close it without a word. Each action
// is recorded first, the overlay closed second, the delegate told last. Made with create().
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class FrequencyViewDelegate {
 public:
  virtual ~FrequencyViewDelegate() = default;
  virtual void didSetFrequency(int count) = 0;
};

class FrequencyView : public platform::ui::MessageView,
                      public platform::ui::PickerViewDataSource,
                      public platform::ui::PickerViewDelegate {
 public:
  static constexpr const char* kScreen = "MEDICATION_FREQUENCY_POPUP_SCREEN";
  static std::shared_ptr<FrequencyView> create();
  FrequencyView();

  std::shared_ptr<platform::ui::PickerView> FrequencyPicker;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<platform::ui::Button> setButton;
  std::shared_ptr<platform::ui::View> pickerHolderView;
  // The screen above the panel; a tap there is backgroundAction.
  std::shared_ptr<platform::ui::View> backgroundArea;
  std::weak_ptr<FrequencyViewDelegate> delegate;
  int frequencyValue = 1;
  // The order in which assistive technologies read the pop-up.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  // Shows the pop-up over the screen with the count preselected, told to the delegate.
  static std::shared_ptr<FrequencyView> show(int count, std::weak_ptr<FrequencyViewDelegate> to);

  void setButtonAction();
  void cancelButtonAction();
  void backgroundAction();
  // A tap on the dimmed screen around the pop-up closes it as the background action.
  bool wantsDimmedBackgroundTaps() const override { return true; }
  void dimmedBackgroundTapped() override { backgroundAction(); }

  int numberOfComponents(platform::ui::PickerView&) override { return 1; }
  int numberOfRowsInComponent(platform::ui::PickerView&, int) override { return 10; }
  std::string titleForRow(platform::ui::PickerView&, int row, int) override;
  void didSelectRow(platform::ui::PickerView&, int row, int) override;
  void layoutSubviews() override;

 private:
  void wire();
};

}  // namespace vantaline
