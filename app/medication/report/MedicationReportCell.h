// MedicationReportCell: one row of the medication report: the medicine's name, its skipped, taken
// and open doses each over the doses due, and the share taken as a percentage and as a green ring
// that fills to it. The first row a cell shows fills its ring over 2 s on the platform clock;
// every later row of the same cell shows its ring at once. Absent numbers show as 0. Main thread.
#pragma once

#include <memory>
#include <string>

#include "medication/report/MedicationReportCellViewModel.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class MedicationReportCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "MedicationReportCell";
  static constexpr double kHeight = 206;
  MedicationReportCell();

  std::shared_ptr<platform::ui::Label> medicineNameLabel;
  std::shared_ptr<platform::ui::Label> dosesSkippedLabel;
  std::shared_ptr<platform::ui::Label> dosesConsumedLabel;
  std::shared_ptr<platform::ui::Label> dosesRemainingLabel;
  std::shared_ptr<platform::ui::Label> totalDosesUnderConsumeLabel;
  std::shared_ptr<platform::ui::Label> totalDosesUnderSkippedLabel;
  std::shared_ptr<platform::ui::ProgressRingView> circularGraph;
  std::shared_ptr<platform::ui::Label> totalDosesUnderRemainingLabel;
  std::shared_ptr<platform::ui::Label> medicationProgressSubtitle;
  std::shared_ptr<platform::ui::Label> medicationProgressPercentageLabel;
  bool animatedCircularProgressOnce = false;

  // The row's height for a medicine name in a row of that width: the name wraps, and the card
  // grows by the lines it takes beyond the first.
  static double height(const std::string& medicineName, double rowWidth);
  void configure(const MedicationReportCellViewModel& model);
  void setupRing();
  void layoutSubviews() override;

 private:
  std::shared_ptr<platform::ui::View> card_;
  std::shared_ptr<platform::ui::Label> skippedCaption_;
  std::shared_ptr<platform::ui::Label> consumedCaption_;
  std::shared_ptr<platform::ui::Label> remainingCaption_;
};

}  // namespace vantaline
