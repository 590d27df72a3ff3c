// The rows of the daily snapshot's sections, each loaded from the nib of its name and dequeued
// under that name: SnapshotDisableCell (a one-line message, also a medicine's header), the
// morning or evening line of blood pressure and weight (BloodPressureDetailCell), today's steps
// (ActivityDetailCell), one medication intake (the medication feature's MedicationDetailCell),
// today's ECG in its compact form (the ECG feature's EKGCell) and one body-composition value
// (MuscleAndFatDetailCell). The section cell fills them. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "ecg/reading/EKGCell.h"
#include "medication/MedicationDetailCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class SnapshotDisableCell : public platform::ui::TableViewCell {
 public:
  SnapshotDisableCell();
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::View> bottomSeperatorView;
  void awakeFromNib() override;
};

class BloodPressureDetailCell : public platform::ui::TableViewCell {
 public:
  BloodPressureDetailCell();
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> readingLabel;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  std::shared_ptr<platform::ui::Button> morningEveningEditButton;
  std::shared_ptr<platform::ui::LayoutConstraint> morningEveningEditButtonTralingConstraint;

  // The row does not light up when touched.
  void awakeFromNib() override;
  // The pencil ("morningEveningEditButtonAction:"): showMorningEveningPopUp().
  void morningEveningEditButtonAction();
  // The morning and evening windows pop-up, over the whole screen, presented by the root screen
  // of the cell's window; nothing without a window or a root screen.
  void showMorningEveningPopUp();
};

class ActivityDetailCell : public platform::ui::TableViewCell {
 public:
  ActivityDetailCell();
  // The bar in the activity green over a pale track; the row does not light up when touched.
  void awakeFromNib() override;
  std::shared_ptr<platform::ui::ImageView> stepsImageView;
  std::shared_ptr<platform::ui::Label> stepsWalkedLabel;
  std::shared_ptr<platform::ui::Label> stepsAwayLabel;
  std::shared_ptr<platform::ui::ProgressView> progressView;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
};

class MuscleAndFatDetailCell : public platform::ui::TableViewCell {
 public:
  MuscleAndFatDetailCell();
  // In Arabic the row reads from the right: the name there, the figure at the left.
  void awakeFromNib() override;
  std::shared_ptr<platform::ui::Label> muscleFatTitleLabel;
  std::shared_ptr<platform::ui::Label> muscleFatPercentageLabel;
  std::shared_ptr<platform::ui::View> muscleFatSeparatorLineView;
};

}  // namespace vantaline
