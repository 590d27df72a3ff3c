/*
 * Draws catalogue entries into bitmaps and writes them as PNG files at each scale. Everything is
 * composed in drawPicture; its callers differ only in whether they pass a slide layout and a
 * drawing made beforehand. renderAll copies kept PNGs and draws the rest one after another, while
 * renderSlides draws in turn but encodes on the global queue, then copies the slides that would
 * come out alike. Both end by removing the PNGs in their output folders that the run did not list.
 * problems checks names, files and texts without writing, and the drawing methods do not depend on
 * it having run.
 */
#include "ImageRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/Path.h"

namespace vantaline::images {

namespace {

constexpr const char* kRendererDomain = "ImageRenderer";
constexpr const char* kIconFont = "MaterialIcons-Regular";
// renderSlides fills its map of drawings from this list and looks them up by it again, so both
// loops must keep using the same one.
const int kScales[] = {2, 3};

using platform::graphics::BitmapContext;
using platform::graphics::Color;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Size;

// A glyph of the icon font as UTF-8: its code points lie in the private use area (three bytes).
std::string privateUseCharacter(char32_t c) {
  // This three-byte form holds only for 0800 to FFFF, and loadGlyphCodePoints lets through E000 to
  // F8FF alone. E871 becomes EE A1 B1.
  return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

std::string hexOf(const Color& c) {
  // Room for '#', six digits and the closing null. Channels are taken as 0 to 1 and rounded, so
  // 0.5 gives 127.5 and then 80 in hexadecimal.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", int(std::lround(c.red * 255)),
                int(std::lround(c.green * 255)), int(std::lround(c.blue * 255)));
  return text;
}

// The %g form drops trailing zeros: 2 gives "2" and 1.5 gives "1.5".
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text
// does not loop. The searched text must not be empty, as that is found everywhere.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Cairo hands the PNG over in pieces, so each call appends to the Data that closure points to.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto& out = static_cast<platform::Data*>(closure)->vector();
  out.insert(out.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The SVG drawn into a bitmap of the given pixels, as PNG bytes.
platform::Result<platform::Data> svgToPNG(const std::string& svg, int width, int height) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    // The message is copied before the error that owns it is freed.
    std::string why = error ? error->message : "unreadable SVG";
    if (error)
      g_error_free(error);
    return platform::fail(kRendererDomain, 2, why);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // The viewport makes librsvg fit the document to the wanted pixels, whatever size the SVG itself
  // states.
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  // The reason is needed after the error is freed, and it also serves when the drawing worked but
  // no PNG bytes came out.
  std::string why = error ? error->message : "the SVG could not be drawn";
  if (error)
    g_error_free(error);
  cairo_destroy(cr);
  g_object_unref(handle);
  platform::Data png;
  if (drawn)
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
  cairo_surface_destroy(surface);
  if (!drawn || png.empty())
    return platform::fail(kRendererDomain, 2, why);
  return png;
}

// The glyph centred in rect, as tall as the rect.
void drawGlyph(BitmapContext& context, char32_t glyph, const Rect& rect, const Color& color) {
  // The font size equals the height of the rect. Without the icon font nothing is drawn and no
  // error is given; problems is where the missing font is reported.
  auto font = platform::graphics::FontRegistry::shared().font(kIconFont, rect.size.height);
  if (!font)
    return;
  platform::graphics::AttributedString text(privateUseCharacter(glyph),
                                            platform::graphics::TextAttributes(*font, color));
  // The text's measured box is centred, so the glyph sits in the middle even if it is wider or
  // narrower than the rect.
  Size used = text.size();
  Point centre(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
  context.drawText(
      text, Rect(centre.x - used.width / 2, centre.y - used.height / 2, used.width, used.height));
}

// The output file of a kept PNG: the picture's name with the scale suffix of its source.
std::string keptFileName(const ImageEntry& entry) {
  auto at = entry.file.rfind('@');
  return at == std::string::npos ? entry.name + ".png" : entry.name + entry.file.substr(at);
}

// A slide's type and room, in points: a phone's portrait slide, or a tablet's wider one. The
// bottom margin keeps the texts clear of the pager's page dots and its skip and next buttons.
struct SlideMetrics {
  // slideMetrics fills these by position, so a change of order here must be made there too.
  double side, top, bottom, gap, headingSize, stepSize, stepGap;
};
// From a width of 600 the wide set applies. A slide 390 wide leaves 390 - 2 * 24 = 342 for its
// texts, and one 768 wide leaves 768 - 2 * 96 = 576.
SlideMetrics slideMetrics(const Size& size) {
  if (size.width >= 600)
    return {96, 72, 120, 32, 34, 22, 14};
  return {24, 56, 100, 20, 26, 17, 10};
}
const Color kSlideHeadingColor = Color::whiteColor();
// The optional is dereferenced while the program starts, so the literal must stay a valid colour.
const Color kSlideStepColor = *Color::fromHex("#E5EFF7");

// Both the measuring in slideLayout and the drawing in drawPicture come through here. Fonts or
// wrapping set elsewhere would make texts outgrow the boxes measured for them.
platform::graphics::AttributedString slideText(const std::string& text,
                                               bool heading,
                                               const SlideMetrics& metrics) {
  auto& fonts = platform::graphics::FontRegistry::shared();
  auto font =
      heading ? fonts.systemFont(metrics.headingSize, platform::graphics::SystemFontWeight::bold)
              : fonts.systemFont(metrics.stepSize);
  platform::graphics::ParagraphStyle style;
  style.alignment = platform::graphics::TextAlignment::natural;
  style.lineBreakMode = platform::graphics::LineBreakMode::byWordWrapping;
  return platform::graphics::AttributedString(
      text,
      platform::graphics::TextAttributes(font, heading ? kSlideHeadingColor : kSlideStepColor),
      style);
}

// A build output written whole: a plain write, remade by the next build if it is cut short;
// false when it cannot be written.
bool writeBuildFile(const platform::Data& bytes, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.bytes()), std::streamsize(bytes.size()));
  // The flush brings write errors out before the result is read. A file that could not be opened
  // leaves the stream failed as well, so this one test covers opening, writing and flushing.
  return bool(out.flush());
}

// A picture written as a PNG file; the reason when it cannot be.
std::optional<std::string> writePNG(const platform::graphics::Image& picture,
                                    const std::filesystem::path& file) {
  // An empty optional means success here, the reverse of the bool from writeBuildFile.
  auto png = picture.pngData();
  if (!png)
    return file.string() + ": " + png.error().localizedDescription();
  if (!writeBuildFile(*png, file))
    return file.string() + " cannot be written";
  return std::nullopt;
}

}  // namespace

