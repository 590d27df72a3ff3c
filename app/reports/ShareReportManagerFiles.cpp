// The files of the offline report: the workbook, the CSV file and the old measurements workbook.

#include <xlsxwriter.h>

#include <atomic>
#include <charconv>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "reports/ShareReportManager.h"
#include "ui/Localization.h"

namespace vantaline {

namespace offlinereportfiles {

namespace fs = std::filesystem;

// Passed to cutToCharacters and compared with characterCount, so the limit counts UTF-8
// characters: a title of 31 two-byte letters is kept whole although it takes 62 bytes.
constexpr size_t kMaximumWorksheetNameBytes = 31;

void reportDebug(const std::string& message) {
  platform::Log::write(platform::LogLevel::Debug, "", message);
}

// The number of UTF-8 characters of the text.
size_t characterCount(const std::string& text) {
  size_t count = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted, so "é" (C3 A9) counts as
  // 1.
  for (unsigned char c : text)
    count += (c & 0xC0) != 0x80;
  return count;
}

// The text cut to at most `limit` characters, never inside a character.
std::string cutToCharacters(const std::string& text, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      continue;
    // The limit is tested only at a byte that starts a character, when the continuation bytes of
    // the previous one have already been passed. With "aéb" and limit 2, the test holds at "b" (i
    // = 3) and the first three bytes, "aé", are returned.
    if (count == limit)
      return text.substr(0, i);
    ++count;
  }
  return text;
}

// A text made of apostrophes alone comes back empty, which worksheetNames then replaces by
// "Sheet<n>".
std::string trimmedApostrophes(std::string text) {
  while (!text.empty() && text.front() == '\'')
    text.erase(text.begin());
  while (!text.empty() && text.back() == '\'')
    text.pop_back();
  return text;
}

// Makes comparison keys for worksheetNames, never a name that is written. Bytes outside A-Z stay
// as they are, so multi-byte characters are not damaged.
std::string lowercasedASCII(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The Documents folder, when it is there: the report never creates it.
std::optional<fs::path> documentsFolder() {
  const fs::path documents = platform::Sandbox::documents();
  if (!platform::files::isDirectory(documents)) {
    reportDebug("Error: the Documents folder is missing");
    return std::nullopt;
  }
  return documents;
}

// A name beside the target that nobody else writes.
fs::path temporaryPathBeside(const fs::path& target) {
  // Staying in the target's folder lets the final step be a plain rename within one file system.
  fs::path temporary = target;
  temporary += ".partial-" + platform::UUID().uuidString();
  return temporary;
}

void removeQuietly(const fs::path& path) {
  // The error_code overload does not throw, and a file that is not there is no error to it, so
  // failure paths may call this before anything was written.
  std::error_code ignored;
  fs::remove(path, ignored);
}

// A number with an optional sign, as a spreadsheet reads it.
bool isPlainNumber(const std::string& text) {
  std::string_view digits = text;
  // std::from_chars accepts a leading minus but no plus, so one plus is taken off first; a second
  // one, as in "++5", is refused below.
  if (!digits.empty() && digits.front() == '+')
    digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+')
    return false;
  double value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be consumed: "-5" is a number, while "-5 mg" stops after "-5" and is not.
  return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

// A field that a spreadsheet opening the file would run as a formula: it starts with "=", "+",
// "-", "@", a tab or a carriage return, and is neither a number nor the dashes of a missing value.
bool readsAsFormula(const std::string& field) {
  if (field.empty() || std::string_view("=+-@\t\r").find(field.front()) == std::string_view::npos)
    return false;
  // "-" and "--" pass unchanged, which keeps the "-" that valueText gives for 0 and below.
  if (field.find_first_not_of('-') == std::string::npos)
    return false;
  return !isPlainNumber(field);
}

}  // namespace offlinereportfiles
using namespace offlinereportfiles;

bool ShareReportManager::isAcceptableFileName(const std::string& fileName) {
  if (fileName.empty() || fileName.find_first_not_of('.') == std::string::npos)
    return false;
  // The bytes are read as unsigned, otherwise those of non-ASCII letters could be negative and
  // fall under the control-character test.
  for (unsigned char c : fileName)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
      return false;
  return true;
}

// Answers one name per sheet in the same order, because writeWorkbook pairs them by index. Titles
// "Sleep", "sleep" and "" give "Sleep", "sleep (2)" and "Sheet3".
std::vector<std::string> ShareReportManager::worksheetNames(
    const std::vector<ExcelSheetModel>& sheets) {
  std::vector<std::string> names;
  // Holds lowercased names, since a workbook refuses two worksheet names that differ only in case.
  std::set<std::string> taken;
  for (size_t index = 0; index < sheets.size(); ++index) {
    std::string base = sheets[index].sheetName.value_or(std::string());
    for (char& c : base)
      if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos)
        c = '_';
    // Trimming comes after the cut, as the cut can leave an apostrophe at the new end.
    base = trimmedApostrophes(cutToCharacters(base, kMaximumWorksheetNameBytes));
    if (base.empty())
      base = "Sheet" + std::to_string(index + 1);
    std::string name = base;
    // Each try starts again from base, so a third "Sleep" becomes "Sleep (3)" and not "Sleep (2)
    // (3)".
    for (int repeat = 2; taken.count(lowercasedASCII(name)); ++repeat) {
      // The suffix counts towards the limit: " (2)" has 4 characters, so at most 27 of the base
      // remain in front of it.
      const std::string suffix = " (" + std::to_string(repeat) + ")";
      name = trimmedApostrophes(
                 cutToCharacters(base, kMaximumWorksheetNameBytes - characterCount(suffix))) +
             suffix;
    }
    taken.insert(lowercasedASCII(name));
    names.push_back(name);
  }
  return names;
}

// Everything goes to the temporary file and the rename comes last, so an earlier report of the
// same name stays intact until the new one is complete.
tl::expected<void, ShareReportError> ShareReportManager::writeWorkbook(
    const std::string& fileName,
    const std::vector<ExcelSheetModel>& sheets) {
  const auto documents = documentsFolder();
  if (!documents || !isAcceptableFileName(fileName))
    return tl::unexpected(ShareReportError::FileNotWritten);
  const fs::path target = *documents / (fileName + ".xlsx");
  const fs::path temporary = temporaryPathBeside(target);
  // The library's own scratch files go to the sandbox's tmp folder.
  std::string scratch = platform::Sandbox::tmp().string();
  platform::files::createDirectories(scratch);
  lxw_workbook_options options{};
  // tmpdir is a bare pointer into scratch, which therefore has to stay alive and unchanged while
  // the library may use it.
  options.tmpdir = scratch.data();
  lxw_workbook* workbook = workbook_new_opt(temporary.c_str(), &options);
  if (!workbook) {
    reportDebug("Error: the workbook could not be created");
    return tl::unexpected(ShareReportError::FileNotWritten);
  }
  // Usable only until workbook_close, which frees the workbook itself; the failures after it clean
  // up without this helper, or the workbook would be freed twice.
  const auto fail = [&](const std::string& what) {
    reportDebug("Error: " + what);
    lxw_workbook_free(workbook);
    removeQuietly(temporary);
    return tl::unexpected(ShareReportError::FileNotWritten);
  };
  const std::vector<std::string> names = worksheetNames(sheets);
  const std::string noReadings = localized("share_report_offline_no_readings_message");
  for (size_t index = 0; index < sheets.size(); ++index) {
    const ExcelSheetModel& sheet = sheets[index];
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, names[index].c_str());
    if (!worksheet)
      return fail("the worksheet \"" + names[index] + "\" was refused");
    const auto write = [&](size_t row, size_t column, const std::string& text) {
      // Checked before the casts, because the library's column type is narrower than size_t and a
      // large index would wrap round to a valid cell.
      if (row > LXW_ROW_MAX - 1 || column > LXW_COL_MAX - 1)
        return false;
      // Cells are stored as strings, so "=1+1" stays text here without the apostrophe csvText
      // adds. A text longer than the library allows for a cell is an error and fails the whole
      // report.
      return worksheet_write_string(worksheet, static_cast<lxw_row_t>(row),
                                    static_cast<lxw_col_t>(column), text.c_str(),
                                    nullptr) == LXW_NO_ERROR;
    };
    if (sheet.columnNames)
      for (size_t column = 0; column < sheet.columnNames->size(); ++column)
        if (!write(0, column, (*sheet.columnNames)[column]))
          return fail("a column title was not written");
    const size_t rowCount = sheet.rowValues ? sheet.rowValues->size() : 0;
    // Missing and empty rows are treated alike: the message stands directly under the titles, and
    // the bottom note is left out.
    if (rowCount == 0) {
      if (!write(1, 0, noReadings))
        return fail("the no-readings message was not written");
      continue;
    }
    // Row 0 belongs to the column titles, hence the shift by one, even when a sheet has no titles.
    for (size_t row = 0; row < rowCount; ++row) {
      const auto& cells = (*sheet.rowValues)[row];
      for (size_t column = 0; column < cells.size(); ++column)
        if (!write(row + 1, column, cells[column]))
          return fail("a cell was not written");
    }
    if (sheet.sheetBottomNote) {
      // With 5 rows in 1 to 5, the note lands in row 8, leaving two empty rows; it is merged
      // across the first six columns.
      const size_t noteRow = rowCount + 3;
      if (noteRow > LXW_ROW_MAX - 1 ||
          worksheet_merge_range(worksheet, static_cast<lxw_row_t>(noteRow), 0,
                                static_cast<lxw_row_t>(noteRow), 5, sheet.sheetBottomNote->c_str(),
                                nullptr) != LXW_NO_ERROR)
        return fail("the note was not written");
    }
  }
  // Closing writes the file and frees the workbook, whatever it answers.
  const lxw_error closed = workbook_close(workbook);
  if (closed != LXW_NO_ERROR) {
    reportDebug(std::string("Error: ") + lxw_strerror(closed));
    removeQuietly(temporary);
    return tl::unexpected(ShareReportError::FileNotWritten);
  }
  std::error_code renamed;
  fs::rename(temporary, target, renamed);
  if (renamed) {
    reportDebug("Error: " + renamed.message());
    removeQuietly(temporary);
    return tl::unexpected(ShareReportError::FileNotWritten);
  }
  return {};
}

