/*
 * Turns a recording file into a row of reusable segment layers on a sheet of paper. setFilename
 * opens the file and builds the data source; each draw then works out which samples lie under the
 * view, keeps the segments that still show them, fills others from the data source and finally
 * lays out the paper. Scale changes throw the segments away, while inversion and baseline shift
 * are applied to the existing ones after a reset. The measuring methods repeat the drawing's
 * arithmetic, so the two have to change together.
 */
#include "screens/KVQEcgFileView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "interface/KVQEcgEvaluation.h"
#include "interface/KVQEcgRecordingConfig.h"
#include "interface/KVQUtils.h"
#include "interface/ZQAssert.h"
#include "platform/ui/GestureRecognizer.h"
#include "screens/ECGView.h"

namespace ritmova {

using platform::ui::Rect;

namespace {

// The closing lines of the paper: its last row and, when set, its last column painted with the
// first row and column of the grid's cell, so they read as one of the grid's bold lines.
class PaperEdgeLayer : public platform::ui::Layer {
 public:
  std::shared_ptr<ECGBackground> background;
  bool closesRight = false;
  // Where the segments start their cells across the view (their left edge).
  double cellOriginX = 0;
  // Thickness of a closing line in points; wholeSquares reserves the same amount.
  static constexpr double kLine = 1;

  void drawInContext(platform::graphics::GraphicsContext& ctx) const override {
    const double w = frame.size.width, h = frame.size.height;
    if (!background || w < kLine || h < kLine)
      return;
    ctx.saveGState();
    ctx.translateBy(frame.origin.x, frame.origin.y);
    ctx.setFillColor(background->color());
    // The phase puts the start of a grid cell on the last row, so the cell's first row is what
    // gets painted there; cellOriginX lines its columns up with the segments above.
    ctx.setPatternPhase({cellOriginX, h - kLine});
    ctx.fillRect(Rect(0, h - kLine, w, kLine));
    if (closesRight) {
      ctx.setPatternPhase({w - kLine, 0});
      ctx.fillRect(Rect(w - kLine, 0, kLine, h));
    }
    ctx.restoreGState();
  }
};

// The longest run of whole small squares (and their closing line) that fits `length`.
double wholeSquares(double length, double square) {
  const double line = PaperEdgeLayer::kLine;
  // A length too short for one square and its line is returned unchanged, as is any length when
  // the square is zero, negative or NaN.
  if (!(square > 0) || length < square + line)
    return length;
  // With squares of 6 points, a length of 100 holds 16 squares and gives 16 * 6 + 1 = 97; a length
  // of 97 stays 97.
  return std::floor((length - line) / square) * square + line;
}

}  // namespace

KVQEcgFileView::KVQEcgFileView(const Rect& frame) : View(frame) {
  paper_ = std::make_shared<platform::ui::Layer>();
  paper_->masksToBounds = true;
  paperEdge_ = std::make_shared<PaperEdgeLayer>();
  paperEdge_->hidden = true;
  // The edge is the first sublayer added and has to stay the topmost: createSegment inserts each
  // segment just below the last one.
  paper_->addSublayer(paperEdge_);
  layer()->addSublayer(paper_);
}

std::shared_ptr<KVQEcgFileView> KVQEcgFileView::create(const Rect& frame) {
  auto view = std::shared_ptr<KVQEcgFileView>(new KVQEcgFileView(frame));
  view->setBackgroundColor(platform::graphics::Color::white(1, 0));
  view->contentScaleFactor_ = view->layer()->contentsScale > 0 ? view->layer()->contentsScale : 1;
  view->ecgBackgroundColor_ = ECGBackground::ecgBackgroundWithStandardGrid();
  view->pixelLength_ = int64_t(view->getPixelLength());
  // The view owns its gesture recognizer, so a strong capture would form a cycle and the view
  // would never be destroyed.
  std::weak_ptr<KVQEcgFileView> weak = view;
  view->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        auto self = weak.lock();
        if (!self)
          return;
        if (auto d = self->delegate.lock())
          d->touched();
      }));
  return view;
}

