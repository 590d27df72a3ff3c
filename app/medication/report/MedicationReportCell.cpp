/*
 * Draws one medicine's report figures as a card with a progress ring and three count columns. The
 * table asks the static height() for the row's size before layout, and layoutSubviews() measures
 * the name again to push everything below it down by the same amount, so the two must agree on
 * font and width. configure() fills the texts, starts the ring a moment later and asks for a new
 * layout, since the column frames depend on the texts. It can run repeatedly on one cell, and a
 * flag on the cell decides whether the ring animates.
 */
#include "medication/report/MedicationReportCell.h"

#include <algorithm>
#include <initializer_list>

#include "medication/MyMedicationsCells.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Label.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace medicationreportcell {

// The name's line at the card's top, and the width the card's insets leave it.
constexpr double kNameLine = 24;
// The sum of the card's 16 on each side of the row and the name's 16 on each side of the card.
// Both are repeated in layoutSubviews() as two subtractions of 32, so a change to either belongs
// in both places.
constexpr double kNameInset = 64;

}  // namespace medicationreportcell

// A 390 wide row measures the name at 326, the width layoutSubviews() gives the label. The font
// must stay that of medicineNameLabel, or a long name is cut off or leaves a gap.
double MedicationReportCell::height(const std::string& medicineName, double rowWidth) {
  using namespace medicationreportcell;
  return kHeight + heightBeyondLine(medicineName, rowWidth - kNameInset, fontNamed("Lato-Bold", 17),
                                    kNameLine);
}

MedicationReportCell::MedicationReportCell()
    : medicineNameLabel(medicationcells::label(17, true, "#0A1F44")),
      dosesSkippedLabel(medicationcells::label(20, true, "#5B6B80")),
      dosesConsumedLabel(medicationcells::label(20, true, "#007A52")),
      dosesRemainingLabel(medicationcells::label(20, true, "#BF1919")),
      totalDosesUnderConsumeLabel(medicationcells::label(14, false, "#0A1F44")),
      totalDosesUnderSkippedLabel(medicationcells::label(14, false, "#0A1F44")),
      circularGraph(std::make_shared<platform::ui::ProgressRingView>()),
      totalDosesUnderRemainingLabel(medicationcells::label(14, false, "#0A1F44")),
      medicationProgressSubtitle(medicationcells::label(12, false, "#5B6B80")),
      medicationProgressPercentageLabel(medicationcells::label(22, true, "#0A1F44")),
      card_(std::make_shared<platform::ui::View>()),
      skippedCaption_(medicationcells::label(13, false, "#5B6B80")),
      consumedCaption_(medicationcells::label(13, false, "#5B6B80")),
      remainingCaption_(medicationcells::label(13, false, "#5B6B80")) {
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // A typed name is drawn whole: it wraps, and the row grows with it.
  medicineNameLabel->setNumberOfLines(0);
  medicineNameLabel->setLineBreakMode(platform::graphics::LineBreakMode::byWordWrapping);
  card_->setBackgroundColor(platform::graphics::Color::whiteColor());
  card_->layer()->borderWidth = 1;
  card_->layer()->borderColor = colorFromHexString("#E6F0F7", 1);
  card_->layer()->cornerRadius = 8;
  addSubview(card_);
  skippedCaption_->setText(localized("medication_report_skipped_label"));
  consumedCaption_->setText(localized("medication_report_taken_label"));
  remainingCaption_->setText(localized("medication_report_remaining_label"));
  medicationProgressSubtitle->setText(localized("medication_report_adherence_label"));
  for (const auto& centred : {medicationProgressSubtitle, medicationProgressPercentageLabel})
    centred->setTextAlignment(platform::graphics::TextAlignment::center);
  // A total stands right after its count in either direction ("3/4").
  for (const auto& total :
       {totalDosesUnderSkippedLabel, totalDosesUnderConsumeLabel, totalDosesUnderRemainingLabel})
    total->setTextAlignment(platform::graphics::TextAlignment::left);
  // The element type is spelled out because the list mixes labels with the ring, and a plain
  // braced list cannot deduce one common pointer type. The ring precedes the percentage and its
  // subtitle, which are drawn over it.
  for (const std::shared_ptr<platform::ui::View>& part :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           medicineNameLabel, circularGraph, medicationProgressPercentageLabel,
           medicationProgressSubtitle, skippedCaption_, dosesSkippedLabel,
           totalDosesUnderSkippedLabel, consumedCaption_, dosesConsumedLabel,
           totalDosesUnderConsumeLabel, remainingCaption_, dosesRemainingLabel,
           totalDosesUnderRemainingLabel})
    card_->addSubview(part);
  setupRing();
}

// The ring's own text is off because medicationProgressPercentageLabel shows the number at its
// centre.
void MedicationReportCell::setupRing() {
  circularGraph->innerRingWidth = 10;
  circularGraph->innerRingColor = colorFromHexString("#009E6A", 1);
  circularGraph->outerRingWidth = 5.5;
  circularGraph->outerRingColor = colorFromHexString("#E5EFF7", 1);
  circularGraph->showsValueText = false;
  circularGraph->setBackgroundColor(platform::graphics::Color::clear());
}