// The result is keyed by folder name without its ending, so fr.lproj gives "fr". A folder whose
// Localizable.json cannot be read is left out, but one that holds no dictionary fails the whole
// call.
platform::Result<StringTables> loadStringTables(const std::filesystem::path& resources) {
  StringTables tables;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(resources, ec)) {
    if (item.path().extension() != ".lproj")
      continue;
    auto text = platform::files::readText(item.path() / "Localizable.json");
    if (!text)
      continue;
    auto parsed = platform::Json::parse(*text);
    if (!parsed || !parsed->isDictionary())
      return platform::fail(kRendererDomain, 4,
                            item.path().filename().string() + ": Localizable.json is no table");
    auto& table = tables[item.path().stem().string()];
    // Entries that are not strings are dropped, and their keys then count as missing texts.
    for (const auto& [key, value] : *parsed->asDictionary())
      if (value.isString())
        table[key] = value.stringValue();
  }
  // If the folder cannot be opened the loop has no turns, so the error is looked at only after it.
  if (ec)
    return platform::fail(kRendererDomain, 4, resources.string() + ": " + ec.message());
  return tables;
}

ImageRenderer::ImageRenderer(const ImageCatalogue& catalogue, RendererSources sources)
    : catalogue_(catalogue), sources_(std::move(sources)) {}