std::shared_ptr<KVQEcgFileView> KVQEcgFileView::fileViewFromEcg(
    const std::shared_ptr<KVQEcgRecord>& ecg,
    int64_t maxDisplayMode) {
  if (!ecg || !KVQUtils::ecgFilePathFromEcgRecord(ecg))
    return nullptr;
  auto view = create();
  // Has to precede renderEcg, which creates the data source with displayMode(), and that depends
  // on this maximum.
  view->setMaximumDisplayMode(int32_t(maxDisplayMode));
  view->renderEcg(ecg, 100, 100, false);
  return view;
}

KVQEcgFileView::~KVQEcgFileView() {
  dropSegments();
  closeFile();
}

void KVQEcgFileView::renderEcg(const std::shared_ptr<KVQEcgRecord>& ecg,
                               int64_t xScale,
                               int64_t yScale,
                               bool scrollingDisabled) {
  if (!ecg)
    return;
  scrollingDisabled_ = scrollingDisabled;
  xScale_ = xScale;
  yScale_ = yScale;
  auto config = ecg->config();
  filter_ = config ? config->filterType : 0;
  bool sixLeads = config && config->leadsConfig == 2;
  auto evaluation = ecg->evaluationResult();
  // Inversion from the evaluation applies only when the record is not a six-lead one; without an
  // evaluation the strip is upright, whatever the previous record was.
  bInverted_ = !sixLeads && evaluation && evaluation->isInverted();
  // Comes last because opening the file already uses the filter and the x scale set above.
  setFilename(KVQUtils::ecgFilePathFromEcgRecord(ecg).value_or(""));
}

void KVQEcgFileView::renderEcgAtPath(const std::string& path,
                                     int64_t filterType,
                                     bool isInverted,
                                     int64_t xScale,
                                     int64_t yScale,
                                     bool scrollingDisabled) {
  xScale_ = xScale;
  yScale_ = yScale;
  filter_ = filterType;
  bInverted_ = isInverted;
  scrollingDisabled_ = scrollingDisabled;
  setFilename(path);
}

void KVQEcgFileView::dropSegments() {
  // The paper holds the layers independently of segments_, so clearing the vector alone would
  // leave them on screen.
  for (auto& s : segments_)
    s->layer()->removeFromSuperlayer();
  segments_.clear();
}

void KVQEcgFileView::setFilename(const std::string& path) {
  // Loading the same path again keeps the scroll offset.
  if (path != filename_)
    scrollOffset_ = 0;
  filename_ = path;
  // Segments are built for one sample rate and display mode, so those of the former file are
  // dropped instead of reused.
  dropSegments();
  closeFile();
  // Nothing of a previous file may be drawn, whatever happens below.
  dataSource_.reset();
  auto file = std::make_shared<ECGFile>();
  if (file->open(path)) {
    ecgFile_ = file;
    totalSamples_ = file->totalSamples();
    if (const QordaFileFormat* format = file->qordaFileFormat())
      ecgSampleRate_ = int32_t(format->sampleRate);
    // A second sample count other than zero lets displayMode() return the maximum display mode;
    // otherwise it returns 0. The data source created next depends on this.
    recordingMode_ = file->totalSamples2() != 0 ? 1 : 0;
    dataSource_ = ZQEcgRedisplayDataSource::create(file, filter_, displayMode());
    if (!dataSource_) {
      ZQAssert::assertForFalseCondition(false, __PRETTY_FUNCTION__, __LINE__,
                                        "Failed to create ecg redisplay data source");
      closeFile();
      totalSamples_ = 0;
      pixelLength_ = int64_t(getPixelLength());
      return;
    }
  } else {
    file->close();
    totalSamples_ = 0;
  }
  pixelLength_ = int64_t(getPixelLength());
  setNeedsDisplay();
}

void KVQEcgFileView::closeFile() {
  if (ecgFile_)
    ecgFile_->close();
  ecgFile_.reset();
}

