// What a document preview shows of its file: a CSV file and a workbook's first sheet as a table,
// a PDF's first page; and the readers behind it (CSV quoting, workbook parts, PDF pages).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/graphics/PdfContext.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/DocumentTable.h"
#include "platform/ui/PreviewController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"

using namespace platform::ui;
namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// The path is held by value, so an item outlives the test's own variables. The title is fixed and
// does not follow the file's name.
class DocumentPreviewItem : public PreviewItem {
 public:
  explicit DocumentPreviewItem(fs::path path) : path_(std::move(path)) {}
  std::string previewItemURL() const override { return fileURLForPath(path_); }
  std::string previewItemTitle() const override { return "Report"; }

 private:
  fs::path path_;
};

// Offers exactly one item and builds it anew from the current path at each request. Assigning path
// therefore changes what the next presentation shows, without a new source or controller.
class DocumentPreviewSource : public PreviewControllerDataSource {
 public:
  explicit DocumentPreviewSource(fs::path path) : path(std::move(path)) {}
  int numberOfPreviewItems(PreviewController&) override { return 1; }
  std::shared_ptr<PreviewItem> previewItemAt(PreviewController&, int) override {
    return std::make_shared<DocumentPreviewItem>(path);
  }
  fs::path path;
};

// Binary mode keeps "\n" and "\r\n" byte for byte on every platform. The stream is a temporary
// that is destroyed at the end of its statement, so the contents are flushed and the file closed
// before the path is returned. A second call with the same name replaces the earlier contents.
fs::path documentPreviewTempFile(const std::string& name, const std::string& contents) {
  const fs::path path = fs::temp_directory_path() / ("vantaline-preview-" + name);
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

// Pixels of the image darker than a light grey: where something is drawn on the white page.
int documentPreviewInkPixels(const platform::graphics::Image& image,
                             int x0,
                             int y0,
                             int x1,
                             int y1) {
  // The ranges are half open: x1 and y1 are not counted. All three channels must be below 128, so
  // black text counts while pure red or a grey of 200 does not. A position for which the image
  // gives no pixel is skipped.
  int ink = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (auto p = image.pixel(x, y); p && p->red < 128 && p->green < 128 && p->blue < 128)
        ++ink;
  return ink;
}

}  // namespace

