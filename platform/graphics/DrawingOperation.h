// DrawingOperation: one call a RecordingContext kept, with the state it drew in. Geometry is in
// the context's device space (user space through the current transform) so tests can check where
// things land without reading pixels; path extents are exact to 1/256 of a unit.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace platform::graphics {

enum class FillRule { winding, evenOdd };
enum class LineJoin { miter, round, bevel };
enum class LineCap { butt, round, square };
// clear erases what it covers to transparent.
enum class BlendMode { normal, colorBurn, sourceIn, clear };

enum class OperationKind {
  saveGState,
  restoreGState,
  fill,
  stroke,
  clip,
  drawLinearGradient,
  drawImage,
  drawText,
};

struct DrawingOperation {
  OperationKind kind = OperationKind::fill;
  // Extent of what the call covers, before clipping: a fill's path, a stroke's path widened by
  // the line width, a clip's path, an image's rectangle, the drawn lines of a text, the clip area
  // for a gradient. Empty for state operations.
  Rect bounds;
  // bounds cut by the clip in force (for a clip: the clip after it).
  Rect visibleBounds;
  AffineTransform transform;
  // Fill colour for fills and gradients, stroke colour for strokes, the first run's colour for
  // text.
  Color color;
  bool patterned = false;  // filled with a Pattern instead of a colour
  FillRule fillRule = FillRule::winding;
  double lineWidth = 1;
  LineJoin lineJoin = LineJoin::miter;
  LineCap lineCap = LineCap::butt;
  std::vector<double> dashLengths;
  double dashPhase = 0;
  double alpha = 1;
  BlendMode blendMode = BlendMode::normal;
  // drawText: the plain text as laid out (a text that ends its last line with an ellipsis: the
  // part drawn and the ellipsis).
  std::string text;
  int lineCount = 0;     // drawText: lines drawn
  int pathElements = 0;  // fill, stroke, clip: elements of the path
};

}  // namespace platform::graphics
