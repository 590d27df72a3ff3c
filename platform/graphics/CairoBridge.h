// Internal to the graphics layer: what the sources share about cairo and pango. Never included
// from a public header.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/DrawingOperation.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/Pattern.h"

namespace platform::graphics {

struct FontFace {
  std::string name;            // as asked
  std::string postScriptName;  // of the installed face
  std::string family;
  PangoFontDescription* description = nullptr;  // family, weight, style, stretch; no size
  // Its line metrics in ems (bridge::lineMetrics), read once.
  mutable std::mutex metricsMutex;
  mutable std::optional<std::array<double, 3>> emMetrics;  // ascent, descent, leading

  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace() {
    if (description)
      pango_font_description_free(description);
  }
};

struct ImageStorage {
  cairo_surface_t* surface = nullptr;  // ARGB32
  ImageStorage() = default;
  explicit ImageStorage(cairo_surface_t* s) : surface(s) {}
  ImageStorage(const ImageStorage&) = delete;
  ImageStorage& operator=(const ImageStorage&) = delete;
  ~ImageStorage() {
    if (surface)
      cairo_surface_destroy(surface);
  }
};

struct PatternStorage {
  Rect bounds;
  double xStep = 0;
  double yStep = 0;
  // What draws one cell, kept to draw the cells of a PDF page one by one.
  std::function<void(GraphicsContext&)> drawTile;
  // A recording surface of whole points: cairo repeats a recording surface at its extents rounded
  // out to integers, so the cell is recorded scaled up to the next whole size and the fill scales
  // it back by the same factors.
  cairo_surface_t* tile = nullptr;
  double tileScaleX = 1;
  double tileScaleY = 1;
  PatternStorage() = default;
  PatternStorage(const PatternStorage&) = delete;
  PatternStorage& operator=(const PatternStorage&) = delete;
  ~PatternStorage() {
    if (tile)
      cairo_surface_destroy(tile);
  }
};

struct GraphicsState {
  Color fillColor = Color::black();
  Color strokeColor = Color::black();
  std::optional<Pattern> fillPattern;
  Size patternPhase;
  double lineWidth = 1;
  LineJoin lineJoin = LineJoin::miter;
  LineCap lineCap = LineCap::butt;
  double miterLimit = 10;
  std::vector<double> dashLengths;
  double dashPhase = 0;
  double alpha = 1;
  BlendMode blendMode = BlendMode::normal;
  // Smoothed edges of stroked lines (on by default).
  bool antialias = true;
  // A transform that cannot be inverted was applied: nothing draws until the state is restored.
  bool degenerate = false;
  // Bounding box of the clip in device space (the surface until something clips).
  Rect deviceClip;
};

struct GraphicsContext::Impl {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::vector<GraphicsState> states{GraphicsState()};
  std::vector<DrawingOperation>* log = nullptr;  // set by a recording context
  bool disabled = false;                         // a closed PDF: drawing is ignored