// Gathers every problem instead of stopping at the first, so one run shows all that has to be put
// right.
std::vector<std::string> ImageRenderer::problems() const {
  std::vector<std::string> found;
  std::error_code ec;
  // The size does not matter here; the call only finds out whether the font exists.
  if (!platform::graphics::FontRegistry::shared().font(kIconFont, 24))
    found.push_back(std::string("the icon font ") + kIconFont + " is not installed");
  for (const auto& [name, entry] : catalogue_.entries()) {
    for (const std::string& glyph : {entry.glyph, entry.badge})
      if (!glyph.empty() && !sources_.glyphs.count(glyph))
        found.push_back(name + ": the icon font has no glyph \"" + glyph + "\"");
    // The error_code overload is used so that a path that cannot be examined counts as a missing
    // file and does not throw.
    if (!entry.drawing.empty() &&
        !std::filesystem::is_regular_file(sources_.drawings / (entry.drawing + ".svg"), ec))
      found.push_back(name + ": no drawing \"" + entry.drawing + "\"");
    if (!entry.file.empty() && !std::filesystem::is_regular_file(sources_.pngs / entry.file, ec))
      found.push_back(name + ": no file \"" + entry.file + "\"");
    if (entry.title.empty())
      continue;
    for (const auto& [localization, table] : sources_.strings) {
      std::vector<std::string> keys{entry.title};
      for (const auto& step : entry.steps)
        keys.insert(keys.end(), step.begin(), step.end());
      // slideTexts puts the key in place of a missing text, so glyphs are checked only when all
      // the texts are there; otherwise the keys would be judged.
      bool complete = true;
      for (const auto& key : keys)
        if (!table.count(key)) {
          found.push_back(name + ": " + localization + " has no text \"" + key + "\"");
          complete = false;
        }
      if (complete)
        for (const auto& text : slideTexts(entry, localization))
          if (slideText(text, false, slideMetrics(entry.size)).missingGlyphCount() > 0)
            found.push_back(name + ": no installed font draws all of \"" + text + "\"");
    }
  }
  return found;
}

// No layout is passed, so a slide entry drawn this way shows its drawing over the whole picture
// without title or steps.
platform::Result<platform::Data> ImageRenderer::render(const ImageEntry& entry, int scale) const {
  return renderPicture(entry, scale, nullptr, nullptr);
}

// The size is a parameter because the drawing may fill less than the picture: the content square
// inside a background, or the room left on a slide.
platform::Result<platform::graphics::Image> ImageRenderer::drawing(const ImageEntry& entry,
                                                                   const Size& size,
                                                                   int scale) const {
  auto text = platform::files::readText(sources_.drawings / (entry.drawing + ".svg"));
  if (!text)
    return platform::fail(text.error());
  // The placeholders are replaced as plain text before the SVG is parsed, so each value must be
  // valid where it stands in the file. One that does not occur in the drawing is simply not found.
  std::string svg = *text;
  replaceAll(svg, "{{ink}}", hexOf(entry.color));
  replaceAll(svg, "{{accent}}", hexOf(entry.accent));
  replaceAll(svg, "{{paper}}", "#FFFFFF");
  replaceAll(svg, "{{line}}", number(catalogue_.lineWidth()));
  replaceAll(svg, "{{radius}}", number(catalogue_.cornerRadius()));
  // Points become pixels by rounding: 28.8 points at scale 2 are 57.6, so the bitmap is 58 pixels
  // wide.
  auto png =
      svgToPNG(svg, int(std::lround(size.width * scale)), int(std::lround(size.height * scale)));
  if (!png)
    return platform::fail(png.error());
  return platform::graphics::Image::decode(*png, scale);
}

platform::Result<platform::Data> ImageRenderer::renderPicture(
    const ImageEntry& entry,
    int scale,
    const SlideLayout* slide,
    const platform::graphics::Image* drawn) const {
  auto picture = drawPicture(entry, scale, slide, drawn);
  if (!picture)
    return platform::fail(picture.error());
  return picture->pngData();
}

