/*
 * Lays out an ECG recording on pages at paper scale and draws it through a page sink. exportPdf
 * opens and checks the recording, counts the pages, fixes the header, grid and footer rectangles,
 * and then fills page after page. The running sample position `drawn` ties the loop together: it
 * is where the next read starts, it tells which beats belong to a row, and while it is 0 a
 * calibration pulse is drawn. The static helpers each draw one layer, and they share the row
 * positions and pulse width with exportPdf, so those numbers must change together. The sink is
 * used in the order open, beginPage for each page, close, with discard after a failed close.
 */
#include "PDF6LeadReport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "PDFErrors.h"
#include "VXQPDFFooter.h"
#include "VXQPDFHeader.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQStringFormat.h"
#include "interface/KVQUtils.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/PdfContext.h"
#include "recording/ECGFile.h"
#include "screens/ZQEcgRedisplayDataSource.h"

namespace ritmova {

using platform::graphics::Color;
using platform::graphics::GraphicsContext;
using platform::graphics::LineJoin;
using platform::graphics::Path;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Size;

namespace {

// The largest int16_t value is a marker for "no sample" and must not be drawn as an amplitude.
constexpr int16_t kMissingSample = 32767;
// At 25 mm/s the width holds 8 s. The height fits four rows 60 mm apart, or six leads 35 mm apart
// with the first baseline at 30 mm and the last at 205 mm.
constexpr double kGridWidthMm = 200;
constexpr double kGridHeightMm = 240;

// The PDF file behind the sink; a file that could not be finished is removed.
class PdfFileSink : public PDF6LeadPageSink {
 public:
  explicit PdfFileSink(std::string path) : path_(std::move(path)) {}
  bool open(Size pageSize) override {
    pageSize_ = pageSize;
    auto made = platform::graphics::PdfContext::create(path_, pageSize);
    if (!made)
      return false;
    context_ = std::move(*made);
    return true;
  }
  // Needs an open() that returned true, because the context is dereferenced without a test.
  GraphicsContext& beginPage() override {
    context_->beginPage(pageSize_);
    return *context_;
  }
  bool close() override { return context_ && context_->close().has_value(); }
  void discard() override {
    // The context is destroyed before its file is removed, so it can't touch the file afterwards.
    context_.reset();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

 private:
  std::string path_;
  Size pageSize_;
  std::unique_ptr<platform::graphics::PdfContext> context_;
};

// The text of a fixed-width field: up to its first NUL, invalid UTF-8 replaced by U+FFFD.
std::string fieldText(const char* field, size_t width) {
  // The search stops at the field's width, so a field filled to the last byte without a NUL is
  // taken whole and nothing past it is read.
  const size_t length = std::find(field, field + width, '\0') - field;
  const auto* bytes = reinterpret_cast<const unsigned char*>(field);
  std::string out;
  for (size_t i = 0; i < length;) {
    const unsigned char c = bytes[i];
    // The lead byte tells how many continuation bytes follow: 0x41 gives 0, 0xC3 gives 1, 0xE2
    // gives 2, 0xF0 gives 3. The 9 marks a byte that can't start a character, such as a stray
    // 0x80, and fails the next test.
    size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
    // A sequence cut off by the end of the text is invalid. 0xC0 and 0xC1 could only start
    // overlong forms, and lead bytes above 0xF4 lie beyond U+10FFFF.
    bool valid = extra < 4 && i + extra < length && !(c == 0xC0 || c == 0xC1 || c > 0xF4);
    for (size_t k = 1; valid && k <= extra; ++k)
      valid = (bytes[i + k] & 0xC0) == 0x80;
    // Three-byte forms: a low second byte after 0xE0 is an overlong form, and a high one after
    // 0xED is a UTF-16 surrogate.
    if (valid && extra == 2)
      valid = !(c == 0xE0 && bytes[i + 1] < 0xA0) && !(c == 0xED && bytes[i + 1] >= 0xA0);
    // Four-byte forms: a low second byte after 0xF0 is overlong, and a high one after 0xF4 is
    // beyond U+10FFFF.
    if (valid && extra == 3)
      valid = !(c == 0xF0 && bytes[i + 1] < 0x90) && !(c == 0xF4 && bytes[i + 1] >= 0x90);
    if (valid) {
      out.append(field + i, extra + 1);
      i += extra + 1;
    } else {
      out += "\xEF\xBF\xBD";
      // Just one byte is skipped, so a valid character right after a broken one survives: E2 82 41
      // gives two replacement characters and then "A".
      ++i;
    }
  }
  return out;
}

// One lead of c frames as a stroked path from startX; missing samples leave gaps.
void strokeTrace(GraphicsContext& context,
                 const std::vector<ECGFrame>& frames,
                 int64_t count,
                 int lead,
                 double startX,
                 double baseline,
                 double stepX,
                 double ampY) {
  Path path;
  bool drawing = false;
  for (int64_t j = 0; j < count; ++j) {
    const int16_t v = frames[size_t(j)].leads[lead];
    if (v == kMissingSample) {
      drawing = false;
      continue;
    }
    // The sample's index sets x, so the trace keeps its timing across a gap. The page's y grows
    // downwards, so a positive value is subtracted to rise above the baseline.
    const Point p(startX + double(j) * stepX, baseline - double(v) * ampY);
    if (drawing)
      path.lineTo(p);
    else
      path.moveTo(p);
    drawing = true;
  }
  context.saveGState();
  context.setLineWidth(0.4);
  context.setLineJoin(LineJoin::round);
  context.setStrokeColor(Color::black());
  context.stroke(path);
  context.restoreGState();
}

// Leaves its line width and colour set on the context; callers save and restore the state around
// it.
void strokeLine(GraphicsContext& context, Point from, Point to, double width) {
  Path path;
  path.moveTo(from);
  path.lineTo(to);
  context.setLineWidth(width);
  context.setStrokeColor(Color::black());
  context.stroke(path);
}

}  // namespace

void PdfGridPatternCallback(GraphicsContext& context) {
  const double cell = pdfMillimetres(5);
  // The line lies wholly inside the cell (its centre half its width in from the cell's edge): a
  // line centred on the edge is cut to half its width by the cell, and viewers that raster such a
  // sliver drop it at some places of the page.
  constexpr double width = 0.3;
  const double edge = cell - width / 2;
  Path line;
  line.moveTo({edge, 0});
  line.lineTo({edge, edge});
  line.lineTo({0, edge});
  context.setLineWidth(width);
  context.setStrokeColor(Color::rgba(0.5, 0.5, 0.5, 1));
  context.stroke(line);
  context.setFillColor(Color::rgba(0.7, 0.7, 0.7, 1));
  // The dots stop at 4 mm because the cell's own line marks the fifth. Taking off 0.15, half the
  // dot's side, centres each dot on its millimetre crossing.
  for (int a = 1; a <= 4; ++a)
    for (int b = 1; b <= 4; ++b)
      context.fillRect(Rect(pdfMillimetres(a) - 0.15, pdfMillimetres(b) - 0.15, 0.3, 0.3));
}

platform::graphics::Pattern PDF6LeadReport::createGridPatternColor() {
  const double cell = pdfMillimetres(5);
  // The step equals the cell's size in both directions, so neighbouring cells meet without a gap.
  return platform::graphics::Pattern::create(Rect(0, 0, cell, cell), cell, cell,
                                             PdfGridPatternCallback);
}

// gridRect is in page units while ecgSize is in millimetres. The pattern is filled first, and the
// border, second lines and baselines go on top of it.
void PDF6LeadReport::drawGridInRect(const Rect& gridRect,
                                    Size /*paperSize*/,
                                    Size ecgSize,
                                    bool forDualLeadRecording,
                                    const platform::graphics::Pattern& gridPatternColor,
                                    GraphicsContext& context) {
  context.saveGState();
  // The cells start at the grid's top left corner.
  context.setPatternPhase(Size(gridRect.minX(), gridRect.minY()));
  context.setFillPattern(gridPatternColor);
  context.fillRect(gridRect);
  context.setLineWidth(0.4);
  context.setStrokeColor(Color::black());
  context.strokeRect(gridRect);
  // A width of 200 mm gives 8 seconds, and the loop draws the 7 lines between them, since the
  // border already marks both ends.
  const int seconds = static_cast<int>(std::ceil(ecgSize.width / 25));
  for (int k = 1; k < seconds; ++k) {
    const double x = gridRect.minX() + pdfMillimetres(25.0 * k);
    strokeLine(context, {x, gridRect.minY()}, {x, gridRect.minY() + pdfMillimetres(ecgSize.height)},
               0.3);
  }
  drawBaseLineInRect(gridRect, forDualLeadRecording ? 35 : 60, context);
  context.restoreGState();
}

void PDF6LeadReport::drawBaseLineInRect(const Rect& gridRect,
                                        double verticalSpacing,
                                        GraphicsContext& context) {
  // The cut to a whole number gives the row count: 240 / 35 = 6.86 makes 6 rows, 240 / 60 makes 4.
  // Baselines then lie at 30, 65 ... 205 mm or at 30, 90, 150, 210 mm, the same places where
  // exportPdf puts the traces.
  const int rows = static_cast<int>(kGridHeightMm / verticalSpacing);
  for (int i = 0; i < rows; ++i) {
    const double y = gridRect.minY() + pdfMillimetres(30 + i * verticalSpacing);
    // The border is 0.4 wide and centred on the edge, so it reaches 0.2 into the grid; the
    // baseline ends where it begins.
    strokeLine(context, {gridRect.minX(), y}, {gridRect.maxX() - 0.2, y}, 0.4);
  }
}

// The pulse leaves 2.5 mm blank, runs 2.5 mm along the baseline, rises for the flat top, and ends
// with another 2.5 mm of baseline. Just the flat top follows the time scale: the end lies 12.5 mm
// from the origin at 100 % and 10 mm at 50 %. exportPdf starts the trace at the returned x and
// computes the same width in pulseMm, so both must agree.
Point PDF6LeadReport::drawCalPulseAtOrigin(Point origin,
                                           double xScalePercent,
                                           double yScalePercent,
                                           GraphicsContext& context) {
  const double x = origin.x, y = origin.y;
  // At 100 % the top is 10 mm above the baseline, the height of one millivolt.
  const double top = y - pdfMillimetres(10 * yScalePercent / 100);
  const double flat = 5 * xScalePercent / 100;
  Path path;
  path.moveTo({x + pdfMillimetres(2.5), y});
  path.lineTo({x + pdfMillimetres(5), y});
  path.lineTo({x + pdfMillimetres(5), top});
  path.lineTo({x + pdfMillimetres(5 + flat), top});
  path.lineTo({x + pdfMillimetres(5 + flat), y});
  const Point end(x + pdfMillimetres(7.5 + flat), y);
  path.lineTo(end);
  context.saveGState();
  context.setLineWidth(1.5);
  context.setLineJoin(LineJoin::miter);
  context.stroke(path);
  context.restoreGState();
  return end;
}

// offset.x is the place of sample fromSample and offset.y the height of the time line, which spans
// the whole grid even when the trace starts after a pulse. With a sample rate of 0 the line is
// drawn without ticks, as the step can't be computed.
void PDF6LeadReport::drawBeatDetectionWithTimeLineForFile(ECGFile& file,
                                                          const Rect& gridRect,
                                                          Point offset,
                                                          uint64_t fromSample,
                                                          uint64_t length,
                                                          uint64_t sampleRate,
                                                          int64_t xScalePercent,
                                                          GraphicsContext& context) {
  context.saveGState();
  strokeLine(context, {gridRect.minX(), offset.y}, {gridRect.maxX(), offset.y}, 0.4);
  if (sampleRate > 0) {
    const double perSample = pdfMillimetres(25) / double(sampleRate) * double(xScalePercent) / 100;
    Path ticks;
    for (uint32_t i = 0, n = file.getNumberOfBeats(); i < n; ++i) {
      const uint64_t beat = file.getBeatSample(i);
      // The end is exclusive, so a beat on the border of two rows is ticked in the second one and
      // not twice. Refusing earlier beats also keeps the unsigned subtraction below from wrapping.
      if (beat < fromSample || beat >= fromSample + length)
        continue;
      // At 300 samples per second and 100 %, a beat 150 samples into the row lies 12.5 mm from its
      // start.
      const double x = offset.x + perSample * double(beat - fromSample);
      ticks.moveTo({x, offset.y - 0.2});
      ticks.lineTo({x, offset.y - 0.2 - pdfMillimetres(1)});
    }
    context.setLineWidth(1);
    context.setStrokeColor(Color::black());
    context.stroke(ticks);
  }
  context.restoreGState();
}

bool PDF6LeadReport::exportPdfWithPath(const std::string& path,
                                       const std::string& jkwPath,
                                       int64_t xScalePercent,
                                       int64_t yScalePercent,
                                       bool inverted,
                                       const ReportParameters& parameters,
                                       platform::Error* error) {
  PdfFileSink sink(path);
  return exportPdf(sink, jkwPath, xScalePercent, yScalePercent, inverted, parameters, error);
}

bool PDF6LeadReport::exportPdf(PDF6LeadPageSink& sink,
                               const std::string& jkwPath,
                               int64_t xScalePercent,
                               int64_t yScalePercent,
                               bool inverted,
                               const ReportParameters& parameters,
                               platform::Error* error) {
  auto file = std::make_shared<ECGFile>();
  // Both failure helpers close the recording and accept a null error pointer, so every early
  // return after this point goes through one of them.
  auto fail = [&](int64_t code, const std::optional<std::string>& title,
                  const std::optional<std::string>& message) {
    file->close();
    if (error)
      *error = pdfError(code, title, message);
    return false;
  };
  auto failDrawing = [&] {
    file->close();
    if (error)
      *error = pdfDrawingError();
    return false;
  };
  // Checked before anything is computed, because xScalePercent is a divisor further down.
  if (xScalePercent <= 0 || yScalePercent <= 0)
    return failDrawing();
  const auto cannotOpen = [&] {
    return fail(3, "The ECG file can't be opened",
                kvqFormat("The ECG file at path: %@ can't be opened", {jkwPath}));
  };
  if (!file->open(jkwPath))
    return cannotOpen();
  const uint64_t total = file->totalSamples();
  if (total == 0)
    return fail(4, "The ECG file is empty.", "The ECG recordig has 0 samples");
  const bool sixLead = file->totalSamples2() != 0;
  const QordaFileFormat* format = file->qordaFileFormat();
  // A missing format counts as rate 0 and is refused below, which is why format->flags can be read
  // afterwards without a null test.
  const uint64_t rate = format ? format->sampleRate : 0;
  // Without a sample rate nothing can be placed on the paper.
  if (rate == 0)
    return cannotOpen();
  const int64_t mainsFrequency = (format->flags & 0x02) ? 60 : 50;
  const std::string recorderSoftware =
      file->qordaFileInfo() ? fieldText(file->qordaFileInfo()->recorderSoftware,
                                        sizeof(file->qordaFileInfo()->recorderSoftware))
                            : std::string();

  const int32_t mode = displayModeForDualLeadRecording(sixLead);
  auto source = ZQEcgRedisplayDataSource::create(file, parameters.filterType, mode);
  if (!source)
    return fail(2, "The mandatory property is missing.",
                "The ECG recording doesn't fit the filterType");

  const double xs = double(xScalePercent), ys = double(yScalePercent);
  // Page after page of 200 mm (six leads) or four 200 mm rows (one lead) until the pulse and the
  // recording at paper speed are covered.
  const double length = 5 + 5 * xs / 100 + (double(total) * 25 / double(rate)) * xs / 100;
  // For example, 9000 samples at 300 per second and 100 % need 10 + 750 = 760 mm: one page for a
  // single lead, and 760 / 200 = 3.8, so four pages, for six leads.
  const double perPage = sixLead ? 200 : 800;
  const int64_t pages = length > perPage ? int64_t(std::ceil(length / perPage)) : 1;

  // Multiplying before dividing keeps the milliseconds: 9001 samples at 300 per second give 30003
  // ms, with the rest cut off.
  const int64_t durationMs = int64_t(total * 1000 / rate);
  const std::string uuid = parameters.ecgUUID.value_or("");
  VXQPDFHeader header(
      parameters.patientFirstName, parameters.patientLastName, parameters.patientDOB,
      parameters.patientAge, parameters.dateRecorded, parameters.heartRate, durationMs,
      parameters.tags, parameters.comment, parameters.finding,
      sixLead ? std::optional<std::string>(
                    kvqFormat("*%@", {KVQLocalizedString::lumetricIsDoneOnLead1()}))
              : std::nullopt,
      mainsFrequency, parameters.filterType, xScalePercent, yScalePercent, parameters.logoName);
  // The caution goes into the footer when the duration comes to 31 whole seconds or more.
  VXQPDFFooter footer(
      recorderSoftware, uuid,
      KVQUtils::totalsecsFromECGDuration(durationMs) >= 31
          ? std::optional<std::string>(KVQLocalizedString::pai30SecondsLimitCaution())
          : std::nullopt);

  const auto pattern = createGridPatternColor();
  // Any value other than "Letter" gives A4.
  const Size pageSize = parameters.paperSize == "Letter" ? platform::graphics::PdfContext::letter
                                                         : platform::graphics::PdfContext::a4;
  // The sink is opened after the recording has passed its checks, so a recording that is refused
  // leaves an existing file at the output path alone.
  if (!sink.open(pageSize))
    return failDrawing();
  const double headerHeight = header.defaultHeight();
  const double footerHeight = footer.defaultHeight();
  const double gridWidth = pdfMillimetres(kGridWidthMm), gridHeight = pdfMillimetres(kGridHeightMm);
  const double gridLeft = (pageSize.width - gridWidth) / 2;
  // Header, grid, a 1 mm gap and footer form one block, centred on the page: half of the height
  // left over goes above the header and half below the footer.
  const double gridTop =
      headerHeight +
      (pageSize.height - (footerHeight + headerHeight + gridHeight + pdfMillimetres(1))) / 2;
  const Rect gridRect(gridLeft, gridTop, gridWidth, gridHeight);
  const Rect headerRect(gridLeft, gridTop - headerHeight, gridWidth, headerHeight);
  const Rect footerRect(gridLeft, gridRect.maxY() + pdfMillimetres(1), gridWidth, footerHeight);

  const double stepX = pdfMillimetres(25) / double(rate) * xs / 100;
  // 5000 sample units make 25 mm at 100 %, so the 10 mm of one millivolt are 2000 units. The
  // negative sign mirrors an inverted single lead.
  const double ampY = pdfMillimetres(25) / 5000 * ys / 100 * (!sixLead && inverted ? -1 : 1);
  // Frames per 200 mm row, and the frames the calibration pulse takes from the first row.
  const int64_t n = int64_t(rate) * 800 / xScalePercent;
  const double pulseMm = 7.5 + 5 * xs / 100;
  // At 100 % the pulse is 12.5 mm or 0.5 s wide, which is 150 frames at 300 per second, so the
  // first row reads 2250 instead of 2400. The tiny addition keeps a product that falls just under
  // a whole number from being cut to the one below.
  const int64_t pulseFrames = int64_t(pulseMm / (25 * xs / 100) * double(rate) + 1e-9);
  // Holds the largest read, one full row. At least one frame is kept because n becomes 0 when the
  // scale is very large for the sample rate.
  std::vector<ECGFrame> frames(size_t(std::max<int64_t>(n, 1)));
  int64_t drawn = 0;

  for (int64_t page = 1; page <= pages; ++page) {
    GraphicsContext& context = sink.beginPage();
    context.saveGState();
    header.drawInRect(headerRect, context);
    drawGridInRect(gridRect, pageSize, Size(kGridWidthMm, kGridHeightMm), sixLead, pattern,
                   context);
    footer.updateWithCurrentPage(page, pages);
    footer.drawInRect(footerRect, context);
    // Clipping comes after the header and footer, which lie outside the grid. The restore at the
    // end of the page lifts it again.
    context.clipToRect(gridRect);
    if (sixLead) {
      const bool first = drawn == 0;
      double start = gridLeft;
      // Each lead gets its own pulse, and all of them end at the same x, so the last value of
      // start serves all six traces.
      if (first)
        for (int lead = 0; lead < 6; ++lead)
          start = drawCalPulseAtOrigin({gridLeft, gridTop + pdfMillimetres(30 + 35.0 * lead)}, xs,
                                       ys, context)
                      .x;
      // The names stand right of the pulses on the first page, and 5 mm in from the grid's edge on
      // later ones.
      const double labelX = first ? start : gridLeft + pdfMillimetres(5);
      // One read serves the six leads of the page; none left leaves the rows empty.
      const int64_t asked = std::max<int64_t>(0, first ? n - pulseFrames : n);
      // The request is held at 0 because at extreme scales the pulse is wider than the row: at
      // 4000 % and 300 samples per second n is 60 and the pulse takes 62.
      const int64_t count = source->readFromPosition(drawn, asked, frames.data());
      const auto labels = VXQPDFComponents::titleFontAttributes();
      for (int lead = 0; lead < 6; ++lead) {
        const double baseline = gridTop + pdfMillimetres(30 + 35.0 * lead);
        const auto size = labels.sizeOf(LeadNames[size_t(lead)]);
        context.drawText(labels.string(LeadNames[size_t(lead)]),
                         Rect(labelX, baseline - pdfMillimetres(15), size.width, size.height));
        strokeTrace(context, frames, count, lead, start, baseline, stepX, ampY);
      }
      // The six leads share one time line, on the grid's bottom edge.
      drawBeatDetectionWithTimeLineForFile(*file, gridRect, {start, gridRect.maxY()},
                                           uint64_t(drawn), uint64_t(std::max<int64_t>(count, 0)),
                                           rate, xScalePercent, context);
      // The position moves by what was read, not by what was asked, so a short read is continued
      // without a jump. A negative count is treated as nothing read.
      drawn += std::max<int64_t>(count, 0);
    } else {
      for (int row = 0; row < 4; ++row) {
        const double baseline = gridTop + pdfMillimetres(30 + 60.0 * row);
        double start = gridLeft;
        int64_t asked = n;
        // True for the first row of the report, which gives up part of its width to the pulse.
        if (drawn == 0) {
          start = drawCalPulseAtOrigin({gridLeft, baseline}, xs, ys, context).x;
          asked = std::max<int64_t>(0, n - pulseFrames);
        }
        const int64_t count = source->readFromPosition(drawn, asked, frames.data());
        // With nothing more to read the remaining rows get no trace and no time line, though the
        // grid and its baselines are already there.
        if (count <= 0)
          break;
        strokeTrace(context, frames, count, 0, start, baseline, stepX, ampY);
        // The time line lies 30 mm below the baseline, midway to the next one. For the fourth row,
        // 210 + 30 = 240 mm is the grid's bottom edge.
        drawBeatDetectionWithTimeLineForFile(
            *file, gridRect, {start, baseline + pdfMillimetres(30)}, uint64_t(drawn),
            uint64_t(count), rate, xScalePercent, context);
        drawn += count;
      }
    }
    context.restoreGState();
  }
  // The document counts as written once close succeeds; otherwise the sink drops what it made
  // before the error is reported.
  if (!sink.close()) {
    sink.discard();
    return failDrawing();
  }
  file->close();
  return true;
}

}  // namespace ritmova
