// CustomSelectionAlertView: a pop-up listing entries, each with a name, a picture and a check box;
// the user ticks any number and confirms with the proceed button (enabled while a row is ticked),
// which hides the pop-up and hands the ticked entries, in row order, to the delegate (held
// strongly). Cancel and close only hide it. Centred over a "#21223A" dim at 0.7 until hidden.
// Made with create(). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TableView.h"
#include "region/CountryConfiguration.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CustomCheckBox;
class DayGreenNightBlueButton;

class SelectionAlertTableCellViewModel {
 public:
  std::optional<std::string> name;
  std::optional<std::string> imageName;
  bool isSelected = false;
  std::optional<std::string> id;
};

class CustomSelectionAlertViewModel {
 public:
  std::vector<CustomSelectionAlertSource> dataSources;
  std::vector<std::shared_ptr<SelectionAlertTableCellViewModel>> sourceViewModels;
};

class SelectionAlertTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "SelectionAlertTableViewCell";
  SelectionAlertTableViewCell();
  // The name, the picture when one is named (else the current one stays) and the box from the
  // row's selection, so a reused cell shows its own row's tick.
  void configure(const SelectionAlertTableCellViewModel& model);
  void checkBoxAction();
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::ImageView> sourceImageView;
  std::shared_ptr<platform::ui::Label> sourceNameLabel;
  std::shared_ptr<CustomCheckBox> checkBoxView;
  std::function<void()> didPressCheckBox;
};

class CustomSelectionAlertViewDelegate {
 public:
  virtual ~CustomSelectionAlertViewDelegate() = default;
  virtual void didSelectSources(const std::vector<CustomSelectionAlertSource>& sources) = 0;
};

class CustomSelectionAlertView : public platform::ui::MessageView,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate {
 public:
  static std::shared_ptr<CustomSelectionAlertView> create();
  CustomSelectionAlertView();

  void configure(const std::string& description,
                 const std::string& proceedTitle,
                 const std::string& cancelTitle);
  // Appends a row per entry (unticked); the list is not reloaded.
  void setDataSources(const std::vector<CustomSelectionAlertSource>& sources);
  void toggleSelection(SelectionAlertTableCellViewModel& row);
  void cancelButtonAction();
  void crossBtnAction();
  void proceedButtonAction();

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::Label> alertTitleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::TableView> optionsTableView;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<DayGreenNightBlueButton> proceedButton;
  std::shared_ptr<platform::ui::Button> crossButton;
  std::shared_ptr<CustomSelectionAlertViewDelegate> selectionDelegate;
  platform::ui::MessageConfig popupConfig;
  const std::shared_ptr<CustomSelectionAlertViewModel> viewModel =
      std::make_shared<CustomSelectionAlertViewModel>();

 private:
  void updateProceedState();
};

}  // namespace vantaline
