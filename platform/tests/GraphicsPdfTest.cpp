// A three-page report of mixed page sizes, checked with the poppler tools: page count and sizes
// (pdfinfo), texts (pdftotext), no raster images for the grid (pdfimages) and strokes cut at the
// grid (a page rendered back with pdftoppm).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/graphics/PdfContext.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/testing/Reset.h"

using namespace platform::graphics;
namespace files = platform::files;

namespace {

constexpr double kMillimetre = 72 / 25.4;
const std::string kLongNotes =
    "Felt dizzy after climbing the stairs, measured again after ten minutes of rest";
const std::string kLongName = "Maximilian Alexander Wolfgang Bartholomew-Featherstonehaugh";

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";  // paths made by the test, without quotes in them
}

Rect gridRect(Size page) {
  return Rect((page.width - 200 * kMillimetre) / 2, 80, 200 * kMillimetre, 240 * kMillimetre);
}

Pattern gridPattern() {
  const double cell = 5 * kMillimetre;
  return Pattern::create(Rect(0, 0, cell, cell), cell, cell, [cell](GraphicsContext& c) {
    c.setStrokeColor(Color::white(0.5));
    c.setLineWidth(0.3);
    Path lines;
    lines.moveTo({cell, 0});
    lines.lineTo({cell, cell});
    lines.lineTo({0, cell});
    c.stroke(lines);
    c.setFillColor(Color::white(0.7));
    for (int a = 1; a <= 4; ++a)
      for (int b = 1; b <= 4; ++b)
        c.fillRect(Rect(a * kMillimetre - 0.15, b * kMillimetre - 0.15, 0.3, 0.3));
  });
}

// A 60 x 30 pixel logo that went through PNG.
Image logo() {
  Image image(60, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      image.setPixel(x, y, Pixel{0x2D, 0x9F, 0x86, 255});
  return Image::decode(*image.pngData()).value();
}

void drawPage(GraphicsContext& c, Size page, int number, int count, const Pattern& grid) {
  Font title = *FontRegistry::shared().font("Arial-BoldMT", 8.5);
  Font regular = *FontRegistry::shared().font("Arial", 8.5);
  Rect g = gridRect(page);
  c.saveGState();
  // Header rows: a title and a value truncated to its column.
  auto row = [&](double y, const std::string& name, const std::string& value, LineBreakMode mode) {
    AttributedString t(name, {title}, {.lineBreakMode = LineBreakMode::byTruncatingTail});
    AttributedString v(value, {regular}, {.lineBreakMode = mode});
    c.drawText(t, Rect(g.minX(), y, 60, t.size().height));
    c.drawText(v, Rect(g.minX() + 60, y, 140, v.size().height));
  };
  row(20, "Patient:", kLongName, LineBreakMode::byTruncatingMiddle);
  row(32, "Heart Rate:", "72 BPM", LineBreakMode::byTruncatingTail);
  row(44, "Notes:", kLongNotes, LineBreakMode::byTruncatingTail);
  c.drawImage(logo(), Rect(g.maxX() - 30 * kMillimetre, 10, 30 * kMillimetre, 15 * kMillimetre));

  c.saveGState();
  c.setFillPattern(grid);
  c.setPatternPhase({g.minX(), g.minY()});
  c.fillRect(g);
  c.restoreGState();
  c.setLineWidth(0.4);
  c.strokeRect(g);

  // A trace that runs past both sides of the grid, cut by the clip.
  c.saveGState();
  c.clipToRect(g);
  c.setLineWidth(2);
  c.setLineJoin(LineJoin::round);
  double baseline = g.minY() + 30 * kMillimetre;
  Path trace;
  trace.moveTo({g.minX() - 40, baseline});
  trace.lineTo({g.minX() + 100, baseline});
  trace.lineTo({g.minX() + 105, baseline - 30});
  trace.lineTo({g.minX() + 110, baseline});
  trace.lineTo({g.maxX() + 40, baseline});
  c.stroke(trace);
  c.restoreGState();

  AttributedString footer("Page " + std::to_string(number) + " of " + std::to_string(count),
                          TextAttributes(FontRegistry::shared().font("Arial", 7).value()));
  Size fs = footer.size();
  c.drawText(footer, Rect(g.maxX() - fs.width, g.maxY() + kMillimetre, fs.width, fs.height));
  c.restoreGState();
}

const Size kPages[] = {PdfContext::letter, PdfContext::a4, PdfContext::letter};

}  // namespace

class GraphicsPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    dir = files::makeTemporaryDirectory("graphics-pdf");
  }
  void TearDown() override { (void)files::remove(dir); }

  std::filesystem::path writeReport() {
    auto path = dir / "report.pdf";
    auto pdf = PdfContext::create(path, PdfContext::letter);
    EXPECT_TRUE(pdf.has_value());
    if (!pdf)
      return path;
    Pattern grid = gridPattern();
    for (int i = 0; i < 3; ++i) {
      (*pdf)->beginPage(kPages[i]);
      drawPage(**pdf, kPages[i], i + 1, 3, grid);
    }
    EXPECT_EQ((*pdf)->pageCount(), 3);
    auto closed = (*pdf)->close();
    EXPECT_TRUE(closed.has_value());
    return path;
  }

  // The page rendered back by poppler at one pixel per point.
  std::optional<Image> renderPage(const std::filesystem::path& pdf, int page) {
    std::string prefix = (dir / ("page" + std::to_string(page))).string();
    std::string n = std::to_string(page);
    run("pdftoppm -png -r 72 -f " + n + " -l " + n + " -singlefile " + quoted(pdf) + " '" + prefix +
        "' 2>&1");
    auto png = files::readFile(prefix + ".png");
    if (!png)
      return std::nullopt;
    auto image = Image::decode(*png);
    if (!image)
      return std::nullopt;
    return *image;
  }

  // The rightmost column left of the logo with dark pixels in rows [top, bottom); -1 without any.
  static int inkEnd(const Image& image, int top, int bottom) {
    int logoLeft = int(gridRect(PdfContext::letter).maxX() - 30 * kMillimetre);
    int last = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < logoLeft; ++x)
        if (image.pixel(x, y)->red < 160)
          last = std::max(last, x);
    return last;
  }

  std::filesystem::path dir;
};

TEST_F(GraphicsPdfTest, ThreePagesOfMixedSizes) {
  auto path = writeReport();
  std::string info = run("pdfinfo -f 1 -l 3 " + quoted(path) + " 2>&1");
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  std::regex pageSize(R"(Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts)");
  int seen = 0;
  for (std::sregex_iterator it(info.begin(), info.end(), pageSize), end; it != end; ++it) {
    int page = std::stoi((*it)[1]);
    ASSERT_GE(page, 1);
    ASSERT_LE(page, 3);
    EXPECT_NEAR(std::stod((*it)[2]), kPages[page - 1].width, 0.01) << "page " << page;
    EXPECT_NEAR(std::stod((*it)[3]), kPages[page - 1].height, 0.01) << "page " << page;
    ++seen;
  }
  EXPECT_EQ(seen, 3) << info;
}

