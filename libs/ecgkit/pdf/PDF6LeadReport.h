// PDF6LeadReport: draws one recording file into the pages of the ECG report. Every page carries
// the header, a 200 x 240 mm millimetre grid (5 mm lines, a dot at every millimetre, second
// lines every 25 mm), the footer, and the trace to paper scale (25 mm/s and 10 mm/mV at 100 %)
// with beat ticks on a time line. A single-lead recording takes four rows of 8 s per page, a
// six-lead recording its six leads (I, II, III, aVR, aVL, aVF) one above the other, 8 s per page;
// the very first row (or page) starts with a one-millivolt calibration pulse. Samples beyond the
// last counted page are not drawn; a recording whose leads end early leaves the remaining rows
// empty. A single lead marked inverted is drawn mirrored about its baselines, six leads never.
//
// The pages go to a sink: a PDF file (exportPdfWithPath) or any drawing context per page (tests).
// Failures are errors of KVQErrorDomainPdf: 0 the scales are not positive or the PDF cannot be
// written (no file is left), 2 the filter type does not fit, 3 the file cannot be opened as a
// recording or has no sample rate, 4 the recording is empty. One object draws one report, on one
// thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ReportParameters.h"
#include "platform/foundation/Error.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Pattern.h"

namespace platform::graphics {
class GraphicsContext;
}

namespace ritmova {

class ECGFile;

inline constexpr std::array<const char*, 6> LeadNames = {"I", "II", "III", "aVR", "aVL", "aVF"};

// Where the report's pages go.
class PDF6LeadPageSink {
 public:
  virtual ~PDF6LeadPageSink() = default;
  // Starts the document with pages of that size; false when it cannot be made.
  virtual bool open(platform::graphics::Size pageSize) = 0;
  // A new page to draw on.
  virtual platform::graphics::GraphicsContext& beginPage() = 0;
  // Ends the document; false when it could not be written.
  virtual bool close() = 0;
  // Drops what was made after a failure.
  virtual void discard() {}
};

class PDF6LeadReport {
 public:
  // Writes the PDF file at path (an existing file is replaced).
  bool exportPdfWithPath(const std::string& path,
                         const std::string& jkwPath,
                         int64_t xScalePercent,
                         int64_t yScalePercent,
                         bool inverted,
                         const ReportParameters& parameters,
                         platform::Error* error);
  // The same drawing into any sink.
  bool exportPdf(PDF6LeadPageSink& sink,
                 const std::string& jkwPath,
                 int64_t xScalePercent,
                 int64_t yScalePercent,
                 bool inverted,
                 const ReportParameters& parameters,
                 platform::Error* error);

  // The grid's 5 x 5 mm cell.
  static platform::graphics::Pattern createGridPatternColor();
  static void drawGridInRect(const platform::graphics::Rect& gridRect,
                             platform::graphics::Size paperSize,
                             platform::graphics::Size ecgSize,
                             bool forDualLeadRecording,
                             const platform::graphics::Pattern& gridPatternColor,
                             platform::graphics::GraphicsContext& context);
  static void drawBaseLineInRect(const platform::graphics::Rect& gridRect,
                                 double verticalSpacing,
                                 platform::graphics::GraphicsContext& context);
  // Answers where the pulse ends.
  static platform::graphics::Point drawCalPulseAtOrigin(
      platform::graphics::Point origin,
      double xScalePercent,
      double yScalePercent,
      platform::graphics::GraphicsContext& context);
  static void drawBeatDetectionWithTimeLineForFile(ECGFile& file,
                                                   const platform::graphics::Rect& gridRect,
                                                   platform::graphics::Point offset,
                                                   uint64_t fromSample,
                                                   uint64_t length,
                                                   uint64_t sampleRate,
                                                   int64_t xScalePercent,
                                                   platform::graphics::GraphicsContext& context);
  static int32_t displayModeForDualLeadRecording(bool dualLead) { return dualLead ? 3 : 0; }
};

// Draws one grid cell (a grey line along its right and bottom edges, light grey millimetre dots).
void PdfGridPatternCallback(platform::graphics::GraphicsContext& context);

}  // namespace ritmova
