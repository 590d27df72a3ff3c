/*
 * Builds the table header from its nib and places four titles in columns whose split is worked out
 * in one function. The height calculation measures the titles against that split without needing a
 * header instance, and the layout pass positions the labels by it, so both use the same column
 * widths. Titles, columns and labels are matched by index, so their order has to agree everywhere.
 */
#include "vitals/bloodpressure/dashboard/QuorelTableHeaderView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/TextCase.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

QuorelTableHeaderView::QuorelTableHeaderView() {
  declareOutlet("recordingLabel", recordingLabel);
  declareOutlet("sysWithUnitLabel", sysWithUnitLabel);
  declareOutlet("diaWithUnitLabel", diaWithUnitLabel);
  declareOutlet("bpmLabel", bpmLabel);
}

void QuorelTableHeaderView::registerIn(platform::ui::TableView& table) {
  table.registerHeaderFooter(reuseIdentifier, [] {
    auto header = std::make_shared<QuorelTableHeaderView>();
    if (auto content = loadViewFromNib(*header, reuseIdentifier)) {
      header->setFrame(content->frame());
      content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
      header->addSubview(content);
    }
    return header;
  });
}

namespace {

std::vector<std::string> titles() {
  return {localized("bp_quorel_recording_number_title"), localized("quorel_sys_reading"),
          localized("quorel_dia_reading"), platform::uppercased(localized("def_bpm_title"))};
}

}  // namespace

// For a width of 320 the inner room is 304: the number gets 66.88 and each value 79.04, so the
// columns start at 8, 74.88, 153.92 and 232.96 and the last ends at 312. A width under 16 gives
// columns of zero width instead of negative ones.
std::array<std::pair<double, double>, 4> QuorelTableHeaderView::columns(double width) {
  // The number ("1st") takes less room than a value's title with its unit.
  const double inner = std::max(0.0, width - 2 * sidePadding);
  const double number = inner * 0.22;
  const double value = (inner - number) / 3;
  return {{{sidePadding, number},
           {sidePadding + number, value},
           {sidePadding + number + value, value},
           {sidePadding + number + 2 * value, value}}};
}

double QuorelTableHeaderView::bandHeight(double width) {
  // This label stands in for the real ones, so its font and line limit have to match those of the
  // nib's labels for the height to fit.
  platform::ui::Label measure;
  measure.setFont(fontNamed("Lato-Bold", 13));
  measure.setNumberOfLines(2);
  const auto placed = columns(width);
  double tallest = 0;
  const auto texts = titles();
  for (size_t i = 0; i < texts.size(); ++i) {
    measure.setText(texts[i]);
    // The 1000 leaves the height open, so only the column's width limits the text; rounding up
    // keeps a fraction of a point from cutting the last line.
    tallest = std::max(tallest, std::ceil(measure.sizeThatFits({placed[i].second, 1000}).height));
  }
  return tallest + 2 * verticalPadding;
}

void QuorelTableHeaderView::layoutSubviews() {
  platform::ui::TableViewHeaderFooterView::layoutSubviews();
  const auto placed = columns(bounds().width());
  const std::shared_ptr<platform::ui::Label> labels[4] = {recordingLabel, sysWithUnitLabel,
                                                          diaWithUnitLabel, bpmLabel};
  for (size_t i = 0; i < placed.size(); ++i) {
    // Layout tolerates a header whose nib did not fill an outlet, while showTitles() requires all
    // four.
    if (!labels[i])
      continue;
    // Capping at the band's height keeps the offset below from going negative: a 32 pt title in a
    // 48 pt band starts at 8, one taller than the band at 0.
    const double height = std::min(
        bounds().height(), std::ceil(labels[i]->sizeThatFits({placed[i].second, 1000}).height));
    labels[i]->setFrame(
        {placed[i].first, (bounds().height() - height) / 2, placed[i].second, height});
  }
}

void QuorelTableHeaderView::showTitles() {
  requiredOutlet(recordingLabel, reuseIdentifier, "recordingLabel")
      .setText(localized("bp_quorel_recording_number_title"));
  requiredOutlet(sysWithUnitLabel, reuseIdentifier, "sysWithUnitLabel")
      .setText(localized("quorel_sys_reading"));
  requiredOutlet(diaWithUnitLabel, reuseIdentifier, "diaWithUnitLabel")
      .setText(localized("quorel_dia_reading"));
  requiredOutlet(bpmLabel, reuseIdentifier, "bpmLabel")
      .setText(platform::uppercased(localized("def_bpm_title")));
}

}  // namespace vantaline