// Paints from back to front: background, glyph or drawing, badge, then texts, each covering what
// came before. Without slide the entry is a plain picture; without drawn the SVG is drawn here for
// the area it fills.
platform::Result<platform::graphics::Image> ImageRenderer::drawPicture(
    const ImageEntry& entry,
    int scale,
    const SlideLayout* slide,
    const platform::graphics::Image* drawn) const {
  auto made = BitmapContext::create(entry.size, scale);
  if (!made)
    return platform::fail(made.error());
  BitmapContext& context = **made;
  const Size size = entry.size;
  const double side = std::min(size.width, size.height);
  // The turn goes around the centre: move it to the origin, rotate, move back. Without the moves
  // the content would swing around the corner and out of the picture. It is set before anything is
  // painted, so the background and the badge turn too.
  if (entry.quarterTurns) {
    context.translateBy(size.width / 2, size.height / 2);
    context.rotateBy(entry.quarterTurns * std::numbers::pi / 2);
    context.translateBy(-size.width / 2, -size.height / 2);
  }
  if (entry.background) {
    context.setFillColor(*entry.background);
    Rect box(0, 0, size.width, size.height);
    // The circle takes the smaller side and is centred: in 60 by 40 it is 40 wide and starts at x
    // = 10. What is neither circle nor square is rounded, and with a corner radius of 4 a side of
    // 48 gets 4 * 48 / 96 = 2 points.
    if (entry.shape == "circle")
      context.fillEllipse(Rect((size.width - side) / 2, (size.height - side) / 2, side, side));
    else if (entry.shape == "square")
      context.fillRect(box);
    else
      context.fill(
          platform::graphics::Path::roundedRect(box, catalogue_.cornerRadius() * side / 96));
  }
  // The content is a centred square: a side of 48 at 0.6 gives 28.8, starting 9.6 from each edge.
  const double inner = side * entry.glyphScale;
  const Rect content((size.width - inner) / 2, (size.height - inner) / 2, inner, inner);
  if (entry.source == ImageSource::glyph) {
    auto glyph = sources_.glyphs.find(entry.glyph);
    if (glyph == sources_.glyphs.end())
      return platform::fail(kRendererDomain, 1, "no glyph \"" + entry.glyph + "\"");
    drawGlyph(context, glyph->second, content, entry.color);
  } else {
    // A slide's own room comes first, then the square inside a background. With neither, the
    // drawing gets the whole picture, and glyphScale has no effect on it.
    Rect area = slide              ? slide->drawing
                : entry.background ? content
                                   : Rect(0, 0, size.width, size.height);
    // A drawing made beforehand may have another size than the area; drawImage fits it in.
    auto picture = drawn ? platform::Result<platform::graphics::Image>(*drawn)
                         : drawing(entry, area.size, scale);
    if (!picture)
      return platform::fail(picture.error());
    context.drawImage(*picture, area);
  }
  if (!entry.badge.empty()) {
    auto glyph = sources_.glyphs.find(entry.badge);
    if (glyph == sources_.glyphs.end())
      return platform::fail(kRendererDomain, 1, "no glyph \"" + entry.badge + "\"");
    // The badge sits on the drawing's lower right corner: the picture's, or a slide's drawing's.
    const Rect under = slide ? slide->drawing : Rect(0, 0, size.width, size.height);
    const double corner = std::min(under.size.width, under.size.height);
    // On a 100 point square the badge is 36 wide and starts at 100 - 36 - 2 = 62 in both
    // directions.
    const double badge = corner * 0.36;
    Rect circle(under.maxX() - badge - corner * 0.02, under.maxY() - badge - corner * 0.02, badge,
                badge);
    // The white disc is painted first and reaches 8 percent of the badge's width further on each
    // side, which leaves a ring that parts the badge from the picture.
    context.setFillColor(Color::whiteColor());
    context.fillEllipse(Rect(circle.origin.x - badge * 0.08, circle.origin.y - badge * 0.08,
                             badge * 1.16, badge * 1.16));
    context.setFillColor(entry.badgeColor);
    context.fillEllipse(circle);
    // The glyph takes the middle 70 percent of the disc, 25.2 points of a 36 point badge.
    drawGlyph(context, glyph->second,
              Rect(circle.origin.x + badge * 0.15, circle.origin.y + badge * 0.15, badge * 0.7,
                   badge * 0.7),
              Color::whiteColor());
  }
  if (slide)
    for (const auto& text : slide->texts)
      context.drawText(slideText(text.text, text.heading, slideMetrics(size)), text.box);
  return context.image();
}

