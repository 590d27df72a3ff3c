// The rows of the compact weight history list, one per reading: HistroyWeightTableViewCell for
// users without a body-composition scale, HistoryWeightForBodyCompositionCell for body-composition
// users on the weight view and HistoryFatMuscleCell on the muscle-and-fat view. Each copies the
// texts of its HistroyWeightCellViewModel into its labels; a row without a reading shows the
// texts of a missing reading. The reuse identifier and the nib of each cell are its class name.
// Main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/SwipeTableViewCell.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

// What the three reading rows share: the weight, time and manual labels, the side margins and
// the view model.
class HistoryWeightReadingCell : public platform::ui::SwipeTableViewCell {
 public:
  HistoryWeightReadingCell();

  std::shared_ptr<platform::ui::Label> weightLabel;
  std::shared_ptr<platform::ui::Label> readingTimeLabel;
  std::shared_ptr<platform::ui::Label> readingManualLabel;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> contentViewSpaceConstraints;
  std::optional<HistroyWeightCellViewModel> viewModel;

  // Fills the labels from viewModel (which the caller sets first).
  virtual void configure() = 0;
  // Both side margins.
  void setSideMargin(double margin);

 protected:
  void fillWeight();
  void fillTimeAndManual();
};

class HistroyWeightTableViewCell : public HistoryWeightReadingCell {
 public:
  static constexpr const char* reuseIdentifier = "HistroyWeightTableViewCell";
  HistroyWeightTableViewCell();
  std::shared_ptr<platform::ui::Label> BMILabel;
  std::shared_ptr<platform::ui::Label> weightCategoryLabel;
  void configure() override;
};

class HistoryWeightForBodyCompositionCell : public HistoryWeightReadingCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryWeightForBodyCompositionCell";
  HistoryWeightForBodyCompositionCell();
  std::shared_ptr<platform::ui::Label> BMILabel;
  std::shared_ptr<platform::ui::Label> restingMetabolismLabel;
  std::shared_ptr<platform::ui::Label> weightCategoryLabel;
  void configure() override;
};

// Skips a label whose outlet is not connected.
class HistoryFatMuscleCell : public HistoryWeightReadingCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryFatMuscleCell";
  HistoryFatMuscleCell();
  std::shared_ptr<platform::ui::Label> bodyFatLabel;
  std::shared_ptr<platform::ui::Label> skeletalMuscleLabel;
  std::shared_ptr<platform::ui::Label> visceralFatLevelLabel;
  void configure() override;
};

void registerHistoryWeightCellClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