TEST_F(GraphicsPdfTest, HeaderTextsAreText) {
  auto path = writeReport();
  std::string text = run("pdftotext -enc UTF-8 " + quoted(path) + " - 2>&1");
  for (const char* expected :
       {"Patient:", "Heart Rate:", "72 BPM", "Notes:", "Page 1 of 3", "Page 2 of 3", "Page 3 of 3"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  // A truncated value shows an ellipsis; the text layer keeps the words it stands for.
  EXPECT_NE(text.find(kLongNotes), std::string::npos) << text;
  // The Arial stand-in is embedded.
  std::string fonts = run("pdffonts " + quoted(path) + " 2>&1");
  EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
}

TEST_F(GraphicsPdfTest, LongValuesAreTruncatedToTheirColumn) {
  auto path = writeReport();
  auto page = renderPage(path, 1);
  ASSERT_TRUE(page.has_value());
  Rect g = gridRect(PdfContext::letter);
  double columnEnd = g.minX() + 60 + 140;
  int patient = inkEnd(*page, 20, 30), rate = inkEnd(*page, 32, 42), notes = inkEnd(*page, 44, 54);
  EXPECT_LE(patient, columnEnd);
  EXPECT_GT(patient, columnEnd - 15);
  EXPECT_LE(notes, columnEnd);
  EXPECT_GT(notes, columnEnd - 15);
  EXPECT_LT(rate, g.minX() + 60 + 40);  // short values are drawn whole
  // Both truncated rows are one line: nothing between them and the next row.
  EXPECT_LT(inkEnd(*page, 55, 79), 0);
}

TEST_F(GraphicsPdfTest, GridPatternStaysVector) {
  auto path = writeReport();
  auto bytes = files::readFile(path);
  ASSERT_TRUE(bytes.has_value());
  // The only raster images are the logos, one a page, at their own pixel size.
  std::string list = run("pdfimages -list " + quoted(path) + " 2>&1");
  std::regex imageRow(R"(^\s*(\d+)\s+\d+\s+image\s+(\d+)\s+(\d+))", std::regex::multiline);
  int images = 0;
  for (std::sregex_iterator it(list.begin(), list.end(), imageRow), end; it != end; ++it) {
    EXPECT_EQ((*it)[2], "60") << list;
    EXPECT_EQ((*it)[3], "30") << list;
    ++images;
  }
  EXPECT_EQ(images, 3) << list;
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2 + 3) << list;
}

TEST_F(GraphicsPdfTest, StrokesAreCutAtTheGrid) {
  auto path = writeReport();
  auto image = renderPage(path, 2);
  ASSERT_TRUE(image.has_value());
  Rect g = gridRect(PdfContext::a4);
  int y = int(g.minY() + 30 * kMillimetre);
  EXPECT_LT(image->pixel(int(g.minX() + 50), y)->red, 60);              // the trace inside the grid
  EXPECT_EQ(image->pixel(int(g.maxX() + 12), y)->red, 255);             // cut off on the right
  EXPECT_EQ(image->pixel(int(g.minX() - 12), y)->red, 255);             // and on the left
  EXPECT_LT(image->pixel(int(g.minX() + 105), int(y - 25))->red, 120);  // the spike
  auto logoPixel = image->pixel(int(g.maxX() - 15 * kMillimetre), 20);  // the logo
  EXPECT_NEAR(logoPixel->green, 0x9F, 4);
  EXPECT_NEAR(logoPixel->red, 0x2D, 4);

  // The same page recorded: the stroke's visible part is the grid.
  RecordingContext recording(PdfContext::a4);
  drawPage(recording, PdfContext::a4, 2, 3, gridPattern());
  auto strokes = recording.operations(OperationKind::stroke);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_LT(strokes[1].bounds.minX(), g.minX() - 30);
  EXPECT_NEAR(strokes[1].visibleBounds.minX(), g.minX(), 1.0 / 256);
  EXPECT_NEAR(strokes[1].visibleBounds.maxX(), g.maxX(), 1.0 / 256);
}

TEST_F(GraphicsPdfTest, FailuresAreReported) {
  auto missingFolder = PdfContext::create(dir / "no" / "such" / "folder.pdf", PdfContext::a4);
  ASSERT_FALSE(missingFolder.has_value());
  EXPECT_EQ(missingFolder.error().code(), int(GraphicsErrorCode::cannotCreateContext));
  EXPECT_FALSE(PdfContext::create(dir / "x.pdf", Size{0, 100}).has_value());

  // Drawing before the first page or after closing is ignored; closing twice is harmless.
  auto pdf = PdfContext::create(dir / "ok.pdf", PdfContext::a4);
  ASSERT_TRUE(pdf.has_value());
  (*pdf)->fillRect(Rect(0, 0, 10, 10));
  (*pdf)->beginPage();
  (*pdf)->fillRect(Rect(0, 0, 10, 10));
  EXPECT_TRUE((*pdf)->close().has_value());
  (*pdf)->fillRect(Rect(0, 0, 10, 10));
  (*pdf)->beginPage();
  EXPECT_TRUE((*pdf)->close().has_value());
  EXPECT_EQ((*pdf)->pageCount(), 1);
  std::string info = run("pdfinfo " + quoted(dir / "ok.pdf") + " 2>&1");
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
}