TEST(UiDocumentPreviewTest, CsvFieldsFollowTheQuotingRules) {
  struct Case {
    std::string text;
    Rows rows;
  };
  // Together these fix the row rules: a final line end adds no empty row, a missing one loses no
  // row, and "," alone is a row of two empty fields. The UTF-8 byte order mark must not become
  // part of the first heading. Its escape ends before "Name" because N is no hex digit; a heading
  // starting with A to F would need a split literal.
  const std::vector<Case> cases = {
      {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"\xEF\xBB\xBFName,\"Smith, Jo\"\n", {{"Name", "Smith, Jo"}}},
      {"\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
      {"\"two\nlines\",end\n", {{"two\nlines", "end"}}},
      {"a,,c\n,\n", {{"a", "", "c"}, {"", ""}}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseCsvTable(c.text).rows, c.rows) << c.text;
}

TEST(UiDocumentPreviewTest, AWorkbookShowsItsFirstSheetWithItsStrings) {
  // The result is either a table or an error, so it is asserted before anything is read through
  // it.
  const auto table =
      readDocumentTable(platform::testing::fixturesFolder() / "ui" / "preview-workbook.xlsx");
  ASSERT_TRUE(table) << table.error().description();
  // The first sheet is the workbook's first <sheet>, wherever its part is stored.
  EXPECT_EQ(table->sheetName, "Readings");
  // Empty cells keep their place as empty strings, so 82 stays under Diastolic and 128 under
  // Systolic. The outer parentheses stop the macro from splitting the braced list at its commas.
  EXPECT_EQ(table->rows, (Rows{{"Date", "Systolic", "Diastolic"},
                               {"05/13/2023", "", "82"},
                               {"05/14/2023", "128", ""}}));

  // Each refusal has its own cause: a workbook name on bytes that are no workbook, a file that
  // does not exist, and a .txt name on text that would parse as CSV.
  EXPECT_FALSE(readDocumentTable(documentPreviewTempFile("not-a-zip.xlsx", "plain text")));
  EXPECT_FALSE(readDocumentTable(fs::temp_directory_path() / "vantaline-preview-missing.csv"));
  EXPECT_FALSE(readDocumentTable(documentPreviewTempFile("notes.txt", "a,b")));
}

TEST(UiDocumentPreviewTest, APdfPageIsDrawnOnWhiteAtTheScaleAskedFor) {
  const fs::path path = fs::temp_directory_path() / "vantaline-preview-page.pdf";
  {
    // The block ends the writer's life before the file is read back, and close() has to succeed
    // first, since the reader below depends on a finished file.
    auto pdf = platform::graphics::PdfContext::create(path, platform::graphics::Size(200, 100));
    ASSERT_TRUE(pdf);
    (*pdf)->beginPage();
    (*pdf)->setFillColor(platform::graphics::Color(1, 0, 0));
    (*pdf)->fillRect(platform::graphics::Rect(0, 0, 100, 100));
    ASSERT_TRUE((*pdf)->close());
  }
  auto document = platform::graphics::PdfDocument::open(path);
  ASSERT_TRUE(document) << document.error().description();
  // Page indexes start at zero, so in this one-page document index 1 is already past the end and
  // gives an empty result rather than a default size.
  EXPECT_EQ((*document)->pageCount(), 1);
  EXPECT_EQ((*document)->pageSize(0), platform::graphics::Size(200, 100));
  EXPECT_FALSE((*document)->pageSize(1));
  // Scale 2 turns 200 x 100 points into a bitmap 400 pixels wide, while size() still answers in
  // points.
  auto page = (*document)->renderPage(0, 2);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->pixelWidth(), 400);
  EXPECT_EQ(page->size(), platform::graphics::Size(200, 100));
  // Pixel coordinates are halved to get points: 20 is x = 10, inside the red square that ends at
  // 100, and 380 is x = 190, outside it. Both samples lie at half the page's height.
  const auto left = page->pixel(20, 100);
  const auto right = page->pixel(380, 100);
  ASSERT_TRUE(left && right);
  // The red is compared loosely, but paper that nothing was drawn on must be exactly opaque white.
  EXPECT_GT(left->red, 200);
  EXPECT_LT(left->green, 50);
  EXPECT_EQ(*right, (platform::graphics::Pixel{255, 255, 255, 255}));
  EXPECT_FALSE((*document)->renderPage(1, 2));

  EXPECT_FALSE(platform::graphics::PdfDocument::open(documentPreviewTempFile("bad.pdf", "%PDF-")));
  EXPECT_FALSE(
      platform::graphics::PdfDocument::open(fs::temp_directory_path() / "vantaline-none.pdf"));
}

// A table wider and longer than the page is drawn whole at its size: the page scrolls over it to
// its last column and its last row.
TEST(UiDocumentPreviewTest, ATableLargerThanThePageScrollsToItsLastColumnAndRow) {
  AppHarness harness;
  auto screen = std::make_shared<ViewController>();
  harness.show(screen);
  std::string csv =
      "Date,Time,Systolic (mmHg),Diastolic (mmHg),Pulse (bpm),Irregular,Notes,Source\n";
  // With the heading this makes 61 rows of eight columns, enough to overflow the page both ways.
  for (int i = 0; i < 60; ++i)
    csv += "Nov 14 2023,8:30 AM,128,82,64,No,After breakfast,Monitor\n";
  auto source =
      std::make_shared<DocumentPreviewSource>(documentPreviewTempFile("wide-and-long.csv", csv));
  auto preview = std::make_shared<PreviewController>();
  preview->setDataSource(source);
  screen->present(preview, false);
  harness.settle();

  auto page = preview->documentScrollView();
  auto document = preview->documentView();
  ASSERT_EQ(document->kind(), DocumentPreviewView::Kind::table);
  const Size table = document->tableSize();
  // The premise of the test: if the table fitted in either direction, there would be no scrolling
  // to check that way.
  ASSERT_GT(table.width, page->bounds().size.width);
  ASSERT_GT(table.height, page->bounds().size.height);
  EXPECT_EQ(page->contentSize().width, table.width);
  EXPECT_EQ(page->contentSize().height, table.height);
  EXPECT_EQ(document->bounds().size.width, table.width);

  // A finger brings the table's far corner into sight.
  page->scrollRectToVisible(Rect(table.width - 1, table.height - 1, 1, 1), false);
  harness.settle();
  // The furthest offset is the content's size less the visible size: a table 900 wide in a page
  // 400 wide would stop at 500.
  EXPECT_NEAR(page->contentOffset().x, table.width - page->bounds().size.width, 0.5);
  EXPECT_NEAR(page->contentOffset().y, table.height - page->bounds().size.height, 0.5);
  // The last column's heading scrolls away upwards; its last cell ("Monitor") shows whole.
  const double lastWidth = document->columnWidths().back();
  // The cell is the last column's width by one row, measured back from the table's far corner. It
  // is converted after the scroll has settled, because its place in the window depends on the
  // offset, and is then used directly as pixels of a snapshot taken at scale 1.
  const Rect lastCell =
      document->convertRectTo(Rect(table.width - lastWidth, table.height - document->rowHeight(),
                                   lastWidth, document->rowHeight()),
                              nullptr);
  auto picture = snapshotImage(1);
  ASSERT_TRUE(picture);
  EXPECT_LE(lastCell.maxX(), screen->view()->bounds().size.width + 0.5);
  // Two pixels are left out on each side so that anything drawn along the cell's edges does not
  // count as its text.
  EXPECT_GT(documentPreviewInkPixels(*picture, int(lastCell.minX()) + 2, int(lastCell.minY()) + 2,
                                     int(lastCell.maxX()) - 2, int(lastCell.maxY()) - 2),
            10);
  screen->dismiss(false);
}

TEST(UiDocumentPreviewTest, ThePreviewDrawsItsDocumentBetweenItsBars) {
  AppHarness harness;
  auto screen = std::make_shared<ViewController>();
  harness.show(screen);
  auto source = std::make_shared<DocumentPreviewSource>(documentPreviewTempFile(
      "report.csv",
      "Date,Time,Systolic,Diastolic\n05/13/2023,08:00,128,82\n05/14/2023,08:05,"
      "131,84\n"));
  auto preview = std::make_shared<PreviewController>();
  preview->setDataSource(source);
  screen->present(preview, false);
  harness.settle();

  auto document = preview->documentView();
  ASSERT_EQ(document->kind(), DocumentPreviewView::Kind::table);
  // The heading line counts as a row: one heading and two readings make three.
  EXPECT_EQ(document->table().rows.size(), 3u);
  ASSERT_EQ(document->columnWidths().size(), 4u);
  // The scroll view must touch both bars exactly, with neither a gap nor an overlap.
  EXPECT_EQ(preview->documentScrollView()->frame().minY(),
            preview->navigationBar()->frame().maxY());
  EXPECT_EQ(preview->documentScrollView()->frame().maxY(), preview->toolbar()->frame().minY());
  // Every column holds text in every row: the table is drawn, not a blank page.
  auto picture = snapshotImage(*document, 1);
  ASSERT_TRUE(picture);
  // Running left edge of the current column, the sum of the widths before it.
  double x = 0;
  for (double width : document->columnWidths()) {
    for (int row = 0; row < 3; ++row) {
      const int y = static_cast<int>(document->rowHeight() * row);
      EXPECT_GT(documentPreviewInkPixels(*picture, int(x) + 2, y + 2, int(x + width) - 2,
                                         int(y + document->rowHeight()) - 2),
                10)
          << "column at " << x << ", row " << row;
    }
    x += width;
  }
  screen->dismiss(false);

  // A PDF: its first page fills the width between the margins.
  const fs::path pdfPath = fs::temp_directory_path() / "vantaline-preview-report.pdf";
  {
    // The second page is left blank on purpose: if it were shown instead of the first, the ink
    // count at the end would find no band.
    auto pdf =
        platform::graphics::PdfContext::create(pdfPath, platform::graphics::PdfContext::letter);
    ASSERT_TRUE(pdf);
    (*pdf)->beginPage();
    (*pdf)->setFillColor(platform::graphics::Color(0, 0, 0));
    (*pdf)->fillRect(platform::graphics::Rect(50, 50, 512, 40));
    (*pdf)->beginPage();
    ASSERT_TRUE((*pdf)->close());
  }
  // The same controller is presented again with only the path changed. The document view fetched
  // earlier is still the one examined, so it has to switch from table to PDF in place.
  source->path = pdfPath;
  screen->present(preview, false);
  harness.settle();
  ASSERT_EQ(document->kind(), DocumentPreviewView::Kind::pdf);
  const auto page = document->pageRect();
  EXPECT_DOUBLE_EQ(page.size.width,
                   document->bounds().size.width - 2 * DocumentPreviewView::pageMargin);
  // A letter page is 612 x 792 points, so fitting the width must keep a height of about 1.294
  // times that width.
  EXPECT_NEAR(page.size.height / page.size.width, 792.0 / 612.0, 1e-9);
  picture = snapshotImage(*document, 1);
  ASSERT_TRUE(picture);
  // View units per PDF point: a page shown 306 wide gives 0.5, which puts PDF x = 60 at 30 from
  // the page's left edge. The probe, 60 to 550 by 55 to 85, stays inside the band, 50 to 562 by 50
  // to 90, so rounding cannot take it off the edge.
  const double k = page.size.width / 612;
  EXPECT_GT(
      documentPreviewInkPixels(*picture, int(page.origin.x + 60 * k), int(page.origin.y + 55 * k),
                               int(page.origin.x + 550 * k), int(page.origin.y + 85 * k)),
      100)
      << "the page's black band is drawn";
  screen->dismiss(false);
}
