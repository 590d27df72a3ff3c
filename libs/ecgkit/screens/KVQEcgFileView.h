// KVQEcgFileView: a stored recording drawn as an ECG strip on paper: one lead or six, at a chosen
// horizontal and vertical scale (percent of 25 mm/s and 10 mm/mV), upright or inverted. Placed in
// a KVQScrollView it covers exactly the visible window and draws only the samples under it, cut
// into 0.4-second segments (ECGViewSegment): while the user scrolls, segments that stay visible
// are only moved, segments that leave are reset and reused, and only strips that come into view
// read frames (through a ZQEcgRedisplayDataSource with the record's display filter).
//
// The x scale is held within 1 to 100 x the segment length (at the file's sample rate): outside
// that a segment would cover no sample or lose frames. A file that fails to open leaves the view
// without file and data source: nothing of a previous file is drawn. A tap on the strip (a touch
// that does not move) calls the delegate's touched(). Main thread only.
//
// The paper ends on a grid line: it covers the whole small squares that fit the view's height
// (and, for a strip that does not scroll, its width) and closes them with a line like the grid's
// own bold lines; the segments and their trace are cut at that line. A scrolling strip runs on
// past the visible window, so there it keeps the window's full width.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../interface/KVQEcgRecord.h"
#include "../recording/ECGFile.h"
#include "ECGBackground.h"
#include "ECGViewSegment.h"
#include "ZQEcgRedisplayDataSource.h"
#include "platform/ui/View.h"

namespace ritmova {

class KVQEcgFileViewDelegate {
 public:
  virtual ~KVQEcgFileViewDelegate() = default;
  virtual void touched() {}
};

class KVQEcgFileView : public platform::ui::View {
 public:
  using Rect = platform::ui::Rect;

  static std::shared_ptr<KVQEcgFileView> create(const Rect& frame = Rect());
  // nullptr when the record has no file path; otherwise a view with that maximum display mode
  // showing the record at 100 % and 100 %, scrollable.
  static std::shared_ptr<KVQEcgFileView> fileViewFromEcg(const std::shared_ptr<KVQEcgRecord>& ecg,
                                                         int64_t maxDisplayMode);
  ~KVQEcgFileView() override;

  void renderEcg(const std::shared_ptr<KVQEcgRecord>& ecg,
                 int64_t xScale,
                 int64_t yScale,
                 bool scrollingDisabled);
  void renderEcgAtPath(const std::string& path,
                       int64_t filterType,
                       bool isInverted,
                       int64_t xScale,
                       int64_t yScale,
                       bool scrollingDisabled);
  void setFilename(const std::string& path);
  const std::string& filename() const { return filename_; }

  int64_t xScale() const { return xScale_; }
  int64_t yScale() const { return yScale_; }
  void setXScale(int64_t percent);
  void setYScale(int64_t percent);
  void invertECGWithState(bool inverted);
  void invertECG() { invertECGWithState(!bInverted_); }
  bool inverted() const { return bInverted_; }
  void reset();
  void updateSegments();
  void setAntialiasing(bool on) { bAntialiasing_ = on; }
  bool getAntialiasing() const { return bAntialiasing_; }
  bool antialiasing() const { return bAntialiasing_; }
  bool getECGFilter() const { return bFilters_; }
  uint64_t getPixelLength() const;
  int64_t pixelLength() const { return pixelLength_; }
  double majorGridPixelSize() const { return double(nMajorGridPixels_); }
  int32_t displayMode() const { return recordingMode_ != 0 ? maximumDisplayMode_ : 0; }
  std::shared_ptr<ECGViewSegment> createSegment(int64_t pos, int64_t offset, const Rect& bounds);
  void drawECG(platform::graphics::GraphicsContext& context, const Rect& rect);
  void closeFile();