int64_t KVQEcgFileView::effectiveXScale() const {
  int64_t length = ECGViewSegment::segmentLengthForSampleRate(ecgSampleRate_);
  // The upper bound keeps at least one sample per segment in drawECG: for a segment length of 120
  // it is 12000, and 120 * 100 / 12000 = 1. The inner max keeps the bounds in order, as std::clamp
  // requires, even for a length of 0.
  return std::clamp<int64_t>(xScale_, 1, std::max<int64_t>(1, 100 * length));
}

std::optional<double> KVQEcgFileView::firstRiseAbove(double y, double from, double to) {
  if (!dataSource_ || ecgSampleRate_ <= 0 || to < std::max(from, 0.0))
    return std::nullopt;
  // As the segments draw: a sample apart along x, a file unit apart along y.
  const double M = double(nMajorGridPixels_);
  // At 100 %, 30 points per major square and 300 samples per second, a sample is 5 * 30 / 300 =
  // 0.5 points wide, and 1000 file units are 30 points high.
  const double perSample = (double(effectiveXScale()) / 100) * 5 * M / ecgSampleRate_;
  const double perUnit = (double(yScale_) / 100) * M / 1000;
  // Only samples inside the range count. At 0.5 points each, 10 to 20 gives samples 20 to 40, so
  // 21; 10.1 to 10.4 lies between two samples and gives none.
  const auto first = int64_t(std::ceil(std::max(from, 0.0) / perSample));
  const auto count = int64_t(std::floor(to / perSample)) - first + 1;
  if (count <= 0)
    return std::nullopt;
  std::vector<ECGFrame> frames(static_cast<size_t>(count));
  const int64_t read = dataSource_->readFromPosition(first, count, frames.data());
  const double h = bounds().size.height;
  const auto baselines = ECGViewSegment::leadBaselines(displayMode(), h);
  for (int64_t j = 0; j < read; ++j)
    for (const auto& [lead, offset] : baselines) {
      const int16_t v = ECGViewSegment::ecgSampleForLeadNumber(lead, frames[size_t(j)]);
      if (v == kEcgMissingSample)
        continue;
      // Heights grow downwards: in a view 200 high, with no offset or shift, a value of 1000 at
      // 0.03 points per unit lies at 70 upright and at 130 inverted.
      const double mid = h / 2 + offset + baselineShift_;
      if ((bInverted_ ? mid + perUnit * v : mid - perUnit * v) < y)
        return perSample * double(first + j);
    }
  return std::nullopt;
}

std::optional<std::pair<double, double>> KVQEcgFileView::traceSpan() {
  if (!dataSource_ || ecgSampleRate_ <= 0 || totalSamples_ == 0)
    return std::nullopt;
  const double perUnit = (double(yScale_) / 100) * double(nMajorGridPixels_) / 1000;
  // Reads the whole recording into one buffer, so time and memory grow with its length.
  std::vector<ECGFrame> frames(static_cast<size_t>(totalSamples_));
  const int64_t read = dataSource_->readFromPosition(0, int64_t(totalSamples_), frames.data());
  const double h = bounds().size.height;
  const auto baselines = ECGViewSegment::leadBaselines(displayMode(), h);
  std::optional<std::pair<double, double>> span;
  for (int64_t j = 0; j < read; ++j)
    for (const auto& [lead, offset] : baselines) {
      const int16_t v = ECGViewSegment::ecgSampleForLeadNumber(lead, frames[size_t(j)]);
      if (v == kEcgMissingSample)
        continue;
      const double mid = h / 2 + offset + baselineShift_;
      const double y = bInverted_ ? mid + perUnit * v : mid - perUnit * v;
      // The first member is the smallest y, hence the highest point. If every sample is missing,
      // the span stays empty.
      span =
          span ? std::pair{std::min(span->first, y), std::max(span->second, y)} : std::pair{y, y};
    }
  return span;
}

