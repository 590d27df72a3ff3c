/*
 * Draws live ECG samples as a trace that sweeps from left to right and starts again over its own
 * oldest part, with an erase gap ahead of the newest sample. Frames enter a ring buffer through
 * addECGFrame; on each display link tick updateECG works out which samples and which strip of the
 * view are due, and draw then reads them back and strokes one row per shown lead. Beat marks are
 * separate layers, placed by the same sample-to-column mapping. Every horizontal position comes
 * from geometry(), so trace and marks stay aligned. startRenderingEcg must run before anything
 * moves, and it discards what was buffered earlier.
 */
#include "screens/ECGView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/graphics/GraphicsContext.h"
#include "screens/KVQTraceLabels.h"

namespace ritmova {

using platform::graphics::Color;
using platform::graphics::GraphicsContext;
using platform::graphics::Path;
using platform::ui::Label;
using platform::ui::Point;
using platform::ui::Rect;

const char* const kLeadLabelText[6] = {"I", "II", "III", "aVR", "aVL", "aVF"};

namespace {

// Where the lead names stand: 10 points in.
constexpr double kLeadLabelLeft = 10;

// A lead name's box: its text and 2 points either side, 40 points at most.
double leadLabelWidth(const Label& label) {
  // The label is measured within 40 by 20 points. A text 11.3 points wide gives 12 + 4 = 16.
  return std::min(std::ceil(label.sizeThatFits({40, 20}).width) + 4, 40.0);
}

// Offsets of the leads drawn in a display mode from the baseline, in lead order.
struct LeadRow {
  // The lead number counts from 1, as ecgLeadSample expects, and a positive offset lies below the
  // middle of the view.
  int32_t lead;
  double offset;
};

}  // namespace

// Returns one lead's value from a frame, or the missing marker for a number outside 1 to 6. With
// the flag set, leads 3 to 6 also count as missing when either of the first two is, even if the
// frame holds a value for them. Lead 4 is read from leads[3].
int16_t ecgLeadSample(const ECGFrame& frame, int32_t lead, bool derivedNeedBothLimbLeads) {
  if (lead < 1 || lead > 6)
    return kEcgMissingSample;
  if (lead >= 3 && derivedNeedBothLimbLeads &&
      (frame.leads[0] == kEcgMissingSample || frame.leads[1] == kEcgMissingSample))
    return kEcgMissingSample;
  return frame.leads[lead - 1];
}

ECGView::ECGView(const Rect& frame) : View(frame) {}

// The view has to be owned by a shared_ptr from the start, because startRenderingEcg calls
// shared_from_this.
std::shared_ptr<ECGView> ECGView::create(const Rect& frame,
                                         int64_t ecgSampleRateHz,
                                         int32_t recordingMode,
                                         bool secondaryDisplay) {
  auto view = std::shared_ptr<ECGView>(new ECGView(frame));
  view->ecgSampleRateHz_ = ecgSampleRateHz;
  view->recordingMode_ = recordingMode;
  view->secondaryDisplay_ = secondaryDisplay;
  view->performInit();
  return view;
}

std::shared_ptr<ECGView> ECGView::create(const Rect& frame) {
  auto view = std::shared_ptr<ECGView>(new ECGView(frame));
  view->performInit();
  return view;
}

ECGView::~ECGView() {
  if (displayLink_)
    displayLink_->invalidate();
  displayLink_.reset();
  for (auto& a : annotations_)
    a->layer()->removeFromSuperlayer();
}

// The labels must exist before the column width is measured, and that width shifts the whole sweep
// through traceLeft().
void ECGView::performInit() {
  prevECGValue_ = ECGFrame{};
  ecgSampleCount_ = 0;
  startECGNum_ = endECGNum_ = 0;
  ecgBuffer_.Create(kFrameBufferSize);
  labels_ = makeLeadLabels(*this);
  // The names stand in a column of their own at the left, as wide as the widest name, whichever
  // leads a view shows: side by side, two views then sweep the same moment at the same x.
  double widest = 0;
  for (auto& l : labels_) {
    l->setTextAlignment(platform::graphics::TextAlignment::center);
    widest = std::max(widest, leadLabelWidth(*l));
  }
  leadNameColumnWidth_ = leadNameColumnRight(kLeadLabelLeft, widest);
  annBuffer_.Create(kAnnotationBufferSize);
  pendingAnnotations_.clear();
  annotations_.clear();
  contentScaleFactor_ = layer()->contentsScale > 0 ? layer()->contentsScale : 1;
  nMajorGridPixels_ = 30;
  setLabelsVisible(false);
}

void ECGView::setRecordingMode(int32_t mode) {
  if (mode == recordingMode_)
    return;
  recordingMode_ = mode;
  setNeedsLayout();
  setNeedsDisplay();  // the sweep makes room for the names' column, or takes it back
}

// Picks the layout afresh at each call: 0 is a single trace without names, 2 is three rows in
// landscape, 3 is six rows in portrait. Rotation therefore changes the result without any stored
// state.
int32_t ECGView::displayMode() const {
  if (recordingMode_ == 0)
    return 0;
  return kvqStatusBarIsLandscape() ? 2 : 3;
}

double ECGView::traceLeft() const {
  return recordingMode_ == 0 ? 0 : leadNameColumnWidth_;
}

// Uses colours rather than the hidden flag, because layoutSubviews uses that flag to choose which
// leads belong to the current mode. The two states stay independent.
void ECGView::setLabelsVisible(bool visible) {
  for (auto& l : labels_) {
    l->setTextColor(visible ? Color::black() : Color::clear());
    l->setBackgroundColor(visible ? std::optional<Color>(Color::white(1, kLeadLabelBackingAlpha))
                                  : std::nullopt);
  }
}

void ECGView::layoutSubviews() {
  View::layoutSubviews();
  double h = bounds().size.height;
  if (recordingMode_ == 0) {
    for (auto& l : labels_)
      l->setHidden(true);
    return;
  }
  int32_t mode = displayMode();
  double c = mode == 2 ? h / 4 : mode == 3 ? h / 3 : h / 6;
  // A label's top stands 50 points above its lead's baseline, but never above the middle between
  // that baseline and the one of the lead drawn above: on a short view it would read as the name
  // of that lead.
  const double spacing = mode == 1 ? 2 * c : mode == 2 ? c : 0.4 * c;
  // Top of the first label. In portrait with h = 300, c is 100 and the rows are 40 apart, so the
  // label rises min(50, 20) = 20 above its baseline at 50 and base is 30. The steps of c * f must
  // match the row offsets in drawECG.
  double base = h / 2 - std::min(50.0, spacing / 2) - c;
  for (int i = 0; i < 6; ++i) {
    double f = 0;
    bool shown = false;
    switch (mode) {
      case 1:
        shown = i < 2;
        f = 2.0 * i;
        break;
      case 2:
        // In landscape two views can share the six leads: the primary one shows the first three,
        // the secondary one the last three, both from the top row.
        shown = secondaryDisplay_ ? i >= 3 : i <= 2;
        f = secondaryDisplay_ ? i - 3 : i;
        break;
      case 3:
        shown = true;
        f = 0.4 * i;
        break;
      default:
        break;
    }
    labels_[i]->setHidden(!shown);
    if (shown)
      labels_[i]->setFrame(Rect(kLeadLabelLeft, base + c * f, leadLabelWidth(*labels_[i]), 20));
    labels_[i]->setNeedsDisplay();
  }
}

void ECGView::startRenderingEcg() {
  resetECG();
  setNeedsDisplay();
  if (!displayLink_) {
    // The view owns the link, so a strong capture here would keep both alive for ever.
    std::weak_ptr<ECGView> weak = std::static_pointer_cast<ECGView>(shared_from_this());
    displayLink_ = platform::ui::DisplayLink::create([weak](platform::ui::DisplayLink& link) {
      if (auto self = weak.lock())
        self->updateECG(&link);
    });
    displayLink_->addToMainRunLoop();
  }
  // Must follow resetECG, which makes the names transparent.
  setLabelsVisible(true);
}

void ECGView::stopRenderingEcg() {
  if (displayLink_)
    displayLink_->invalidate();
  // Clearing the pointer lets the next startRenderingEcg create a fresh link.
  displayLink_.reset();
  resetECG();
  setNeedsDisplay();
}

void ECGView::resetECG() {
  // drawECG holds the same lock, so a reset cannot empty the buffers in the middle of a draw.
  std::lock_guard<std::recursive_mutex> guard(lock_);
  prevECGValue_ = ECGFrame{};
  ecgSampleCount_ = 0;
  ecgBuffer_.Empty();
  annBuffer_.Empty();
  lastXPrev_ = 0;
  for (auto& a : annotations_)
    a->layer()->removeFromSuperlayer();
  annotations_.clear();
  pendingAnnotations_.clear();
  setLabelsVisible(false);
}

void ECGView::addECGFrame(const ECGFrame& frame) {
  ecgBuffer_.Write(frame);
  ecgSampleCount_ += 1;
  // A beat announced ahead of its sample waits here until the count reaches its number; the next
  // draw then places the mark.
  auto pending = pendingAnnotations_.find(int64_t(ecgSampleCount_));
  if (pending != pendingAnnotations_.end()) {
    annBuffer_.Write(pending->second);
    pendingAnnotations_.erase(pending);
  }
}

void ECGView::showNormalBeatWithSampleCountDelay(int64_t delay) {
  // The newest sample has number count - 1, so a delay of 0 marks that one. With 1000 samples and
  // a delay of 100 the mark goes to 899; a delay of -50 gives 1049, which has not arrived and is
  // kept pending.
  auto s = uint32_t(int64_t(ecgSampleCount_) - delay - 1);
  Annotation a{s, 1};
  if (ecgSampleCount_ >= s) {
    annBuffer_.Write(a);
    displayAnnotation(a);
  } else {
    pendingAnnotations_[int32_t(s)] = a;
  }
}

ECGView::Geometry ECGView::geometry() const {
  Geometry g;
  // With lead names shown the sweep runs right of their column.
  g.left = traceLeft();
  double width = bounds().size.width - g.left;
  double w = frame().size.width - g.left;
  // Leaves sws at 0 when no scale can be worked out. The drawing methods test for that before they
  // divide by it or take a remainder.
  if (xScalePercent_ <= 0 || ecgSampleRateHz_ <= 0 || width <= 0 || w <= 0)
    return g;
  double xs = double(xScalePercent_) / 100;
  // Samples in one full sweep. At 100 percent a second takes five major squares of 30 points, so
  // 300 Hz on a width of 300 gives 300 * 300 / 150 = 600 samples, or 0.5 points each.
  g.sws =
      int64_t(std::trunc(double(ecgSampleRateHz_) * width / (xs * 5 * double(nMajorGridPixels_))));
  if (g.sws <= 0) {
    g.sws = 0;
    return g;
  }
  g.pps = w / double(g.sws);
  g.gap = int64_t(std::trunc(double(g.sws) * double(kEraseGapPoints) / w));
  // Points per sample unit. Sweep speed and sample rate cancel out against pps, apart from
  // rounding, so changing the speed leaves the height alone. At 100 percent m is about 0.03, and
  // 2000 units stand 60 points high, two major squares.
  g.m = g.pps * (double(yScalePercent_) / 100) * double(ecgSampleRateHz_) / (xs * 2000 * 2.5);
  return g;
}

int64_t ECGView::screenWidthSamples() const {
  return geometry().sws;
}

// Runs once per display tick and only marks areas for redraw. The sample range it leaves in
// startECGNum_ and endECGNum_ is what a partial draw will use.
void ECGView::updateECG(platform::ui::DisplayLink*) {
  uint32_t used = ecgBuffer_.m_dwUsed;
  if (used == 0)
    return;
  Geometry g = geometry();
  if (g.sws == 0)
    return;  // nothing fits across the view: nothing is drawn or marked
  int64_t start = int64_t(ecgBuffer_.m_dwTotal) - used;
  int64_t end = ecgBuffer_.m_dwTotal;
  startECGNum_ = start;
  endECGNum_ = end;
  // With a whole sweep or more waiting, every column is out of date, so a strip would not do.
  if (int64_t(used) >= g.sws) {
    setNeedsDisplay();
  } else {
    double w = frame().size.width, h = frame().size.height;
    auto x = int64_t(g.left + std::trunc(g.pps * double((start % g.sws) - 2)));
    // A smaller x than last time means the sweep has wrapped. The strip then starts at the left
    // edge, so that the first columns are erased too.
    if (lastXPrev_ > x)
      x = int64_t(g.left);
    lastXPrev_ = x;
    // Matches the two samples already taken off x, so the strip overlaps the old trace and the
    // join is redrawn.
    if (start >= 2)
      start -= 2;
    // Stops at the right edge; later samples stay buffered for the next tick. With w = 300, x =
    // 298, pps = 0.5 and start = 100, end becomes 2 / 0.5 + 100 = 104.
    if (g.pps * double(end - start) + double(x) > w)
      end = int64_t(std::trunc((w - double(x)) / g.pps + double(start)));
    startECGNum_ = start;
    endECGNum_ = end;
    setNeedsDisplayInRect(
        Rect(double(x), 0, std::trunc(g.pps * double(end - start) + kEraseGapPoints), h));
  }
  updateAnnotations();
}

void ECGView::draw(GraphicsContext& context, const Rect& rect) {
  if (bounds().size.width <= 0)
    return;
  context.setShouldAntialias(bAntialiasing_);
  drawECG(context, rect);
}

void ECGView::drawECG(GraphicsContext& context, const Rect& rect) {
  platform::ui::Size size = frame().size;
  // A new size or a rectangle covering the view means that nothing on screen can be kept, so the
  // range is rebuilt from all the buffer still holds.
  bool full = !(size == lastDrawSize_) || rect.size == size;
  lastDrawSize_ = size;
  Geometry g = geometry();
  if (g.sws == 0)
    return;
  double h = size.height;
  int32_t mode = displayMode();
  double q = h / 4;
  int64_t swin = g.sws - g.gap;

  std::lock_guard<std::recursive_mutex> guard(lock_);
  ecgBuffer_.ReadRewind();
  int64_t start = startECGNum_, end = endECGNum_;
  if (full) {
    start = int64_t(ecgBuffer_.m_dwTotal) - ecgBuffer_.m_dwUsed;
    end = ecgBuffer_.m_dwTotal;
    startECGNum_ = start;
    endECGNum_ = end;
    annBuffer_.ReadRewind();
    // Hidden marks are free for reuse; the loop at the end places those still in the window again.
    for (auto& a : annotations_)
      a->layer()->hidden = true;
  }
  // Never more than a sweep less its gap, or the newest samples would run over the oldest ones
  // drawn.
  if (end - start > swin)
    start = end - swin;
  int64_t lag = ecgSampleRateHz_ > 300 ? 4 : 2;
  int64_t first = int64_t(ecgBuffer_.m_dwTotal) - ecgBuffer_.m_dwUsed;
  // Skips to a few samples before the range, so that lines join up with the trace already there.
  // The last one skipped becomes the starting point for drawLead: with start = 100 and a lag of 2,
  // drawing begins at 98 and prevECGValue_ holds sample 97.
  while (first + lag < start && ecgBuffer_.m_dwUsed > 0) {
    prevECGValue_ = ecgBuffer_.Read();
    first += 1;
  }
  int64_t k = ecgBuffer_.m_dwUsed;
  int64_t t = first;
  if (k > 0) {
    std::vector<LeadRow> rows;
    switch (mode) {
      case 0:
        rows = {{1, 0}};
        break;
      case 1:
        rows = {{1, -h / 6}, {2, h / 6}};
        break;
      case 2:
        if (secondaryDisplay_)
          rows = {{4, -q}, {5, 0}, {6, q}};
        else
          rows = {{1, -q}, {2, 0}, {3, q}};
        break;
      default: {
        double G = h / 3;
        rows = {{1, -G}, {2, -0.6 * G}, {3, -0.2 * G}, {4, 0.2 * G}, {5, 0.6 * G}, {6, G}};
      }
    }
    drawnFromSample_ = first;
    // Rows read by index, so they all see the same frames; these are consumed only after the last
    // row.
    for (const LeadRow& row : rows)
      drawLead(context, first, k, row.lead, row.offset);
    while (t <= end && ecgBuffer_.m_dwUsed > 0) {
      ecgBuffer_.Read();
      t += 1;
    }
  }
  while (annBuffer_.m_dwUsed > 0) {
    Annotation a = annBuffer_.Read();
    // Marks older than the visible window are dropped here.
    if (int64_t(a.sample) + swin > t)
      displayAnnotation(a);
  }
}

void ECGView::drawLead(GraphicsContext& context,
                       int64_t ecgNum,
                       int64_t samples,
                       int32_t lead,
                       double offset) {
  Geometry g = geometry();
  if (g.sws == 0)
    return;
  context.saveGState();
  // Not even a line's edge at the sweep's first column reaches into the names' column: partial
  // redraws start at that column and would never erase it.
  const platform::ui::Size size = frame().size;
  context.clipToRect(Rect(g.left, 0, size.width - g.left, size.height));
  context.setStrokeColor(Color::black());
  Path path;
  double mid = double(float(frame().size.height / 2));
  // If this value is missing, the start point below is harmless: the first valid sample moves the
  // pen instead of drawing from it.
  int16_t prev = sampleFromFrame(prevECGValue_, lead);
  if (ecgNum > 0)
    path.moveTo(Point{g.left + g.pps * double((ecgNum - 1) % g.sws), mid - g.m * prev + offset});
  for (int64_t i = 0; i < samples && ecgNum + i <= endECGNum_; ++i) {
    int16_t v = sampleFromFrame(ecgBuffer_.Read(int32_t(i)), lead);
    if (v != kEcgMissingSample) {
      int64_t c = (ecgNum + i) % g.sws;
      Point p{g.left + g.pps * double(c), mid - g.m * v + offset};
      // The pen is lifted after a missing sample and at column 0. Without the second test, each
      // wrap would draw a line back across the whole view.
      if (prev != kEcgMissingSample && c != 0 && !path.isEmpty())
        path.lineTo(p);
      else
        path.moveTo(p);
    }
    prev = v;
  }
  if (bAntialiasing_)
    context.setLineWidth(contentScaleFactor_ < 2 ? 1.5 : 1.0);
  else
    context.setLineWidth(1 / contentScaleFactor_);
  context.setLineJoin(platform::graphics::LineJoin::round);
  context.stroke(path);
  context.restoreGState();
}

int16_t ECGView::sampleFromFrame(const ECGFrame& frame, int32_t leadNumber) {
  return ecgLeadSample(frame, leadNumber, true);
}

void ECGView::displayAnnotation(const Annotation& a) {
  Geometry g = geometry();
  if (g.sws == 0)
    return;
  // With sws = 600, gap = 40 and 1000 samples received, marks before sample 440 are rejected.
  if (int64_t(a.sample) + g.sws < g.gap + int64_t(ecgSampleCount_))
    return;  // the sweep has already passed it
  double x = g.left + std::trunc(g.pps * double(int64_t(a.sample) % g.sws));
  double y = frame().size.height - 8;
  // Reuses a hidden mark before adding a layer, and redraws its content only if the type differs.
  for (auto& mark : annotations_) {
    if (!mark->layer()->hidden)
      continue;
    mark->ecgsample = a.sample;
    mark->layer()->setPosition(Point{x, y});
    mark->layer()->hidden = false;
    if (mark->type != a.type) {
      mark->type = a.type;
      mark->layer()->setNeedsDisplay();
    }
    return;
  }
  auto mark = std::make_shared<ECGAnnotation>();
  mark->layer()->frame = Rect(0, 0, 16, 16);
  mark->layer()->contentsScale = contentScaleFactor_;
  mark->ecgsample = a.sample;
  mark->type = a.type;
  mark->layer()->setPosition(Point{x, y});
  layer()->addSublayer(mark->layer());
  mark->layer()->setNeedsDisplay();
  annotations_.push_back(mark);
}

void ECGView::updateAnnotations() {
  Geometry g = geometry();
  for (auto& mark : annotations_) {
    // The same limit as in displayAnnotation. Marks are hidden, not removed, so that they can be
    // reused.
    if (!mark->layer()->hidden &&
        int64_t(mark->ecgsample) + g.sws < g.gap + int64_t(ecgSampleCount_))
      mark->layer()->hidden = true;
  }
}

// The text is fixed for three scales only; any other percentage shows a question mark, even though
// geometry() would draw it.
std::string ECGView::sweepLabelTextForXScalePercent(int64_t percent) {
  switch (percent) {
    case 50:
      return "12.5 mm/s";
    case 100:
      return "25 mm/s";
    case 200:
      return "50 mm/s";
    default:
      return "? mm/s";
  }
}

std::string ECGView::gainLabelTextForYScalePercent(int64_t percent) {
  switch (percent) {
    case 50:
      return "5 mm/mV";
    case 100:
      return "10 mm/mV";
    case 200:
      return "20 mm/mV";
    default:
      return "? mm/mV";
  }
}

}  // namespace ritmova
