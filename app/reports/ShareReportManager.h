// ShareReportManager: the report the phone builds by itself from its own database, for a period
// and a list of vitals: one sheet per vital (its title, column titles, rows of text cells and an
// optional note under the table), written to Documents as a workbook (".xlsx", one worksheet per
// sheet) or as one CSV file (the sheets one after another). It keeps no state between calls; each
// call runs on the calling thread and has written its file, or left nothing, when it returns.
// It also removes the old fixed-name measurements workbook at sign-out.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <tl/expected.hpp>

#include "base/FileLoader.h"
#include "platform/foundation/Date.h"

namespace vantaline {

class Activity;
class BloodPressure;
class BloodOxygen;
class Sleep;
class Temperature;
class Weight;
struct HealthStoreActivity;

// One sheet of the report. Every cell is text; a row may hold more or fewer cells than there are
// column titles (the blood-pressure sheet's extra labels).
struct ExcelSheetModel {
  std::optional<std::string> sheetName;
  std::optional<std::vector<std::string>> columnNames;
  std::optional<std::vector<std::vector<std::string>>> rowValues;
  // Placed under the table (only the activity sheet has one).
  std::optional<std::string> sheetBottomNote;
};

enum class ShareReportError {
  // No vital asked for, or none of the handled vitals has readings in the period.
  NoDataFound,
  // The file could not be written (no Documents folder, a refused file name, a failed write);
  // nothing is left behind.
  FileNotWritten,
};

class ShareReportManager {
 public:
  static ShareReportManager& shared();

  // Builds one sheet per known vital name ("BP", "Sleep", "Activity", "Weight", "Temperature",
  // "Oxygen"; any other name is skipped with a debug message), in the given order, over the
  // period's first and last day, and writes them: as "<name>.csv" for FileType::csv, else as
  // "<name>.xlsx". The name is "premium_report_pdf_file" filled with the two days. Answers that
  // name without extension.
  tl::expected<std::string, ShareReportError> createOfflineReport(
      const std::vector<std::string>& vitals,
      platform::Date startDate,
      platform::Date endDate,
      FileType fileType);

  // The sheet builders: most recent first, as their data managers gave the readings.
  static ExcelSheetModel bloodPressureSheet(const std::vector<BloodPressure>& readings);
  static ExcelSheetModel sleepSheet(const std::vector<Sleep>& readings);
  // Each entry is a device day or a health-store day.
  static ExcelSheetModel activitySheet(
      const std::vector<std::variant<Activity, HealthStoreActivity>>& activities);
  static ExcelSheetModel weightSheet(const std::vector<Weight>& readings);
  static ExcelSheetModel temperatureSheet(const std::vector<Temperature>& readings);
  static ExcelSheetModel oxygenSheet(const std::vector<BloodOxygen>& readings);

  // "-" for 0 and below; a whole value as an integer; else rounded to two decimals (halves away
  // from zero), in the locale's decimal separator.
  static std::string valueText(double value);
  // valueText with "%" appended except to "-".
  static std::string percentText(double value);

  // The sheets as Documents/<fileName>.xlsx / .csv. The file is written under a temporary name
  // beside it and renamed on success; on any failure nothing is left and the error is answered.
  static tl::expected<void, ShareReportError> writeWorkbook(
      const std::string& fileName,
      const std::vector<ExcelSheetModel>& sheets);
  static tl::expected<void, ShareReportError> writeCSV(const std::string& fileName,
                                                       const std::vector<ExcelSheetModel>& sheets);
  // The CSV text of the sheets: per sheet its titles, its rows and one empty line; fields joined
  // by ",", lines ended by "\r\n"; a field with a comma, a quote or a line break is quoted and its
  // quotes doubled; a field that a spreadsheet would run as a formula ("=", "+", "-", "@", a tab
  // or a carriage return first, and not a number or dashes alone) gets an apostrophe before it.
  static std::string csvText(const std::vector<ExcelSheetModel>& sheets);
  // The worksheet names the workbook gets for the sheet titles: "[]:*?/\" replaced by "_", cut to
  // 31 characters, no apostrophe at either end, a repeated name followed by " (2)", " (3)" ...;
  // an empty or missing title becomes "Sheet<n>".
  static std::vector<std::string> worksheetNames(const std::vector<ExcelSheetModel>& sheets);
  // A report file name is one name: not empty, not only dots, without "/", "\" or control
  // characters.
  static bool isAcceptableFileName(const std::string& fileName);

  // Removes Documents/"MeasurementsReport.xlsx"; a failed removal is written to the debug log.
  static void removeMeasurementsReport();

 private:
  ShareReportManager() = default;
};

}  // namespace vantaline