// The ring is emptied first, so a reused cell does not show the previous medicine's share until
// the delayed block runs.
void MedicationReportCell::configure(const MedicationReportCellViewModel& model) {
  circularGraph->setValue(0);
  auto number = [](const std::optional<int64_t>& value) {
    return std::to_string(value.value_or(0));
  };
  medicineNameLabel->setText(model.medicineName.value_or(""));
  // The slash belongs to the count's label and the total has its own: 3 of 4 is "3/" beside "4",
  // which lets the two differ in size and colour.
  dosesSkippedLabel->setText(number(model.doseSkipped) + "/");
  dosesConsumedLabel->setText(number(model.doseConsumed) + "/");
  dosesRemainingLabel->setText(number(model.doseRemaining) + "/");
  for (const auto& total :
       {totalDosesUnderSkippedLabel, totalDosesUnderConsumeLabel, totalDosesUnderRemainingLabel})
    total->setText(number(model.totalDoses));
  medicationProgressPercentageLabel->setText(number(model.adherencePercentage) + "%");
  circularGraph->minValue = 0;
  circularGraph->maxValue = 100;
  // The ring uses the exact share while the label shows the model's whole percentage: 1 of 3 gives
  // 33.3 on the ring and "33%" in the text. With nothing due the share is 0, which avoids a
  // division by zero.
  const int64_t due = model.totalDoses.value_or(0);
  const double target =
      due > 0 ? static_cast<double>(model.doseConsumed.value_or(0)) / static_cast<double>(due) * 100
              : 0;
  // Read before it is set, so the first call gets 2 seconds and later ones 0. The flag stays set
  // for the life of the cell.
  const double duration = animatedCircularProgressOnce ? 0 : 2;
  animatedCircularProgressOnce = true;
  // Weak, because the table may drop the cell before the block runs.
  std::weak_ptr<platform::ui::ProgressRingView> ring = circularGraph;
  platform::DispatchQueue::main()->asyncAfter(0.01, [ring, target, duration] {
    if (auto shown = ring.lock()) {
      if (duration > 0)
        shown->startProgress(target, duration);
      else
        shown->setValue(target);
    }
  });
  // The name's height and the widths of the counts follow from the new texts, so the old frames no
  // longer fit.
  setNeedsLayout();
}

void MedicationReportCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double width = std::max(0.0, bounds().size.width - 32);
  card_->setFrame({16, 8, width, std::max(0.0, bounds().size.height - 16)});
  // Frames are worked out from the card's left edge and mirrored in the card under right to left,
  // so that the ring and the columns read from the right there.
  auto place = [width](const std::shared_ptr<platform::ui::View>& view,
                       const platform::ui::Rect& frame) {
    view->setFrame(mirroredForLayoutDirection(frame, width));
  };
  const double nameWidth = std::max(0.0, width - 32);
  // The extra height of a wrapped name, 0 when it fits on one line. It is added to each vertical
  // position below, matching what height() adds to the row.
  const double down = heightBeyondLine(medicineNameLabel->text(), nameWidth,
                                       medicineNameLabel->font(), medicationreportcell::kNameLine);
  place(medicineNameLabel, {16, 14, nameWidth, medicationreportcell::kNameLine + down});
  place(circularGraph, {16, 50 + down, 120, 120});
  place(medicationProgressPercentageLabel, {16, 90 + down, 120, 28});
  place(medicationProgressSubtitle, {16, 118 + down, 120, 18});
  // Three columns beside the ring: caption, then the count over the doses due. The count and its
  // total read "3/4" in either direction: the pair keeps its order and stands at the column's
  // leading edge.
  const double left = 152;
  const double column = std::max(0.0, (width - left - 12) / 3);
  const std::shared_ptr<platform::ui::Label> columns[3][3] = {
      {skippedCaption_, dosesSkippedLabel, totalDosesUnderSkippedLabel},
      {consumedCaption_, dosesConsumedLabel, totalDosesUnderConsumeLabel},
      {remainingCaption_, dosesRemainingLabel, totalDosesUnderRemainingLabel}};
  for (int i = 0; i < 3; ++i) {
    const double x = left + i * column;
    place(columns[i][0], {x, 78 + down, column, 18});
    // Sized to their texts first, because the widths read below come from the resulting frames.
    columns[i][1]->sizeToFit();
    columns[i][2]->sizeToFit();
    // The count takes its width first and the total gets what is left after a gap of 2: in a
    // column of 60, a count of 45 leaves the total at most 13.
    const double countWidth = std::min(column, columns[i][1]->frame().size.width);
    const double totalWidth =
        std::min(std::max(0.0, column - countWidth - 2), columns[i][2]->frame().size.width);
    // The pair is mirrored as one block and its labels are then placed directly. Sending each
    // through place() would mirror them separately and put the total before its count under right
    // to left.
    const platform::ui::Rect pair =
        mirroredForLayoutDirection({x, 100 + down, countWidth + 2 + totalWidth, 26}, width);
    columns[i][1]->setFrame({pair.origin.x, 100 + down, countWidth, 26});
    columns[i][2]->setFrame({pair.origin.x + countWidth + 2, 106 + down, totalWidth, 18});
  }
}

}  // namespace vantaline
