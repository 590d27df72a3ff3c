// HistoryWeightExtendedTableCell: the row of one reading in the extended weight history's list:
// weight with BMI, category and resting metabolism, or muscle and fat with visceral fat, body
// fat and skeletal muscle; date and time, the health-app marker, the device icon, the
// sync-failed strip (shown while the reading waits for an upload the last weight sync did not
// take) and the note with its view, hide, add and edit buttons. Taps reach the screen through
// the closures it sets. The screen sets every field again for each row. Built in code; main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/SwipeTableViewCell.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

enum class HistoryWeightExtendedTableCellType { weight, muscleAndFat };

// True when the reading needs no sync-failed mark: cloud use off, the reading uploaded since its
// last change, a weight sync since its last change, or a full-offline user.
bool isWeightReadingSynced(const Weight& reading);

class HistoryWeightExtendedTableCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryWeightExtendedTableCell";
  static constexpr double syncShownHeight = 32;
  static constexpr double syncShownBottom = 16;
  static constexpr double syncHiddenHeight = 1;

  // How far down a row's own content reaches: the values (with the BMI category under its value
  // when shown), the health marker and device icon when shown, and the note's text and buttons
  // when the reading has a note. The sync-failed strip follows right under it, so it reads as
  // part of its own reading, and the row ends a little further down.
  static double contentBottom(bool categoryShown, bool iconsShown, bool hasNote, bool noteOpen);
  static double rowHeight(bool categoryShown,
                          bool iconsShown,
                          bool hasNote,
                          bool noteOpen,
                          bool synced);

  HistoryWeightExtendedTableCell();

  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Label> weightLabel;
  std::shared_ptr<platform::ui::Label> bmiLabel;
  std::shared_ptr<platform::ui::Label> WeightCategoryLabel;
  std::shared_ptr<platform::ui::View> bmiView;
  std::shared_ptr<platform::ui::Label> restingMetabolismLabel;
  std::shared_ptr<platform::ui::View> restingMetabolismView;
  std::shared_ptr<platform::ui::View> visceralView;
  std::shared_ptr<platform::ui::Label> visceralLabel;
  std::shared_ptr<platform::ui::View> bodyFatView;
  std::shared_ptr<platform::ui::Label> bodyFatLabel;
  std::shared_ptr<platform::ui::View> skeletalView;
  std::shared_ptr<platform::ui::Label> skeletalLabel;
  double dateLeadingConstraintForWeight = 16;
  std::shared_ptr<platform::ui::Button> modelIconButton;
  std::shared_ptr<platform::ui::View> deviceModelIconView;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  std::shared_ptr<platform::ui::Label> noteLabel;
  std::shared_ptr<platform::ui::Button> viewNoteButton;
  std::shared_ptr<platform::ui::Button> editNoteButton;
  std::shared_ptr<platform::ui::ImageView> syncErrorImage;
  std::shared_ptr<platform::ui::Label> syncLabel;
  std::shared_ptr<platform::ui::View> syncView;
  double syncViewHeightConstraint = syncHiddenHeight;
  double imageViewBottomConstraint = syncHiddenHeight;

  std::optional<HistroyWeightCellViewModel> viewModel;
  HistoryWeightExtendedTableCellType viewType = HistoryWeightExtendedTableCellType::weight;
  std::function<void(const Weight&)> deviceModelPressIcon;
  std::function<void(const Weight&)> didPressNotesIcon;
  std::function<void(int)> collapseNotesClickActionBlock;
  std::function<void()> syncButtonPressed;
  std::optional<Weight> weightReading;
  // The row's long press, added once per cell.
  bool hasLongPress = false;

  void updateSyncView(bool isSynced);
  void configureSyncAndNotes();
  void configureCell();
  platform::graphics::AttributedString cellWeightText() const;
  void configureNotes(const platform::ui::IndexPath& path,
                      const std::optional<platform::ui::IndexPath>& expandedCellIndexPath,
                      const std::vector<platform::ui::IndexPath>& expandedNotesCellIndexPaths);

  void syncButtonPressedAction();
  void didPressDeviceModelIcon();
  void viewNoteButtonAction();
  void editNoteButtonAction();
  void toggleNotes();

  void layoutSubviews() override;

 private:
  int noteRow_ = 0;
};

}  // namespace vantaline
