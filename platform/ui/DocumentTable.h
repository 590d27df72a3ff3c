// DocumentTable: the cells of a table document, as a preview shows them: a CSV file (RFC 4180:
// fields separated by commas, quoted fields may hold commas, quotes doubled and line breaks) or
// the first sheet of a workbook (.xlsx: its shared, inline and formula strings and its numbers as
// written). Rows keep their cells in column order; a workbook's empty cells are empty strings.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::ui {

inline constexpr const char* DocumentTableErrorDomain = "platform.ui.documentTable";

struct DocumentTable {
  // The sheet's name (a workbook's first sheet; empty for a CSV file).
  std::string sheetName;
  std::vector<std::vector<std::string>> rows;
};

// The rows of CSV text.
DocumentTable parseCsvTable(std::string_view text);
// A CSV file or a workbook's first sheet, told apart by the file's extension (".csv", ".xlsx");
// an error for a file that is missing, of another kind or unreadable. At most `maxRows` rows are
// read: a preview shows the top of a long table.
Result<DocumentTable> readDocumentTable(const std::filesystem::path& path, size_t maxRows = 500);

}  // namespace platform::ui
