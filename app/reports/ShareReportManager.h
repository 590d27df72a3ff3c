// ShareReportManager: the report files the user shares. So far it owns the measurements
// spreadsheet, "MeasurementsReport.xlsx" in Documents.
#pragma once

namespace vantaline {

class ShareReportManager {
 public:
  // Removes the measurements spreadsheet; a failed removal is written to the debug log.
  static void deleteMeasurementsReport();
};

}  // namespace vantaline
