#include "reports/ShareReportClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "reports/ReportHistoryCell.h"
#include "reports/ReportHistoryViewController.h"
#include "reports/ReportSelectionCells.h"
#include "reports/ShareReportOptionsViewController.h"
#include "reports/ShareReportViewController.h"

namespace vantaline {

void registerShareReportClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<ShareReportViewController>("ShareReportViewController");
  registry.registerClass<ShareReportOptionsViewController>("ShareReportOptionsViewController");
  registry.registerClass<ReportHistoryViewController>("ReportHistoryViewController");
  registry.registerClass<ReportHistoryCell>("ReportHistoryCell");
  registry.registerClass<SendReportDateSelectionCell>("SendReportDateSelectionCell");
  registry.registerClass<VitalTypeSelectionCell>("VitalTypeSelectionCell");
}

}  // namespace vantaline
