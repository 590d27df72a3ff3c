#include "vitals/bloodpressure/dashboard/QuorelTableHeaderView.h"

#include "platform/foundation/TextCase.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/ViewExtensions.h"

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
