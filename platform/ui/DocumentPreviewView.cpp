/*
 * Shows one file in one of three forms, chosen when the path is set. setDocument() does the
 * reading and measuring: it renders a PDF page to an image, or loads a table and works out its
 * column widths, and records the outcome in kind_. draw() then only dispatches on kind_ and paints
 * from those stored results, so it never touches the file. The public size methods use the same
 * widths, row height and page rectangle as the drawing, which lets a caller size the view to
 * match.
 */
#include "platform/ui/DocumentPreviewView.h"

#include <algorithm>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

namespace {

constexpr double kDocumentCellFontSize = 13;
constexpr double kDocumentMinColumnWidth = 44;

graphics::Font documentCellFont(bool bold) {
  return graphics::FontRegistry::shared().systemFont(
      kDocumentCellFontSize,
      bold ? graphics::SystemFontWeight::semibold : graphics::SystemFontWeight::regular);
}

// Used both to measure the columns and to draw the cells, so a change of font or style here alters
// both together and the widths keep fitting the text.
graphics::AttributedString documentCellText(const std::string& text, bool bold) {
  graphics::ParagraphStyle style;
  style.alignment = graphics::TextAlignment::left;
  style.lineBreakMode = graphics::LineBreakMode::byClipping;
  // A cell shows one line: line breaks inside a field read as spaces.
  std::string line = text;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  return graphics::AttributedString(
      line, graphics::TextAttributes(documentCellFont(bold), graphics::Color::white(0.1)), style);
}

}  // namespace

void DocumentPreviewView::setDocument(const std::optional<std::filesystem::path>& path) {
  // The old results are dropped before anything is read, so a file that fails to load cannot leave
  // the previous file's page or table behind.
  kind_ = Kind::none;
  table_ = {};
  columnWidths_.clear();
  page_.reset();
  path_ = path.value_or(std::filesystem::path());
  if (path) {
    std::string ext = path->extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Assumed until a branch below succeeds. Kind::pdf is set only once page_ holds an image,
    // which draw() relies on when it dereferences page_.
    kind_ = Kind::unreadable;
    if (ext == ".pdf") {
      if (auto document = graphics::PdfDocument::open(*path);
          document && (*document)->pageCount()) {
        if (auto image = (*document)->renderPage(0, Screen::main().scale())) {
          page_ = std::move(*image);
          kind_ = Kind::pdf;
        }
      }
    } else if (auto table = readDocumentTable(*path)) {
      table_ = std::move(*table);
      kind_ = Kind::table;
      for (size_t r = 0; r < table_.rows.size(); ++r) {
        const auto& row = table_.rows[r];
        // Rows can differ in length, so the list grows to the longest row met so far; new columns
        // start at the minimum width.
        if (columnWidths_.size() < row.size())
          columnWidths_.resize(row.size(), kDocumentMinColumnWidth);
        for (size_t c = 0; c < row.size(); ++c) {
          const double width = documentCellText(row[c], r == 0).size().width + 2 * cellPadding;
          // With 8 points of padding on each side, a text 100 wide asks for 116, one 10 wide is
          // raised to 44 and one 300 wide is held at 240.
          columnWidths_[c] = std::clamp(std::max(columnWidths_[c], width), kDocumentMinColumnWidth,
                                        maxColumnWidth);
        }
      }
    }
  }
  setNeedsDisplay();
}

// The regular font sets the height for the bold first row too, so a row's top is simply its index
// times this value.
double DocumentPreviewView::rowHeight() const {
  return documentCellFont(false).lineHeight() + 12;
}

Size DocumentPreviewView::tableSize() const {
  double width = 0;
  for (double w : columnWidths_)
    width += w;
  return Size(width, rowHeight() * static_cast<double>(table_.rows.size()));
}

// The width decides the scale and the height follows the page's proportions, even past the view's
// bottom. In a view 324 wide, a 600 by 800 page gets 324 - 24 = 300 by 400, placed at (12, 12).
Rect DocumentPreviewView::pageRect() const {
  if (!page_)
    return {};
  const Rect b = bounds();
  const Size size = page_->size();
  const double width = std::max(0.0, b.size.width - 2 * pageMargin);
  const double height = size.width > 0 ? width * size.height / size.width : 0;
  return Rect(pageMargin, pageMargin, width, height);
}

