/*
 * Turns the shown recording into display texts and saves the toggle choices. The getters read
 * ekgRecord, while both setters go through change, which edits the stored record by uuid and then
 * replaces ekgRecord with the result. Texts read after a successful save therefore come from the
 * stored record.
 */
#include "ecg/reading/EKGReadingGraphViewModel.h"

#include <cmath>

#include "ecg/EKGDataManager.h"
#include "ecg/EKGViewModel.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::optional<EKGEvaluation> EKGReadingGraphViewModel::evaluationResult() const {
  return ekgRecord ? ekgRecord->evaluationResult() : std::nullopt;
}

std::string EKGReadingGraphViewModel::averageHeartRateText() const {
  auto evaluation = evaluationResult();
  // The check for !evaluation keeps the dereference below valid whatever the first test answers
  // for an empty optional.
  if (EKGDataManager::isTooShortOrUnreadable(evaluation) || !evaluation)
    return "---";
  const float rate = evaluation->averageHeartRate();
  // Written as a negated comparison so that NaN is caught along with zero and negative rates; rate
  // <= 0 would let NaN through to the rounding.
  if (!(rate > 0))
    return "---";
  // A heart rate is never shown without its unit.
  return std::to_string(std::llround(static_cast<double>(rate))) + " " + localized("def_bpm_title");
}

std::string EKGReadingGraphViewModel::titleText(const std::optional<EKGRecord>& record) {
  return EKGViewModel::ekgDateTimeText(record);
}

void EKGReadingGraphViewModel::setToggleText(platform::ui::Label& label,
                                             const std::string& title,
                                             const std::string& state) {
  const auto color = colorFromHexString("#2C66B0", 1);
  platform::graphics::AttributedString text(
      title, platform::graphics::TextAttributes(fontNamed("Lato-Black", 16), color));
  text.append(" ");
  text.append(state, platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15), color));
  label.setAttributedText(text);
}

namespace {

// The edit is applied to the stored record rather than to the shown copy. Without a shown record
// there is no uuid to look up, and nothing happens.
void change(std::optional<EKGRecord>& shown,
            const std::function<void(EKGRecord&, platform::db::Database&)>& edit) {
  if (!shown)
    return;
  // Not stored, or not written: the screen still shows the choice.
  if (auto stored = EKGDataManager::changeStored(shown->uuid(), edit))
    shown = *stored;
}

}  // namespace

void EKGReadingGraphViewModel::setInverted(bool inverted) {
  change(ekgRecord, [inverted](EKGRecord& record, platform::db::Database& database) {
    record.setInverted(inverted, database);
  });
}

void EKGReadingGraphViewModel::setOriginalFilter(bool original) {
  // The flag is the reverse of the screen's enhance state: true selects the standard filter, false
  // the enhanced one.
  change(ekgRecord, [original](EKGRecord& record, platform::db::Database& database) {
    record.setOriginalFilter(original, database);
  });
}

}  // namespace vantaline
