// CustomDeviceSelectionView: the pop-up in which the user picks which of the paired devices to
// read (the dashboard shows it for a manual transfer while several devices are paired): one row
// per device with its catalogue picture and its display name (an empty row when no catalogue model
// is found), the picture leading: at the right under right-to-left. A choice is recorded; with a
// delegate the pop-up hides and the delegate gets whether a transfer is running and the device;
// without one the pop-up stays. Close hides it and tells nobody. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class DefaultLabel;

class CustomDeviceOptionsViewDelegate {
 public:
  virtual ~CustomDeviceOptionsViewDelegate() = default;
  virtual void deviceSelected(bool isSyncing, const ConnectedDevice& device) = 0;
};

class CustomDeviceOptionTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifierName = "CustomDeviceOptionTableViewCell";

  CustomDeviceOptionTableViewCell();

  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<DefaultLabel> deviceTitleLabel;

  void layoutSubviews() override;
};

class CustomDeviceSelectionView : public platform::ui::MessageView,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate {
 public:
  // Made with its table and close button; use create() so the table can reach the view.
  static std::shared_ptr<CustomDeviceSelectionView> create();

  std::shared_ptr<platform::ui::Label> titleTextLabel;
  std::shared_ptr<platform::ui::TableView> deviceOptionsTableView;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<CustomDeviceOptionsViewDelegate> delegate;
  platform::ui::MessageConfig popupConfig;
  std::optional<std::vector<ConnectedDevice>> devices;

  void layoutSubviews() override;
  void closeButtonAction();

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override {
    return kRowHeight;
  }
  // The card's height for its rows: the title above the list, then every row, whole, as far as
  // the screen holds them inside its margins; a longer list scrolls with whole rows in view.
  platform::ui::Size sizeThatFits(platform::ui::Size size) const override;
  // How many rows the card shows whole (at least one).
  int wholeRowsShown() const;

  static constexpr double kRowHeight = 72;
  static constexpr double kTableTop = 92;
  static constexpr double kTableBottom = 8;
  // Kept clear above and below the card on the screen.
  static constexpr double kScreenMargin = 20;

 private:
  void setUp();
};

}  // namespace vantaline
