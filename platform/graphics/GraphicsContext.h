// GraphicsContext: where drawing happens. One interface over three back ends: a bitmap
// (BitmapContext, PNG out), PDF pages (PdfContext) and a recording that keeps the operations
// (RecordingContext, for tests). The state (colours, line attributes, alpha, blend mode,
// transform, clip) is saved and restored as a stack; a restore without a matching save is
// ignored. Coordinates are points with the origin at the top left and y growing downwards.
// Text is laid out at 72 units per inch with metric hinting off, so one point is one unit and
// what AttributedString measures is what is drawn. A context is used from one thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/DrawingOperation.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/Pattern.h"

namespace platform::graphics {

class GraphicsContext {
 public:
  virtual ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  void saveGState();
  void restoreGState();

  void setFillColor(const Color& color);
  // A pattern colour strokes with its pattern, as a fill would.
  void setStrokeColor(const Color& color);
  // Fills use the pattern until the next setFillColor.
  void setFillPattern(const Pattern& pattern);
  // Moves the pattern's cells by the offset (in user space).
  void setPatternPhase(Size phase);
  void setLineWidth(double width);
  void setLineJoin(LineJoin join);
  void setLineCap(LineCap cap);
  void setMiterLimit(double limit);
  // Dash lengths alternate on and off, starting phase points into the pattern; an empty list (or
  // one of zeros or negatives) draws solid lines.
  void setLineDash(double phase, std::vector<double> lengths);
  // Multiplies everything drawn afterwards, 0 to 1.
  void setAlpha(double alpha);
  void setBlendMode(BlendMode mode);
  // Whether stroked lines get smoothed edges (on by default); off draws hard pixel edges.
  void setShouldAntialias(bool on);

  void translateBy(double tx, double ty);
  void scaleBy(double sx, double sy);
  void rotateBy(double angle);
  void concatenate(const AffineTransform& transform);
  // User space to device space (pixels of a bitmap, points of a page).
  AffineTransform currentTransform() const;

  void fill(const Path& path, FillRule rule = FillRule::winding);
  void stroke(const Path& path);
  void fillRect(const Rect& rect);
  void strokeRect(const Rect& rect);
  void fillEllipse(const Rect& rect);
  // Intersects the clip with the path's inside.
  void clip(const Path& path, FillRule rule = FillRule::winding);
  void clipToRect(const Rect& rect);
  // The clip's extent in user space.
  Rect clipBoundingBox() const;

  // Paints the clip area with the gradient running from start to end.
  void drawLinearGradient(const Gradient& gradient,
                          Point start,
                          Point end,
                          GradientOptions options = {});
  // Draws the image scaled into rect.
  void drawImage(const Image& image, const Rect& rect);
  // Draws the text in rect as AttributedString describes; answers the size of what was drawn.
  Size drawText(const AttributedString& text, const Rect& rect);

  struct Impl;

 protected:
  explicit GraphicsContext(std::unique_ptr<Impl> impl);
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  // A pattern fill on a PDF page: each cell that meets the path drawn in its own place by the
  // pattern's drawing, clipped to the path (a viewer that repeats a PDF tiling pattern in whole
  // pixels lets a grid of fractional steps drift off its lines across the page).
  void fillPatternCells(const Path& path, FillRule rule, const Pattern& pattern);

  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::graphics