  // Takes over the surface; deviceBounds is its extent in device units.
  Impl(cairo_surface_t* s, Rect deviceBounds);
  ~Impl();
  GraphicsState& state() { return states.back(); }
  // Back to one fresh state, identity transform and no clip over deviceBounds (a new PDF page).
  void resetState(Rect deviceBounds);
};

namespace bridge {

struct ImageAccess {
  static cairo_surface_t* surface(const Image& image);
  static Image make(cairo_surface_t* argbSurface, double scale);
};

// A tiny context for geometry queries on this thread.
cairo_t* scratchContext();
void appendPath(cairo_t* cr, const Path& path);

// The text engine of this thread: a pango context at 72 units per inch, metric hinting off,
// glyph positions not rounded.
PangoContext* textContext();
// Whether the text's first letter of a strong direction (Hebrew, Arabic) runs right to left;
// false for a text with no such letter.
bool startsRightToLeft(const std::string& text);
// A new description of the font at its size (caller frees).
PangoFontDescription* describe(const Font& font);
Font defaultFont();

// How a phone's label sets the lines of a font: the baseline stands `ascent` under the line's
// top, the letters reach `descent` under the baseline and the font's line gap (`leading`) follows
// below them. The values are the font's horizontal header (hhea), or its Windows metrics where the
// header has none, whatever the font says about its typographic metrics (the text engine takes
// those when the font asks for them, and drops the line gap).
struct LineMetrics {
  double ascent = 0;
  double descent = 0;
  double leading = 0;
  double height() const { return ascent + descent + leading; }
};
LineMetrics lineMetrics(PangoFont* font);
LineMetrics lineMetrics(const Font& font);

struct LaidOutLine {
  PangoLayoutLine* line = nullptr;  // owned by the layout
  double x = 0;                     // left edge of the line, from the box's left
  double top = 0;                   // from the box's top
  double baseline = 0;              // from the box's top
  double width = 0;
  double height = 0;
  double layoutX = 0;  // the left edge where the layout itself places the line
};

// A run's background: filled behind its characters over the whole height of each line.
struct LaidOutBackground {
  size_t start = 0;  // byte offsets
  size_t end = 0;
  Color color;
};

struct LaidOutAttachment {
  size_t index = 0;  // byte offset of its character
  std::shared_ptr<const TextAttachment> attachment;
};

struct LaidOutText {
  PangoLayout* layout = nullptr;
  std::vector<LaidOutLine> lines;
  std::vector<LaidOutAttachment> attachments;
  std::vector<LaidOutBackground> backgrounds;
  Size size;  // widest line, bottom of the last line
  bool clipsHorizontally = false;
  // Where the given text was shortened to end the last drawn line with an ellipsis (a byte
  // offset; the layout holds the text up to it and the ellipsis).
  std::optional<size_t> truncatedAt;

  LaidOutText() = default;
  LaidOutText(LaidOutText&& o) noexcept
      : layout(o.layout),
        lines(std::move(o.lines)),
        attachments(std::move(o.attachments)),
        backgrounds(std::move(o.backgrounds)),
        size(o.size),
        clipsHorizontally(o.clipsHorizontally),
        truncatedAt(o.truncatedAt) {
    o.layout = nullptr;
  }
  LaidOutText(const LaidOutText&) = delete;
  ~LaidOutText() {
    if (layout)
      g_object_unref(layout);
  }
  // Whether a line was shortened with an ellipsis.
  bool ellipsized() const { return truncatedAt || (layout && pango_layout_is_ellipsized(layout)); }
  // The text as laid out: the given one, or the shortened one with its ellipsis.
  std::string laidOutString() const { return layout ? pango_layout_get_text(layout) : ""; }
};

// Lays the text out in a box; a missing or non-finite dimension is unlimited.
LaidOutText layoutText(const AttributedString& text,
                       std::optional<double> width,
                       std::optional<double> height);
// The drawn line holding the byte offset, or nullptr (also past the ellipsis of a shortened
// text).
const LaidOutLine* lineHolding(const LaidOutText& text, size_t index);
// The horizontal extent of the character at the byte offset on its line, from the box's left.
std::pair<double, double> characterExtent(const LaidOutLine& line, size_t index);
// The stretches of the line, from the box's left, that the characters in [start, end) take.
std::vector<std::pair<double, double>> rangeExtents(const LaidOutLine& line,
                                                    size_t start,
                                                    size_t end);

// With VANTALINE_PICTURE_TEXTS set in the environment, every bitmap keeps the texts drawn into it
// (a text cut short with an ellipsis marked so), images drawn into it bring theirs along, and its
// PNG carries them in an iTXt chunk "Texts", one per line, for scripts/picture-texts to read.
bool keepsDrawnTexts();
void noteDrawnText(cairo_surface_t* surface, const std::string& text, bool ellipsized);
void copyDrawnTexts(cairo_surface_t* from, cairo_surface_t* to);
const std::vector<std::string>* drawnTexts(cairo_surface_t* surface);

}  // namespace bridge
}  // namespace platform::graphics