void DocumentPreviewView::draw(graphics::GraphicsContext& context, const Rect& rect) {
  View::draw(context, rect);
  switch (kind_) {
    case Kind::none:
      return;
    case Kind::pdf: {
      const Rect page = pageRect();
      context.setFillColor(graphics::Color::white(0, 0.18));
      // Half a point larger than the page on each side and painted before it, so it remains as a
      // thin rim around the image.
      context.fillRect(Rect(page.origin.x - 0.5, page.origin.y - 0.5, page.size.width + 1,
                            page.size.height + 1));
      context.drawImage(*page_, page);
      return;
    }
    case Kind::table:
      drawTable(context);
      return;
    case Kind::unreadable:
      drawName(context);
      return;
  }
}

void DocumentPreviewView::drawTable(graphics::GraphicsContext& context) const {
  const Rect b = bounds();
  const double height = rowHeight();
  double tableWidth = 0;
  for (double w : columnWidths_)
    tableWidth += w;
  const double rowsHeight = height * static_cast<double>(table_.rows.size());
  context.setFillColor(graphics::Color::whiteColor());
  context.fillRect(
      Rect(0, 0, std::min(tableWidth, b.size.width), std::min(rowsHeight, b.size.height)));
  context.setFillColor(graphics::Color::white(0.94));
  if (!table_.rows.empty())
    context.fillRect(Rect(0, 0, std::min(tableWidth, b.size.width), height));

  // Keeps text and grid lines of partly visible cells inside the view; the matching restore at the
  // end removes the clip again.
  context.saveGState();
  context.clipToRect(Rect(0, 0, b.size.width, b.size.height));
  for (size_t r = 0; r < table_.rows.size(); ++r) {
    const double y = height * static_cast<double>(r);
    if (y >= b.size.height)
      break;
    double x = 0;
    const auto& row = table_.rows[r];
    // Runs over the columns and not over the row's own cells, so a short row just leaves its last
    // cells blank.
    for (size_t c = 0; c < columnWidths_.size() && x < b.size.width; ++c) {
      const double width = columnWidths_[c];
      if (c < row.size() && !row[c].empty()) {
        const auto text = documentCellText(row[c], r == 0);
        const double textHeight = text.size().height;
        context.drawText(text, Rect(x + cellPadding, y + (height - textHeight) / 2,
                                    width - 2 * cellPadding, textHeight));
      }
      x += width;
    }
  }
  // The grid: a line under each row and after each column.
  context.setFillColor(graphics::Color::white(0.8));
  const double gridBottom = std::min(rowsHeight, b.size.height);
  const double gridRight = std::min(tableWidth, b.size.width);
  for (size_t r = 1; r <= table_.rows.size(); ++r) {
    // The line takes the last half point of the row above it: with rows 28 high the first one
    // covers 27.5 to 28.
    const double y = height * static_cast<double>(r);
    if (y > b.size.height)
      break;
    context.fillRect(Rect(0, y - 0.5, gridRight, 0.5));
  }
  double x = 0;
  for (double width : columnWidths_) {
    x += width;
    if (x > b.size.width)
      break;
    context.fillRect(Rect(x - 0.5, 0, 0.5, gridBottom));
  }
  context.restoreGState();
}

void DocumentPreviewView::drawName(graphics::GraphicsContext& context) const {
  const Rect b = bounds();
  graphics::ParagraphStyle style;
  style.alignment = graphics::TextAlignment::center;
  const graphics::AttributedString name(
      path_.filename().string(),
      graphics::TextAttributes(graphics::FontRegistry::shared().systemFont(17),
                               graphics::Color::white(0.4)),
      style);
  // Measured with 20 points free on the left and right, the same width it is drawn in, so a
  // wrapped name is still centred vertically.
  const Size size = name.boundingSize(Size(b.size.width - 40, b.size.height));
  context.drawText(name,
                   Rect(20, (b.size.height - size.height) / 2, b.size.width - 40, size.height));
}

}  // namespace platform::ui