// Sheet names and bottom notes are not part of the CSV text. A sheet whose rowValues is missing
// adds no empty line, while one with an empty list does.
std::string ShareReportManager::csvText(const std::vector<ExcelSheetModel>& sheets) {
  std::string text;
  const auto field = [&text](const std::string& cell) {
    // A note typed as "=..." stays text in the spreadsheet the report is opened with.
    const std::string value = readsAsFormula(cell) ? "'" + cell : cell;
    // The apostrophe is already in place here and so ends up inside the quotes: the cell =a,"b" is
    // written as "'=a,""b""".
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
      text += value;
      return;
    }
    text += '"';
    for (char c : value) {
      if (c == '"')
        text += '"';
      text += c;
    }
    text += '"';
  };
  const auto line = [&](const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0)
        text += ',';
      field(fields[i]);
    }
    text += "\r\n";
  };
  for (const ExcelSheetModel& sheet : sheets) {
    if (sheet.columnNames)
      line(*sheet.columnNames);
    if (sheet.rowValues) {
      for (const auto& row : *sheet.rowValues)
        line(row);
      text += "\r\n";
    }
  }
  return text;
}

tl::expected<void, ShareReportError> ShareReportManager::writeCSV(
    const std::string& fileName,
    const std::vector<ExcelSheetModel>& sheets) {
  const auto documents = documentsFolder();
  if (!documents || !isAcceptableFileName(fileName))
    return tl::unexpected(ShareReportError::FileNotWritten);
  // The full text is built in memory first, and the writer receives the final path, so there is no
  // temporary file to remove here.
  auto written =
      platform::files::writeTextAtomically(*documents / (fileName + ".csv"), csvText(sheets));
  if (!written) {
    reportDebug("Error: " + written.error().localizedDescription());
    return tl::unexpected(ShareReportError::FileNotWritten);
  }
  return {};
}

void ShareReportManager::removeMeasurementsReport() {
  const fs::path report = platform::Sandbox::documents() / "MeasurementsReport.xlsx";
  // With no old workbook there is nothing to remove, and the call ends after a debug message;
  // callers get no result in either case.
  if (!platform::files::exists(report)) {
    reportDebug(std::string("Error: ") + platform::FileErrorDomain);
    return;
  }
  auto removed = platform::files::remove(report);
  if (!removed)
    reportDebug("Error: " + removed.error().domain());
}

}  // namespace vantaline