// The title comes first, then one line per step in order; slideLayout relies on that to tell the
// heading from the steps. A key without a text stands for itself, so the result has the same
// length in each localisation.
std::vector<std::string> ImageRenderer::slideTexts(const ImageEntry& entry,
                                                   const std::string& localization) const {
  auto table = sources_.strings.find(localization);
  auto textOf = [&](const std::string& key) -> std::string {
    if (table == sources_.strings.end())
      return key;
    auto found = table->second.find(key);
    return found == table->second.end() ? key : found->second;
  };
  std::vector<std::string> texts{textOf(entry.title)};
  for (const auto& step : entry.steps) {
    std::string line;
    // The separator goes in only once the line has text, so "Open" and "Tap" become "Open · Tap"
    // with nothing in front.
    for (const auto& key : step)
      line += (line.empty() ? "" : " · ") + textOf(key);
    texts.push_back(line);
  }
  return texts;
}

// Works inwards from both ends: the title down from the top margin, the steps up from the bottom
// margin, and the drawing in what is left. Longer texts therefore shrink the drawing and not the
// type.
SlideLayout ImageRenderer::slideLayout(const ImageEntry& entry,
                                       const std::string& localization) const {
  const Size size = entry.size;
  const SlideMetrics metrics = slideMetrics(size);
  const double width = size.width - 2 * metrics.side;
  const auto texts = slideTexts(entry, localization);
  SlideLayout layout;
  // The open height lets the text wrap by width alone, and rounding up keeps a fraction of a point
  // from cutting the last line.
  auto heightOf = [&](const std::string& text, bool heading) {
    return std::ceil(slideText(text, heading, metrics).boundingSize(Size(width, HUGE_VAL)).height);
  };
  auto place = [&](const std::string& text, bool heading, double top, double height) {
    layout.texts.push_back({text, Rect(metrics.side, top, width, height), heading});
  };
  const double headingHeight = heightOf(texts.front(), true);
  place(texts.front(), true, metrics.top, headingHeight);
  const double headingBottom = metrics.top + headingHeight;
  // The steps stand on the bottom margin, the last one lowest.
  double stepsHeight = 0;
  // The heights are gathered before any step is placed, because the first step's position depends
  // on the sum of them all.
  std::vector<double> heights;
  for (size_t i = 1; i < texts.size(); ++i) {
    heights.push_back(heightOf(texts[i], false));
    // Gaps count only between steps: three steps 20 high with a gap of 10 need 80.
    stepsHeight += heights.back() + (i > 1 ? metrics.stepGap : 0);
  }
  // With that 80 on a slide 844 high and a bottom margin of 100, the steps start at 664, 694 and
  // 724 and end at 744, right on the margin.
  double top = size.height - metrics.bottom - stepsHeight;
  const double stepsTop = top;
  for (size_t i = 1; i < texts.size(); ++i) {
    place(texts[i], false, top, heights[i - 1]);
    top += heights[i - 1] + metrics.stepGap;
  }
  // The drawing: the largest square between the title and the steps, in the middle.
  const double roomTop = headingBottom + metrics.gap;
  // Without steps the room reaches down to the bottom margin, less the gap.
  const double roomBottom =
      (texts.size() > 1 ? stepsTop : size.height - metrics.bottom) - metrics.gap;
  // Long texts can leave less than no room; the side is then 0 and never negative. With a width of
  // 342 and room from 108 to 644, the side is 342 and the drawing starts at 108 + (536 - 342) / 2
  // = 205.
  const double side = std::max(0.0, std::min(width, roomBottom - roomTop));
  layout.drawing =
      Rect((size.width - side) / 2, roomTop + (roomBottom - roomTop - side) / 2, side, side);
  return layout;
}