void KVQEcgFileView::setBaselineShift(double points) {
  if (points == baselineShift_)
    return;
  baselineShift_ = points;
  for (auto& s : segments_) {
    // The reset frees the segment, so the next draw fills it again with the trace at the new
    // height.
    s->reset();
    s->setBaselineShift(points);
  }
  setNeedsDisplay();
}

uint64_t KVQEcgFileView::getPixelLength() const {
  if (ecgSampleRate_ <= 0)
    return 0;
  auto p = float(5.0 * double(nMajorGridPixels_) / double(ecgSampleRate_));
  // Ten seconds at 300 samples per second are 3000 samples of 0.5 points, so 1500 points at 100 %
  // and 3000 at 200 %.
  auto w = float(float(totalSamples_) * p);
  return uint64_t(std::trunc((double(effectiveXScale()) / 100) * double(w)));
}

void KVQEcgFileView::setXScale(int64_t percent) {
  xScale_ = percent;
  // Dropping is needed because createSegment passes the scale only to segments it builds; a reused
  // one would keep the old scale.
  dropSegments();
}

void KVQEcgFileView::setYScale(int64_t percent) {
  yScale_ = percent;
  dropSegments();
}

void KVQEcgFileView::invertECGWithState(bool inverted) {
  bInverted_ = inverted;
  for (auto& s : segments_) {
    s->reset();
    s->setInverted(inverted);
  }
}

void KVQEcgFileView::reset() {
  for (auto& s : segments_) {
    s->reset();
    // setAntialiasing merely stores the flag; segments that already exist take it over here.
    s->setAntialiasing(bAntialiasing_);
  }
}

void KVQEcgFileView::updateSegments() {
  for (auto& s : segments_)
    s->reset();
  setNeedsDisplay();
}

void KVQEcgFileView::resizeSegment(ECGViewSegment& segment, const Rect& rect) const {
  // The width does not depend on the x scale: 120 samples at 300 per second give 60 points. A
  // larger scale puts fewer samples into the same width. The sample rate must not be 0, which
  // drawECG checks first.
  double width = double(nMajorGridPixels_) * 5 * segment.ecgSegmentLength() / ecgSampleRate_;
  segment.setSize({width, rect.size.height}, contentScaleFactor_);
}

std::shared_ptr<ECGViewSegment> KVQEcgFileView::createSegment(int64_t pos,
                                                              int64_t offset,
                                                              const Rect& rect) {
  // A free segment gets just a new position and offset. Its size, scales, colours and other
  // settings remain from before, so a change to these must reach existing segments or drop them.
  for (auto& s : segments_) {
    if (s->isUsed())
      continue;
    s->setPos(pos);
    s->setPositionOffset(offset);
    return s;
  }
  auto segment = std::make_shared<ECGViewSegment>(ecgSampleRate_, displayMode());
  segments_.push_back(segment);
  segment->setXScale(effectiveXScale());
  segment->setYScale(yScale_);
  resizeSegment(*segment, rect);
  segment->setAntialiasing(bAntialiasing_);
  segment->setInverted(bInverted_);
  segment->setBaselineShift(baselineShift_);
  segment->setEcgBackground(ecgBackgroundColor_);
  segment->setTraceColor(traceColor_);
  segment->setPos(pos);
  segment->setPositionOffset(offset);
  // Inserting at size - 1 places the segment under the closing lines, which would otherwise be
  // covered.
  paper_->insertSublayer(segment->layer(), paper_->sublayers().size() - 1);
  return segment;
}

Rect KVQEcgFileView::paperRect() const {
  return paper_->frame;
}

void KVQEcgFileView::layoutPaper(const Rect& rect) {
  const double square = double(nMajorGridPixels_) / 5;
  const double width = scrollingDisabled_ ? wholeSquares(rect.size.width, square) : rect.size.width;
  paper_->frame = Rect(0, 0, width, wholeSquares(rect.size.height, square));
  auto& edge = static_cast<PaperEdgeLayer&>(*paperEdge_);
  edge.frame = Rect(0, 0, width, paper_->frame.size.height);
  edge.background = ecgBackgroundColor_;
  edge.closesRight = scrollingDisabled_;
  edge.hidden = !dataSource_;
  // The grid moves with the segments, so the closing row takes its start from the left edge of the
  // first segment in use, or 0 if there is none.
  double origin = 0;
  for (auto& s : segments_) {
    if (s->isUsed()) {
      origin = s->layer()->frame.origin.x;
      break;
    }
  }
  edge.cellOriginX = origin;
}

