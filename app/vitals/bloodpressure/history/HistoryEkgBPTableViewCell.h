// HistoryEkgBPTableViewCell: the ECG history list's row for a blood-pressure reading without an ECG
// recording: the reading's date and time, systolic and diastolic in its category's colour, the
// category text, the fixed "no ECG reading" text and the device-model icon (the owner shows it only
// when the readings come from several devices). The layout is the nib "HistoryEkgBPTableViewCell";
// a nib without one of its views is a programming error. Its accessibility order is the fifteen
// views of updateAccessibilityElements(); the cell and its other subviews are not elements.
// Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/SwipeTableViewCell.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace vantaline {

class HistoryEkgBPTableViewCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryEkgBPTableViewCell";
  static constexpr double borderWidthOfCell = 1;
  static constexpr double cornerRadiusOfCell = 4;
  static constexpr const char* borderHexaColor = "#B2BECB";

  HistoryEkgBPTableViewCell();
  // A cell of the nib.
  static std::shared_ptr<HistoryEkgBPTableViewCell> create();

  std::shared_ptr<platform::ui::View> parentsOfRootContainer;
  std::shared_ptr<platform::ui::View> rootContainer;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Label> headingLabel;
  std::shared_ptr<platform::ui::Label> diastolicValueLabel;
  std::shared_ptr<platform::ui::Label> systolicValueLabel;
  std::shared_ptr<platform::ui::Label> lblNoEKGReading;
  std::shared_ptr<platform::ui::View> borderView;
  std::shared_ptr<platform::ui::Label> bloodPressureCategoryLabel;
  std::shared_ptr<platform::ui::View> systolicBack;
  std::shared_ptr<platform::ui::View> diastolicBack;
  std::shared_ptr<platform::ui::Label> bloodPressureLabel;
  std::shared_ptr<platform::ui::Label> systolicTitleLabel;
  std::shared_ptr<platform::ui::Label> systolicUnitLabel;
  std::shared_ptr<platform::ui::Label> diastolicTitleLabel;
  std::shared_ptr<platform::ui::Label> diastolicUnitLabel;
  std::shared_ptr<platform::ui::Button> modelIconButton;
  std::function<void(const BloodPressure&)> deviceModelPressIcon;
  std::shared_ptr<HistoryEKGAndBPCellViewModel> viewModel;
  // The accessibility elements of parentsOfRootContainer, in reading order.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  void awakeFromNib() override;
  void layoutSubviews() override;
  void configure(const std::shared_ptr<HistoryEKGAndBPCellViewModel>& model);
  // Records "HISTORY_BP_DEVICE_ICON_TAP_ACTION" on "HISTORY_BP_EKG_SCREEN", then hands the reading
  // to deviceModelPressIcon unless the icon is hidden or there is no reading or callback.
  void didPressDeviceModelIcon();
  void updateAccessibilityElements();
};

// Marks the view and, depth first, all its subviews as no accessibility elements.
void disableAccessibilityRecursively(platform::ui::View* view);

void registerBloodPressureHistoryClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