// Draws the SVG for exactly this localisation's room, whereas renderSlides fits in a shared
// drawing, so the pixels of the two may differ slightly.
platform::Result<platform::Data> ImageRenderer::renderSlide(const ImageEntry& entry,
                                                            int scale,
                                                            const std::string& localization) const {
  const SlideLayout layout = slideLayout(entry, localization);
  return renderPicture(entry, scale, &layout, nullptr);
}

// Runs in stages that must keep their order: shared drawings, slides handed out for encoding, the
// wait for them, copies, and removal of leftovers. The first failure ends it, so old files are
// removed only after everything has been written.
platform::Result<std::vector<std::string>> ImageRenderer::renderSlides(
    const std::filesystem::path& bundleFolder) const {
  std::vector<std::string> written;
  // Each slide's drawing is drawn once per scale, as large as any localisation shows it, and
  // fitted into each localisation's room: the texts alone differ between them.
  std::map<std::pair<std::string, int>, platform::Result<platform::graphics::Image>> drawings;
  for (const auto& [name, entry] : catalogue_.entries())
    if (!entry.title.empty()) {
      double side = 0;
      // The largest room wins, so the shared drawing is only ever scaled down: with rooms of 342
      // and 310 it is drawn at 342.
      for (const auto& [localization, table] : sources_.strings)
        side = std::max(side, slideLayout(entry, localization).drawing.size.width);
      // A failed drawing is stored like a good one and reported when a slide asks for it.
      for (int scale : kScales)
        drawings.emplace(std::make_pair(name, scale), drawing(entry, Size(side, side), scale));
    }
  // Drawn in turn (the text layout), encoded and written on the global queue (most of the work),
  // a few at a time so that only a few drawn pictures wait. A slide whose texts another
  // localisation already has is a copy of its file.
  const long encoders = std::clamp<long>(long(std::thread::hardware_concurrency()), 1, 4);
  // hardware_concurrency may return 0 when the number is unknown. The lower bound of 1 keeps a
  // place free, as otherwise the first wait would never end.
  platform::DispatchSemaphore room(encoders);
  platform::DispatchGroup encoding;
  std::mutex problemMutex;
  std::optional<std::string> problem;
  auto encode = [&](platform::graphics::Image picture, std::filesystem::path file) {
    // Waits on the drawing thread, so drawing pauses while all the places are taken and finished
    // bitmaps do not pile up in memory.
    room.wait();
    platform::DispatchQueue::global()->async(
        encoding, [&, picture = std::move(picture), file = std::move(file)] {
          if (auto failed = writePNG(picture, file)) {
            // Several tasks may fail at once; the lock guards the text, and only the first failure
            // to arrive is kept.
            std::lock_guard lock(problemMutex);
            if (!problem)
              problem = failed;
          }
          // The place is given back after a failure too, or the drawing thread could wait for
          // ever.
          room.signal();
        });
  };
  // Every picture handed out is written before the drawings it was drawn from go away.
  struct WaitForEncoding {
    // This guard is declared after the semaphore, the mutex and the problem that the tasks use by
    // reference. It is therefore destroyed before them, and an early return waits for running
    // tasks while those still exist.
    platform::DispatchGroup& group;
    ~WaitForEncoding() { group.wait(); }
  } waitForEncoding{encoding};
  // The key holds the texts themselves, so two localisations with the same wording share one drawn
  // file, while one differing line makes a new one.
  std::map<std::tuple<std::string, int, std::vector<std::string>>, std::filesystem::path>
      drawnFiles;
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies;
  std::vector<std::pair<std::filesystem::path, std::set<std::string>>> folders;
  for (const auto& [localization, table] : sources_.strings) {
    const std::filesystem::path localized = bundleFolder / (localization + ".lproj");
    std::error_code ec;
    // Through a link, both the writing and the removal at the end would reach into the folder it
    // points to.
    if (std::filesystem::is_symlink(localized, ec))
      return platform::fail(kRendererDomain, 3,
                            localized.string() + " is a link: the slides are not written there");
    const std::filesystem::path folder = localized / "Images";
    std::filesystem::create_directories(folder, ec);
    std::set<std::string> keep;
    for (const auto& [name, entry] : catalogue_.entries()) {
      if (entry.title.empty())
        continue;
      const SlideLayout layout = slideLayout(entry, localization);
      for (int scale : kScales) {
        std::string target = name + "@" + std::to_string(scale) + "x.png";
        // Noted before the file exists, so copies made later are also on the list and are not
        // removed as leftovers.
        keep.insert(target);
        written.push_back(localization + ".lproj/Images/" + target);
        auto [same, fresh] =
            drawnFiles.try_emplace({name, scale, slideTexts(entry, localization)}, folder / target);
        if (!fresh) {
          // Only noted here, because the file to copy may still be waiting for its encoding.
          copies.emplace_back(same->second, folder / target);
          continue;
        }
        // The lookup always succeeds, since the map was filled for each titled entry at each
        // scale.
        const auto& drawn = drawings.at({name, scale});
        if (!drawn)
          return platform::fail(kRendererDomain, 3,
                                name + ": " + drawn.error().localizedDescription());
        auto picture = drawPicture(entry, scale, &layout, &*drawn);
        if (!picture)
          return platform::fail(kRendererDomain, 3,
                                name + ": " + picture.error().localizedDescription());
        encode(std::move(*picture), folder / target);
      }
    }
    folders.emplace_back(folder, std::move(keep));
  }
  // After the wait no task is running, so the problem can be read without the lock and each file
  // to be copied is complete.
  encoding.wait();
  if (problem)
    return platform::fail(kRendererDomain, 3, *problem);
  for (const auto& [from, to] : copies) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
      return platform::fail(kRendererDomain, 3, to.string() + ": " + ec.message());
  }
  for (const auto& [folder, keep] : folders) {
    std::error_code ec;
    // Removes slides that are no longer in the catalogue, such as those of a renamed entry. Files
    // with another ending stay.
    for (const auto& item : std::filesystem::directory_iterator(folder, ec))
      if (item.path().extension() == ".png" && !keep.count(item.path().filename().string()))
        std::filesystem::remove(item.path(), ec);
  }
  return written;
}