void KVQEcgFileView::draw(platform::graphics::GraphicsContext& context, const Rect& rect) {
  drawECG(context, rect);
}

void KVQEcgFileView::drawECG(platform::graphics::GraphicsContext&, const Rect&) {
  // The segments cover the whole view whatever part was marked.
  Rect rect = bounds();
  if (!dataSource_ || ecgSampleRate_ <= 0 || rect.size.width <= 0) {
    for (auto& s : segments_)
      s->reset();
    layoutPaper(rect);
    // layoutPaper shows the edge whenever there is a data source, so it is hidden again for a view
    // that cannot draw.
    paperEdge_->hidden = true;
    return;
  }
  const int64_t R = ecgSampleRate_, X = effectiveXScale(), M = nMajorGridPixels_;
  // lastDrawSize_ starts at -1 by -1, so the first draw takes this branch too. Resetting every
  // segment makes the loop below fill them all again at the new size.
  if (!(rect.size == lastDrawSize_)) {
    lastDrawSize_ = rect.size;
    for (auto& s : segments_) {
      s->reset();
      s->setDisplayMode(displayMode());
      resizeSegment(*s, rect);
    }
  }
  // Samples across the view: 300 points at 100 % and 300 samples per second give 300 * 300 / 150 =
  // 600. With the frame at x = 150, start becomes 300 and end 900.
  auto spw = int64_t(std::trunc(rect.size.width * double(R) / ((double(X) / 100) * 5 * double(M))));
  int64_t o = scrollingDisabled_ ? 0 : int64_t(std::trunc(frame().origin.x));
  auto start = int64_t(std::trunc(double(o) * double(spw) / rect.size.width));
  int64_t end = start + spw;
  int64_t L = ECGViewSegment::segmentLengthForSampleRate(int32_t(R));
  // Samples per segment at this scale: a length of 120 gives 120 at 100 % and 60 at 200 %. A start
  // of 300 then lies in segment 300 / 120 = 2, and the loop begins at 240.
  int64_t S = L * 100 / X;
  if (S <= 0)
    return;
  int64_t k = start >= 0 ? start / S : (start - L) / S;
  // These bound the positions already on screen, which the loop skips. If 360 to 840 are kept and
  // end is 1020, only 960 is read. With nothing kept, the initial values let every position
  // through.
  int64_t smallest = std::numeric_limits<int64_t>::max(), largest = -1;
  for (auto& s : segments_) {
    if (s->isBetween(start, end)) {
      s->setPositionOffset(start);
      smallest = std::min(smallest, s->pos());
      largest = std::max(largest, s->pos());
    } else {
      s->reset();
    }
  }
  // Successive reads overlap by two frames: with 120 per segment, position 240 reads 240 to 361
  // and the next begins at 360.
  int64_t n = S + 2;
  std::vector<ECGFrame> buffer(static_cast<size_t>(n));
  for (int64_t pos = S * k; pos < end; pos += S) {
    if (!(pos < smallest || pos > largest))
      continue;
    int64_t read = dataSource_->readFromPosition(std::max<int64_t>(pos, 0), n, buffer.data());
    auto segment = createSegment(pos, start, rect);
    // Before the recording's start, or where nothing is read, the segment is still placed but gets
    // no trace.
    if (pos >= 0 && read > 0)
      segment->addECG(buffer[0], buffer.data(), read);
    segment->layer()->setNeedsDisplay();
  }
  // Has to follow the loop, because it aligns the closing row with the segments now in use.
  layoutPaper(rect);
}

}  // namespace ritmova
