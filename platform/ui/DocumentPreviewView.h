// DocumentPreviewView: what a document preview shows of a file. A PDF shows its first page
// fitted to the view's width on a grey backdrop; a CSV file and a workbook (its first sheet) show
// their cells as a table from the top left, the first row set in bold, each column as wide as its
// widest text (up to a limit, longer texts clipped at the cell's edge), what does not fit cut at
// the view's edges (the preview makes the view as large as the table and scrolls it). Any other or
// unreadable file shows its name. The file is read when it is set, not at each drawing.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/DocumentTable.h"
#include "platform/ui/View.h"

namespace platform::ui {

class DocumentPreviewView : public View {
 public:
  enum class Kind { none, pdf, table, unreadable };

  static constexpr double pageMargin = 12;
  static constexpr double cellPadding = 8;
  static constexpr double maxColumnWidth = 240;

  // Reads the file (nullopt: shows nothing).
  void setDocument(const std::optional<std::filesystem::path>& path);

  Kind kind() const { return kind_; }
  const DocumentTable& table() const { return table_; }
  // The page drawn for a PDF (its first), at the screen's scale.
  const std::optional<graphics::Image>& page() const { return page_; }
  // Where the page is drawn, in the view's bounds (PDF only).
  Rect pageRect() const;
  // Column widths and the row height of a table, as drawn.
  const std::vector<double>& columnWidths() const { return columnWidths_; }
  double rowHeight() const;
  // The whole table's size: its columns side by side, its rows one under another.
  Size tableSize() const;

  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  void drawTable(graphics::GraphicsContext& context) const;
  void drawName(graphics::GraphicsContext& context) const;

  Kind kind_ = Kind::none;
  std::filesystem::path path_;
  DocumentTable table_;
  std::vector<double> columnWidths_;
  std::optional<graphics::Image> page_;
};

}  // namespace platform::ui