  // Properties.
  std::weak_ptr<KVQEcgFileViewDelegate> delegate;
  const std::shared_ptr<ZQEcgRedisplayDataSource>& dataSource() const { return dataSource_; }
  void setDataSource(std::shared_ptr<ZQEcgRedisplayDataSource> s) { dataSource_ = std::move(s); }
  bool scrollingDisabled() const { return scrollingDisabled_; }
  void setScrollingDisabled(bool on) { scrollingDisabled_ = on; }
  double scrollOffset() const { return scrollOffset_; }
  void setScrollOffset(double offset) { scrollOffset_ = offset; }
  const platform::graphics::Color& traceColor() const { return traceColor_; }
  void setTraceColor(platform::graphics::Color c) { traceColor_ = std::move(c); }
  const std::shared_ptr<ECGBackground>& ecgBackgroundColor() const { return ecgBackgroundColor_; }
  void setEcgBackgroundColor(std::shared_ptr<ECGBackground> b) {
    ecgBackgroundColor_ = std::move(b);
  }
  int32_t maximumDisplayMode() const { return maximumDisplayMode_; }
  void setMaximumDisplayMode(int32_t mode) { maximumDisplayMode_ = mode; }
  int64_t xScalePercent() const { return xScalePercent_; }
  void setXScalePercent(int64_t p) { xScalePercent_ = p; }
  int64_t yScalePercent() const { return yScalePercent_; }
  void setYScalePercent(int64_t p) { yScalePercent_ = p; }
  uint64_t totalSamples() const { return totalSamples_; }
  int32_t ecgSampleRate() const { return ecgSampleRate_; }
  int64_t filter() const { return filter_; }
  const std::shared_ptr<ECGFile>& ecgFile() const { return ecgFile_; }
  const std::vector<std::shared_ptr<ECGViewSegment>>& segments() const { return segments_; }
  // The part of the view the paper covers, from its top left corner (empty before a draw).
  Rect paperRect() const;
  // The x scale the drawing uses: xScale() held within 1 to 100 x the segment length.
  int64_t effectiveXScale() const;
  // Where, between `from` and `to` points from the recording's start, the trace as drawn now
  // (scales, inversion, the leads of the display mode) first rises above height y of the view
  // (from its top); nullopt when it stays lower there or there is nothing to read.
  std::optional<double> firstRiseAbove(double y, double from, double to);
  // The highest and the lowest point of the whole trace as drawn now, in heights of the view from
  // its top; nullopt when there is nothing to read.
  std::optional<std::pair<double, double>> traceSpan();
  // Lowers every baseline by the given points (0: where the display mode puts them), so that a
  // short strip can keep its beats clear of what stands over its top.
  void setBaselineShift(double points);
  double baselineShift() const { return baselineShift_; }

  void draw(platform::graphics::GraphicsContext& context, const Rect& rect) override;

 protected:
  explicit KVQEcgFileView(const Rect& frame);

 private:
  void dropSegments();
  void resizeSegment(ECGViewSegment& segment, const Rect& rect) const;
  // Sizes the paper to the whole small squares of the bounds and places its closing lines.
  void layoutPaper(const Rect& rect);

  // Holds the segments' layers, cut at the paper's edge, and over them the closing lines.
  std::shared_ptr<platform::ui::Layer> paper_;
  std::shared_ptr<platform::ui::Layer> paperEdge_;

  std::vector<std::shared_ptr<ECGViewSegment>> segments_;
  double scrollOffset_ = 0;
  uint64_t totalSamples_ = 0;
  int32_t ecgSampleRate_ = 300;
  bool bInverted_ = false;
  double baselineShift_ = 0;
  bool bFilters_ = true;
  bool bAntialiasing_ = true;
  std::shared_ptr<ECGFile> ecgFile_;
  double contentScaleFactor_ = 1;
  int64_t nMajorGridPixels_ = 30;
  int32_t recordingMode_ = 0;
  int32_t maximumDisplayMode_ = 0;
  int64_t xScale_ = 100;
  int64_t yScale_ = 100;
  int64_t filter_ = 0;
  std::string filename_;
  bool scrollingDisabled_ = false;
  int64_t pixelLength_ = 0;
  platform::graphics::Color traceColor_ = platform::graphics::Color::black();
  std::shared_ptr<ECGBackground> ecgBackgroundColor_;
  int64_t xScalePercent_ = 0;
  int64_t yScalePercent_ = 0;
  std::shared_ptr<ZQEcgRedisplayDataSource> dataSource_;
  platform::ui::Size lastDrawSize_{-1, -1};
};

}  // namespace ritmova
