/*
 * Turns a CSV file or a workbook into rows of plain strings. readDocumentTable() picks the reader
 * by the lower-cased extension. The CSV path loads the whole file and runs a small state machine
 * over its characters. The workbook path opens the zip, follows the first sheet's relationship to
 * its part, loads the shared strings and then walks the rows, resolving each cell to text and to a
 * column. A missing sheet part is an error, while missing workbook or shared string parts are
 * tolerated.
 */
#include "platform/ui/DocumentTable.h"

#include <unzip.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

namespace platform::ui {

namespace {

// Checked against the size the archive declares before a buffer is allocated; it also keeps entry
// sizes within the int that the read call returns.
constexpr size_t kDocumentTableMaxEntryBytes = 64u << 20;

Error tableError(const std::string& description) {
  return Error::withDescription(DocumentTableErrorDomain, 1, description);
}

std::string lowercaseExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// One entry of a zip archive, nullopt when it is missing or larger than a workbook part can be.
std::optional<std::string> zipEntry(unzFile zip, const std::string& name) {
  if (unzLocateFile(zip, name.c_str(), 0) != UNZ_OK)
    return std::nullopt;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > kDocumentTableMaxEntryBytes)
    return std::nullopt;
  if (unzOpenCurrentFile(zip) != UNZ_OK)
    return std::nullopt;
  std::string out(static_cast<size_t>(info.uncompressed_size), '\0');
  int read =
      out.empty() ? 0 : unzReadCurrentFile(zip, out.data(), static_cast<unsigned>(out.size()));
  unzCloseCurrentFile(zip);
  // A negative result is an error, and a count short of the declared size means a truncated entry;
  // both count as unreadable.
  if (read < 0 || static_cast<size_t>(read) != out.size())
    return std::nullopt;
  return out;
}

// The text of a string item (<si> or <is>): its <t>, or the <t> of each rich-text run.
std::string itemText(const pugi::xml_node& item) {
  if (auto t = item.child("t"))
    return t.text().get();
  std::string out;
  for (auto run : item.children("r"))
    out += run.child("t").text().get();
  return out;
}

// The zero-based column of a cell reference ("C7" -> 2); nullopt without letters.
std::optional<size_t> columnOf(std::string_view reference) {
  size_t column = 0;
  size_t letters = 0;
  for (char c : reference) {
    if (!std::isalpha(static_cast<unsigned char>(c)))
      break;
    // Letters are digits of base 26 that run from 1 to 26, hence the final minus one. For "AB12",
    // A gives 1, B gives 1 * 26 + 2 = 28, and the result is column 27.
    column =
        column * 26 + static_cast<size_t>(std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    if (++letters > 3)
      return std::nullopt;
  }
  if (letters == 0)
    return std::nullopt;
  return column - 1;
}

// "xl/worksheets/sheet1.xml" from a relationship target, which is relative to xl/ or absolute.
std::string workbookPartPath(std::string target) {
  // Entry names in the archive carry no leading slash, so an absolute target only loses its first
  // character.
  if (!target.empty() && target.front() == '/')
    return target.substr(1);
  return "xl/" + target;
}

Result<DocumentTable> readWorkbook(const std::filesystem::path& path, size_t maxRows) {
  unzFile zip = unzOpen64(path.c_str());
  if (!zip)
    return fail(tableError("not a workbook"));
  // Closes the archive on every return below, including the error ones.
  struct Closer {
    unzFile zip;
    ~Closer() { unzClose(zip); }
  } closer{zip};

  DocumentTable table;
  // Stays in use when the workbook part or its relationships cannot be read, or when no
  // relationship has the first sheet's id.
  std::string sheetPath = "xl/worksheets/sheet1.xml";
  pugi::xml_document workbook;
  if (auto text = zipEntry(zip, "xl/workbook.xml");
      text && workbook.load_buffer(text->data(), text->size())) {
    const auto sheet = workbook.child("workbook").child("sheets").child("sheet");
    table.sheetName = sheet.attribute("name").value();
    const std::string id = sheet.attribute("r:id").value();
    pugi::xml_document rels;
    if (auto relsText = zipEntry(zip, "xl/_rels/workbook.xml.rels");
        !id.empty() && relsText && rels.load_buffer(relsText->data(), relsText->size()))
      for (auto rel : rels.child("Relationships").children("Relationship"))
        if (id == rel.attribute("Id").value())
          sheetPath = workbookPartPath(rel.attribute("Target").value());
  }

  // Cells refer to these by position, so each item is pushed, even one with empty text; skipping
  // one would shift the later indexes.
  std::vector<std::string> shared;
  pugi::xml_document strings;
  if (auto text = zipEntry(zip, "xl/sharedStrings.xml");
      text && strings.load_buffer(text->data(), text->size()))
    for (auto item : strings.child("sst").children("si"))
      shared.push_back(itemText(item));

  const auto sheetText = zipEntry(zip, sheetPath);
  pugi::xml_document sheet;
  if (!sheetText || !sheet.load_buffer(sheetText->data(), sheetText->size()))
    return fail(tableError("the workbook has no readable sheet"));
  for (auto row : sheet.child("worksheet").child("sheetData").children("row")) {
    if (table.rows.size() >= maxRows)
      break;
    std::vector<std::string> cells;
    for (auto cell : row.children("c")) {
      const std::string type = cell.attribute("t").value();
      std::string value;
      if (type == "inlineStr") {
        value = itemText(cell.child("is"));
      } else if (type == "s") {
        // A cell without a value gets shared.size() as its index, which fails the range test and
        // so yields an empty string.
        const auto index = cell.child("v").text().as_ullong(shared.size());
        value = index < shared.size() ? shared[index] : std::string();
      } else {
        value = cell.child("v").text().get();
      }
      size_t column = cells.size();
      // Sheets may leave out empty cells. After A1, a cell C1 finds one cell stored and parses to
      // 2, so the row grows to three and B stays empty. A cell with no usable reference, or one
      // pointing backwards, goes after the last cell. The cap bounds how far a single reference
      // can stretch a row.
      if (auto parsed = columnOf(cell.attribute("r").value()); parsed && *parsed >= cells.size())
        column = std::min<size_t>(*parsed, 1000);
      cells.resize(std::max(cells.size(), column + 1));
      cells[column] = std::move(value);
    }
    table.rows.push_back(std::move(cells));
  }
  return table;
}

}  // namespace

DocumentTable parseCsvTable(std::string_view text) {
  DocumentTable table;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;
  auto endField = [&] {
    row.push_back(std::move(field));
    // A moved-from string has no guaranteed content, so it is cleared before the next field
    // starts.
    field.clear();
    fieldStarted = false;
  };
  auto endRow = [&] {
    endField();
    table.rows.push_back(std::move(row));
    row.clear();
  };
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first cell.
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\r' || c == '\n') {
      // Takes "\r\n" as one line end, so it does not produce an extra empty row.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      endRow();
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  // Stores a last row that has no line end. After a final line end nothing is pending, so no empty
  // row is added; a last field of just "" still counts, through fieldStarted.
  if (fieldStarted || !field.empty() || !row.empty())
    endRow();
  return table;
}

Result<DocumentTable> readDocumentTable(const std::filesystem::path& path, size_t maxRows) {
  const std::string ext = lowercaseExtension(path);
  if (ext == ".xlsx")
    return readWorkbook(path, maxRows);
  if (ext != ".csv")
    return fail(tableError("not a table document"));
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return fail(tableError("no such file"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto table = parseCsvTable(text);
  // The CSV text is parsed in full and then cut, whereas readWorkbook() stops at the limit by
  // itself.
  if (table.rows.size() > maxRows)
    table.rows.resize(maxRows);
  return table;
}

}  // namespace platform::ui
