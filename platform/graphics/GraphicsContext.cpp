#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/CairoBridge.h"

namespace platform::graphics {

namespace {

bool finite(double v) {
  return std::isfinite(v);
}

cairo_operator_t cairoOperator(BlendMode mode) {
  switch (mode) {
    case BlendMode::colorBurn:
      return CAIRO_OPERATOR_COLOR_BURN;
    case BlendMode::sourceIn:
      return CAIRO_OPERATOR_IN;
    case BlendMode::clear:
      return CAIRO_OPERATOR_CLEAR;
    case BlendMode::normal:
      break;
  }
  return CAIRO_OPERATOR_OVER;
}

// The device-space box around a user-space box (all four corners, for rotations).
Rect toDevice(cairo_t* cr, double x0, double y0, double x1, double y1) {
  if (x1 <= x0 && y1 <= y0 && x0 == 0 && y0 == 0)
    return Rect();
  double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &xs[i], &ys[i]);
    minX = std::min(minX, xs[i]);
    maxX = std::max(maxX, xs[i]);
    minY = std::min(minY, ys[i]);
    maxY = std::max(maxY, ys[i]);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect toDevice(cairo_t* cr, const Rect& r) {
  Rect s = r.standardized();
  return toDevice(cr, s.minX(), s.minY(), s.maxX(), s.maxY());
}

void setColor(cairo_t* cr, const Color& c, double alpha) {
  cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
}

// The pattern's cells as the source, repeated from the user-space origin moved by the phase.
void setPatternSource(cairo_t* cr, const Pattern& pattern, Size phase) {
  cairo_pattern_t* source = cairo_pattern_create_for_surface(pattern.storage()->tile);
  cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, pattern.storage()->tileScaleX, pattern.storage()->tileScaleY);
  cairo_matrix_translate(&matrix, -phase.width, -phase.height);
  cairo_pattern_set_matrix(source, &matrix);
  cairo_set_source(cr, source);
  cairo_pattern_destroy(source);
}

void applyLine(cairo_t* cr, const GraphicsState& s) {
  cairo_set_line_width(cr, s.lineWidth);
  cairo_set_line_join(cr, s.lineJoin == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                          : s.lineJoin == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                          : CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, s.lineCap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                         : s.lineCap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                        : CAIRO_LINE_CAP_BUTT);
  cairo_set_miter_limit(cr, s.miterLimit);
  cairo_set_antialias(cr, s.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  if (s.dashLengths.empty())
    cairo_set_dash(cr, nullptr, 0, 0);
  else
    cairo_set_dash(cr, s.dashLengths.data(), int(s.dashLengths.size()), s.dashPhase);
}

// Runs draw with the state's blend mode; an alpha below 1 that the source cannot carry itself
// is applied by drawing into a group and painting the group with that alpha.
template <typename Draw>
void composite(cairo_t* cr, const GraphicsState& s, bool alphaInSource, Draw draw) {
  cairo_operator_t op = cairoOperator(s.blendMode);
  if (alphaInSource || s.alpha >= 1) {
    cairo_set_operator(cr, op);
    draw();
    return;
  }
  cairo_push_group(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  draw();
  cairo_pop_group_to_source(cr);
  cairo_set_operator(cr, op);
  cairo_paint_with_alpha(cr, s.alpha);
}

}  // namespace

GraphicsContext::Impl::Impl(cairo_surface_t* s, Rect deviceBounds)
    : surface(s), cr(cairo_create(s)) {
  states.back().deviceClip = deviceBounds;
}

GraphicsContext::Impl::~Impl() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void GraphicsContext::Impl::resetState(Rect deviceBounds) {
  for (size_t i = 1; i < states.size(); ++i)
    cairo_restore(cr);
  states.assign(1, GraphicsState());
  states.back().deviceClip = deviceBounds;
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_new_path(cr);
}

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GraphicsContext::~GraphicsContext() = default;

namespace {
DrawingOperation baseOperation(OperationKind kind, cairo_t* cr, const GraphicsState& s) {
  DrawingOperation op;
  op.kind = kind;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  op.transform = AffineTransform{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
  op.color = s.fillColor;
  op.patterned = s.fillPattern.has_value();
  op.lineWidth = s.lineWidth;
  op.lineJoin = s.lineJoin;
  op.lineCap = s.lineCap;
  op.dashLengths = s.dashLengths;
  op.dashPhase = s.dashPhase;
  op.alpha = s.alpha;
  op.blendMode = s.blendMode;
  return op;
}
}  // namespace

void GraphicsContext::saveGState() {
  Impl& m = impl();
  if (m.disabled)
    return;
  cairo_save(m.cr);
  m.states.push_back(m.states.back());
  if (m.log)
    m.log->push_back(baseOperation(OperationKind::saveGState, m.cr, m.state()));
}

void GraphicsContext::restoreGState() {
  Impl& m = impl();
  if (m.disabled || m.states.size() <= 1)
    return;
  cairo_restore(m.cr);
  m.states.pop_back();
  if (m.log)
    m.log->push_back(baseOperation(OperationKind::restoreGState, m.cr, m.state()));
}

void GraphicsContext::setFillColor(const Color& color) {
  impl().state().fillColor = color;
  impl().state().fillPattern = color.pattern;
}

void GraphicsContext::setStrokeColor(const Color& color) {
  impl().state().strokeColor = color;
}

void GraphicsContext::setFillPattern(const Pattern& pattern) {
  impl().state().fillPattern = pattern;
}

void GraphicsContext::setPatternPhase(Size phase) {
  if (finite(phase.width) && finite(phase.height))
    impl().state().patternPhase = phase;
}

void GraphicsContext::setLineWidth(double width) {
  if (finite(width) && width >= 0)
    impl().state().lineWidth = width;
}

void GraphicsContext::setLineJoin(LineJoin join) {
  impl().state().lineJoin = join;
}

void GraphicsContext::setLineCap(LineCap cap) {
  impl().state().lineCap = cap;
}

void GraphicsContext::setMiterLimit(double limit) {
  if (finite(limit) && limit >= 1)
    impl().state().miterLimit = limit;
}

void GraphicsContext::setLineDash(double phase, std::vector<double> lengths) {
  bool usable = !lengths.empty() && finite(phase);
  bool anyPositive = false;
  for (double l : lengths) {
    if (!finite(l) || l < 0)
      usable = false;
    anyPositive = anyPositive || l > 0;
  }
  GraphicsState& s = impl().state();
  if (!usable || !anyPositive) {
    s.dashLengths.clear();
    s.dashPhase = 0;
    return;
  }
  s.dashLengths = std::move(lengths);
  s.dashPhase = phase;
}

void GraphicsContext::setAlpha(double alpha) {
  if (std::isnan(alpha))
    return;
  impl().state().alpha = std::clamp(alpha, 0.0, 1.0);
}

void GraphicsContext::setBlendMode(BlendMode mode) {
  impl().state().blendMode = mode;
}

void GraphicsContext::setShouldAntialias(bool on) {
  impl().state().antialias = on;
}

void GraphicsContext::translateBy(double tx, double ty) {
  concatenate(AffineTransform::translation(tx, ty));
}

void GraphicsContext::scaleBy(double sx, double sy) {
  concatenate(AffineTransform::scale(sx, sy));
}

void GraphicsContext::rotateBy(double angle) {
  concatenate(AffineTransform::rotation(angle));
}

void GraphicsContext::concatenate(const AffineTransform& t) {
  Impl& m = impl();
  if (m.disabled)
    return;
  cairo_matrix_t matrix{t.a, t.b, t.c, t.d, t.tx, t.ty};
  cairo_matrix_t inverse = matrix;
  bool ok = finite(t.a) && finite(t.b) && finite(t.c) && finite(t.d) && finite(t.tx) &&
            finite(t.ty) && cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
  if (!ok) {
    // cairo would stop drawing for good; here only until the state is restored.
    m.state().degenerate = true;
    return;
  }
  cairo_transform(m.cr, &matrix);
}

AffineTransform GraphicsContext::currentTransform() const {
  cairo_matrix_t m;
  cairo_get_matrix(impl().cr, &m);
  return AffineTransform{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void GraphicsContext::fill(const Path& path, FillRule rule) {
  Impl& m = impl();
  const GraphicsState& s = m.state();
  if (m.disabled || s.degenerate)
    return;
  cairo_t* cr = m.cr;
  cairo_fill_rule_t cairoRule =
      rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
  if (m.log) {
    DrawingOperation op = baseOperation(OperationKind::fill, cr, s);
    op.fillRule = rule;
    op.pathElements = int(path.elements().size());
    cairo_new_path(cr);
    bridge::appendPath(cr, path);
    cairo_set_fill_rule(cr, cairoRule);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    op.bounds = toDevice(cr, x0, y0, x1, y1);
    op.visibleBounds = op.bounds.intersection(s.deviceClip);
    m.log->push_back(std::move(op));
  }
  const Pattern* pattern = s.fillPattern ? &*s.fillPattern : nullptr;
  if (pattern && pattern->storage()->drawTile &&
      cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PDF) {
    fillPatternCells(path, rule, *pattern);
    return;
  }
  composite(cr, s, pattern == nullptr, [&] {
    cairo_new_path(cr);
    bridge::appendPath(cr, path);
    cairo_set_fill_rule(cr, cairoRule);
    if (pattern) {
      setPatternSource(cr, *pattern, s.patternPhase);
    } else {
      setColor(cr, s.fillColor, s.alpha);
    }
    cairo_fill(cr);
  });
}

void GraphicsContext::fillPatternCells(const Path& path, FillRule rule, const Pattern& pattern) {
  const auto storage = pattern.storage();
  const Size phase = impl().state().patternPhase;
  saveGState();
  clip(path, rule);
  const Rect area = clipBoundingBox();
  const Rect& cell = storage->bounds;
  const double first = std::floor((area.minX() - phase.width - cell.maxX()) / storage->xStep);
  const double last = std::ceil((area.maxX() - phase.width - cell.minX()) / storage->xStep);
  const double top = std::floor((area.minY() - phase.height - cell.maxY()) / storage->yStep);
  const double bottom = std::ceil((area.maxY() - phase.height - cell.minY()) / storage->yStep);
  // A pattern this much finer than its fill is not drawn cell by cell.
  if (last - first < 4096 && bottom - top < 4096) {
    for (double j = top; j <= bottom; ++j) {
      for (double i = first; i <= last; ++i) {
        saveGState();
        impl().state().fillPattern.reset();
        translateBy(phase.width + i * storage->xStep, phase.height + j * storage->yStep);
        clipToRect(cell);
        storage->drawTile(*this);
        restoreGState();
      }
    }
  }
  restoreGState();
}

void GraphicsContext::stroke(const Path& path) {
  Impl& m = impl();
  const GraphicsState& s = m.state();
  if (m.disabled || s.degenerate)
    return;
  cairo_t* cr = m.cr;
  applyLine(cr, s);
  if (m.log) {
    DrawingOperation op = baseOperation(OperationKind::stroke, cr, s);
    op.color = s.strokeColor;
    op.patterned = s.strokeColor.pattern.has_value();
    op.pathElements = int(path.elements().size());
    cairo_new_path(cr);
    bridge::appendPath(cr, path);
    double x0, y0, x1, y1;
    cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    op.bounds = toDevice(cr, x0, y0, x1, y1);
    op.visibleBounds = op.bounds.intersection(s.deviceClip);
    m.log->push_back(std::move(op));
  }
  // A pattern colour paints the whole stroke at once, so the line's joins and its colour's
  // changes along it leave no seams.
  const auto& pattern = s.strokeColor.pattern;
  composite(cr, s, !pattern, [&] {
    cairo_new_path(cr);
    bridge::appendPath(cr, path);
    if (pattern)
      setPatternSource(cr, *pattern, s.patternPhase);
    else
      setColor(cr, s.strokeColor, s.alpha);
    cairo_stroke(cr);
  });
}

void GraphicsContext::fillRect(const Rect& rect) {
  fill(Path::rect(rect));
}

void GraphicsContext::strokeRect(const Rect& rect) {
  stroke(Path::rect(rect));
}

void GraphicsContext::fillEllipse(const Rect& rect) {
  fill(Path::ellipse(rect));
}

void GraphicsContext::clip(const Path& path, FillRule rule) {
  Impl& m = impl();
  GraphicsState& s = m.state();
  if (m.disabled || s.degenerate)
    return;
  cairo_t* cr = m.cr;
  cairo_new_path(cr);
  bridge::appendPath(cr, path);
  cairo_set_fill_rule(
      cr, rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  Rect pathBounds = toDevice(cr, x0, y0, x1, y1);
  cairo_clip(cr);
  s.deviceClip = s.deviceClip.intersection(pathBounds);
  if (m.log) {
    DrawingOperation op = baseOperation(OperationKind::clip, cr, s);
    op.fillRule = rule;
    op.pathElements = int(path.elements().size());
    op.bounds = pathBounds;
    op.visibleBounds = s.deviceClip;
    m.log->push_back(std::move(op));
  }
}

void GraphicsContext::clipToRect(const Rect& rect) {
  clip(Path::rect(rect));
}

Rect GraphicsContext::clipBoundingBox() const {
  const Rect& clip = impl().states.back().deviceClip;
  if (clip.isEmpty())
    return Rect();
  cairo_t* cr = impl().cr;
  double xs[4] = {clip.minX(), clip.maxX(), clip.minX(), clip.maxX()};
  double ys[4] = {clip.minY(), clip.minY(), clip.maxY(), clip.maxY()};
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    cairo_device_to_user(cr, &xs[i], &ys[i]);
    minX = std::min(minX, xs[i]);
    maxX = std::max(maxX, xs[i]);
    minY = std::min(minY, ys[i]);
    maxY = std::max(maxY, ys[i]);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

void GraphicsContext::drawLinearGradient(const Gradient& gradient,
                                         Point start,
                                         Point end,
                                         GradientOptions options) {
  Impl& m = impl();
  const GraphicsState& s = m.state();
  if (m.disabled || s.degenerate || gradient.stops.empty())
    return;
  double dx = end.x - start.x, dy = end.y - start.y;
  double length = std::hypot(dx, dy);
  if (!finite(length) || length == 0)
    return;
  cairo_t* cr = m.cr;
  if (m.log) {
    DrawingOperation op = baseOperation(OperationKind::drawLinearGradient, cr, s);
    op.color = gradient.stops.front().color;
    op.patterned = false;
    op.bounds = s.deviceClip;
    op.visibleBounds = op.bounds;
    m.log->push_back(std::move(op));
  }
  cairo_pattern_t* source = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
  for (const auto& stop : gradient.stops)
    cairo_pattern_add_color_stop_rgba(source, std::clamp(stop.location, 0.0, 1.0), stop.color.red,
                                      stop.color.green, stop.color.blue,
                                      stop.color.alpha * s.alpha);
  bool both = options.drawsBeforeStart && options.drawsAfterEnd;
  bool either = options.drawsBeforeStart || options.drawsAfterEnd;
  cairo_pattern_set_extend(source, either ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
  cairo_save(cr);
  if (either && !both) {
    // Padding goes both ways in cairo: cut off the side that must stay unpainted.
    const double far = 1e5;
    double ux = dx / length, uy = dy / length;  // along the gradient
    double nx = -uy, ny = ux;                   // across it
    Point from = options.drawsBeforeStart ? end : start;
    double sign = options.drawsBeforeStart ? -1 : 1;  // the side to keep
    cairo_new_path(cr);
    cairo_move_to(cr, from.x + nx * far, from.y + ny * far);
    cairo_line_to(cr, from.x - nx * far, from.y - ny * far);
    cairo_line_to(cr, from.x - nx * far + sign * ux * far, from.y - ny * far + sign * uy * far);
    cairo_line_to(cr, from.x + nx * far + sign * ux * far, from.y + ny * far + sign * uy * far);
    cairo_close_path(cr);
    cairo_clip(cr);
  }
  cairo_set_source(cr, source);
  cairo_set_operator(cr, cairoOperator(s.blendMode));
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(source);
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect) {
  Impl& m = impl();
  const GraphicsState& s = m.state();
  cairo_surface_t* surface = bridge::ImageAccess::surface(image);
  Rect r = rect.standardized();
  if (m.disabled || s.degenerate || !surface || !(r.width() > 0) || !(r.height() > 0) ||
      !finite(r.width()) || !finite(r.height()) || !finite(r.minX()) || !finite(r.minY()))
    return;
  cairo_t* cr = m.cr;
  if (m.log) {
    DrawingOperation op = baseOperation(OperationKind::drawImage, cr, s);
    op.patterned = false;
    op.bounds = toDevice(cr, r);
    op.visibleBounds = op.bounds.intersection(s.deviceClip);
    m.log->push_back(std::move(op));
  }
  if (bridge::keepsDrawnTexts())
    bridge::copyDrawnTexts(surface, cairo_get_target(cr));
  cairo_surface_flush(surface);
  int pw = cairo_image_surface_get_width(surface), ph = cairo_image_surface_get_height(surface);
  cairo_save(cr);
  cairo_translate(cr, r.minX(), r.minY());
  cairo_scale(cr, r.width() / pw, r.height() / ph);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, pw, ph);
  cairo_clip(cr);
  cairo_set_operator(cr, cairoOperator(s.blendMode));
  cairo_paint_with_alpha(cr, s.alpha);
  cairo_restore(cr);
}

Size GraphicsContext::drawText(const AttributedString& text, const Rect& rect) {
  Impl& m = impl();
  const GraphicsState& s = m.state();
  Rect r = rect.standardized();
  if (m.disabled || s.degenerate || text.empty() || !finite(r.minX()) || !finite(r.minY()))
    return Size();
  bridge::LaidOutText laid = bridge::layoutText(text, r.width(), r.height());
  cairo_t* cr = m.cr;
  if (m.log) {
    DrawingOperation op = baseOperation(OperationKind::drawText, cr, s);
    op.patterned = false;
    op.color = text.runs().front().attributes.foregroundColor.value_or(Color::black());
    op.text = laid.laidOutString();
    op.lineCount = int(laid.lines.size());
    Rect drawn;
    for (const auto& line : laid.lines)
      drawn =
          drawn.unionWith(Rect(r.minX() + line.x, r.minY() + line.top, line.width, line.height));
    if (laid.clipsHorizontally)
      drawn = drawn.intersection(r);
    op.bounds = toDevice(cr, drawn);
    op.visibleBounds = op.bounds.intersection(s.deviceClip);
    m.log->push_back(std::move(op));
  }
  if (bridge::keepsDrawnTexts()) {
    Rect drawn;
    for (const auto& line : laid.lines)
      drawn =
          drawn.unionWith(Rect(r.minX() + line.x, r.minY() + line.top, line.width, line.height));
    if (!toDevice(cr, drawn).intersection(s.deviceClip).isEmpty())
      bridge::noteDrawnText(cairo_get_target(cr), text.string(), laid.ellipsized());
  }
  cairo_save(cr);
  if (laid.clipsHorizontally) {
    cairo_new_path(cr);
    cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
    cairo_clip(cr);
  }
  composite(cr, s, false, [&] {
    for (const auto& background : laid.backgrounds) {
      const Color& c = background.color;
      cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
      for (const auto& line : laid.lines)
        for (auto [from, to] : bridge::rangeExtents(line, background.start, background.end))
          cairo_rectangle(cr, r.minX() + from, r.minY() + line.top, to - from, line.height);
      cairo_fill(cr);
    }
    for (const auto& line : laid.lines) {
      cairo_new_path(cr);
      cairo_move_to(cr, r.minX() + line.x, r.minY() + line.baseline);
      pango_cairo_show_layout_line(cr, line.line);
    }
  });
  cairo_new_path(cr);
  cairo_restore(cr);
  // Inline images, on the lines that were drawn.
  for (const auto& placed : laid.attachments) {
    const TextAttachment& attachment = *placed.attachment;
    const bridge::LaidOutLine* line = bridge::lineHolding(laid, placed.index);
    if (!line || !attachment.image || attachment.image->isEmpty())
      continue;
    const Rect& b = attachment.bounds;
    double x = bridge::characterExtent(*line, placed.index).first;
    Rect where(r.minX() + x + b.origin.x, r.minY() + line->baseline - (b.origin.y + b.size.height),
               b.size.width, b.size.height);
    // The attachment holds its bounds on the line; its picture keeps its own proportions in
    // them, as large as they allow and centred (a square icon in a wide slot is not squashed).
    const Size own = attachment.image->size();
    if (own.width > 0 && own.height > 0 && where.width() > 0 && where.height() > 0) {
      const double scale = std::min(where.width() / own.width, where.height() / own.height);
      const Size fitted{own.width * scale, own.height * scale};
      where = Rect(where.midX() - fitted.width / 2, where.midY() - fitted.height / 2, fitted.width,
                   fitted.height);
    }
    if (laid.clipsHorizontally) {
      saveGState();
      clipToRect(r);
      drawImage(*attachment.image, where);
      restoreGState();
    } else {
      drawImage(*attachment.image, where);
    }
  }
  return laid.size;
}

}  // namespace platform::graphics