platform::Result<std::vector<std::string>> ImageRenderer::renderAll(
    const std::filesystem::path& folder) const {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::vector<std::string> written;
  for (const auto& [name, entry] : catalogue_.entries()) {
    // A kept PNG is copied byte for byte and gives one file, whatever the scales are.
    if (entry.source == ImageSource::file) {
      std::string target = keptFileName(entry);
      std::filesystem::copy_file(sources_.pngs / entry.file, folder / target,
                                 std::filesystem::copy_options::overwrite_existing, ec);
      if (ec)
        return platform::fail(kRendererDomain, 3, name + ": " + ec.message());
      written.push_back(target);
      continue;
    }
    // Each drawn picture gives one file per scale: 24 points become 48 pixels in the "@2x" file
    // and 72 in the "@3x" one.
    for (int scale : kScales) {
      auto png = render(entry, scale);
      if (!png)
        return platform::fail(kRendererDomain, 3, name + ": " + png.error().localizedDescription());
      std::string target = name + "@" + std::to_string(scale) + "x.png";
      if (!writeBuildFile(*png, folder / target))
        return platform::fail(kRendererDomain, 3, name + ": " + target + " cannot be written");
      written.push_back(target);
    }
  }
  // Reached only when every picture was written, so a failed run removes nothing. The iterator
  // does not go into subfolders, so PNGs in folders below this one are left alone.
  std::set<std::string> keep(written.begin(), written.end());
  for (const auto& item : std::filesystem::directory_iterator(folder, ec))
    if (item.path().extension() == ".png" && !keep.count(item.path().filename().string()))
      std::filesystem::remove(item.path(), ec);
  return written;
}

}  // namespace vantaline::images
