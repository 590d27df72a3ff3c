/*
 * Turns a parsed JSON document into a checked catalogue of pictures, and a text list of glyphs
 * into a map of code points. load reads the file and hands its root to parse, which builds the
 * palette first because entryOf resolves colours through it, then reads the pictures one by one.
 * The first fault ends the reading: helpers return an error, and parse puts the picture's name in
 * front of it. The catalogue is a local until it is returned, so a failed reading leaves nothing
 * half filled. loadGlyphCodePoints stands apart and shares only the error helper.
 */
#include "ImageCatalogue.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace vantaline::images {

namespace {

constexpr const char* kCatalogueDomain = "ImageCatalogue";

// The errors made here share one domain and the code 1, so only the text tells them apart.
platform::Unexpected catalogueError(const std::string& text) {
  return platform::fail(kCatalogueDomain, 1, text);
}

using Palette = std::map<std::string, platform::graphics::Color>;

// The fallback is a name to look up, not a colour, so it has to resolve like any other text. A
// value that is not a string takes the fallback as well.
platform::Result<platform::graphics::Color> colorNamed(const Palette& palette,
                                                       const platform::Value& value,
                                                       const std::string& fallback) {
  std::string text = value.isString() ? value.stringValue() : fallback;
  // The palette is asked before the hex form, so a palette name that starts with '#' would win
  // over its reading as a hex colour.
  if (auto found = palette.find(text); found != palette.end())
    return found->second;
  if (!text.empty() && text[0] == '#')
    if (auto hex = platform::graphics::Color::fromHex(text))
      return *hex;
  return catalogueError("unknown colour \"" + text + "\"");
}

// A single number gives a square: 24 becomes 24 by 24, while [320, 568] keeps both sides. Zero and
// negative sides are refused, and so is a value of any other type.
platform::Result<platform::graphics::Size> sizeOf(const platform::Value& value) {
  if (value.isNumber() && value.doubleValue() > 0)
    return platform::graphics::Size(value.doubleValue(), value.doubleValue());
  if (value.isArray() && value.count() == 2 && value[0].isNumber() && value[1].isNumber() &&
      value[0].doubleValue() > 0 && value[1].doubleValue() > 0)
    return platform::graphics::Size(value[0].doubleValue(), value[1].doubleValue());
  return catalogueError("a size is a positive number or [width, height]");
}

// Checks run from the general to the particular: key names, the one source, size and colours, then
// the options whose defaults depend on the source and the background.
platform::Result<ImageEntry> entryOf(const std::string& name,
                                     const platform::Value& value,
                                     const Palette& palette) {
  // A new key has to be added here before it can be read below, or every entry that uses it is
  // refused as unknown.
  static const std::set<std::string> known{
      "glyph",      "drawing", "file",       "size",   "color",    "accent", "background", "shape",
      "glyphScale", "badge",   "badgeColor", "rotate", "template", "title",  "steps"};
  const platform::Dictionary* fields = value.asDictionary();
  if (!fields)
    return catalogueError("an entry is a dictionary");
  for (const auto& [key, _] : *fields)
    if (!known.count(key))
      return catalogueError("unknown key \"" + key + "\"");
  ImageEntry entry;
  entry.name = name;
  // Keys are counted by presence and an empty name is refused on the spot, so after this loop
  // exactly one of the three texts is not empty.
  int sources = 0;
  for (const char* key : {"glyph", "drawing", "file"})
    if (fields->contains(key)) {
      ++sources;
      if (!(*fields)[key].isString() || (*fields)[key].stringValue().empty())
        return catalogueError(std::string("\"") + key + "\" names something");
    }
  if (sources != 1)
    return catalogueError("exactly one of \"glyph\", \"drawing\" and \"file\"");
  entry.glyph = value["glyph"].stringOr("");
  entry.drawing = value["drawing"].stringOr("");
  entry.file = value["file"].stringOr("");
  // Only one of the three can be filled here, so the order of these tests does not matter.
  entry.source = !entry.glyph.empty()     ? ImageSource::glyph
                 : !entry.drawing.empty() ? ImageSource::drawing
                                          : ImageSource::file;
  if (entry.source == ImageSource::file) {
    // An entry with "file" and "size" has two fields and fails here, since a copied PNG could not
    // honour the size.
    if (fields->size() != 1)
      return catalogueError("a PNG is kept as it is: \"file\" alone");
    // Leaves size, colours and the other options at their defaults; code that handles a file entry
    // must not rely on them.
    return entry;
  }
  auto size = sizeOf(value["size"]);
  if (!size)
    return platform::fail(size.error());
  entry.size = *size;
  auto color = colorNamed(palette, value["color"], "ink");
  auto accent = colorNamed(palette, value["accent"], "blue");
  auto badgeColor = colorNamed(palette, value["badgeColor"], "blue");
  // The three results are tested in this order, so when several colours are wrong the error of
  // "color" is the one reported.
  for (auto* c : {&color, &accent, &badgeColor})
    if (!*c)
      return platform::fail(c->error());
  entry.color = *color;
  entry.accent = *accent;
  entry.badgeColor = *badgeColor;
  // A background has no default: without the key the optional stays empty, which means no shape is
  // drawn. Whenever it is set, shape is one of the three names checked below, and the renderer
  // counts on that.
  if (value.contains("background")) {
    auto background = colorNamed(palette, value["background"], "");
    if (!background)
      return platform::fail(background.error());
    entry.background = *background;
    entry.shape = value["shape"].stringOr("circle");
    if (entry.shape != "circle" && entry.shape != "rounded" && entry.shape != "square")
      return catalogueError("a shape is \"circle\", \"rounded\" or \"square\"");
  } else if (value.contains("shape")) {
    return catalogueError("a shape needs a background");
  }
  // A background leaves the glyph 0.6 of the smaller side, so a 48 point picture gets a glyph 28.8
  // points high; without one the glyph fills that side.
  entry.glyphScale = value["glyphScale"].isNumber() ? value["glyphScale"].doubleValue()
                     : entry.background             ? 0.6
                                                    : 1.0;
  // Written as a negated range so that a NaN is refused too.
  if (!(entry.glyphScale > 0 && entry.glyphScale <= 1))
    return catalogueError("\"glyphScale\" lies in (0, 1]");
  entry.badge = value["badge"].stringOr("");
  double rotate = value["rotate"].isNumber() ? value["rotate"].doubleValue() : 0;
  if (rotate != 0 && rotate != 90 && rotate != 180 && rotate != 270)
    return catalogueError("\"rotate\" is 0, 90, 180 or 270");
  // The test above leaves only exact quarter turns, so the cast loses nothing: 270 gives 3.
  entry.quarterTurns = int(rotate) / 90;
  // A single-colour glyph is a template unless the entry says otherwise.
  bool plainGlyph = entry.source == ImageSource::glyph && !entry.background && entry.badge.empty();
  // A boolean "template" wins in either direction. Without it, a background or a badge switches
  // the default off, because each brings in a further colour.
  entry.templateImage = value["template"].isBool() ? value["template"].boolValue() : plainGlyph;
  // Either key leads in here, so that "steps" without a title is an error and not silently
  // dropped.
  if (value.contains("title") || value.contains("steps")) {
    if (entry.source != ImageSource::drawing || !value["title"].isString() ||
        value["title"].stringValue().empty())
      return catalogueError("a slide is a drawing with a \"title\" key");
    entry.title = value["title"].stringValue();
    const platform::Value& steps = value["steps"];
    if (!steps.isNull() && !steps.isArray())
      return catalogueError("\"steps\" is a list of keys or of lists of keys");
    // Each step becomes a list of keys, a lone string a list of one: ["a", ["b", "c"]] gives {a}
    // and {b, c}.
    for (size_t i = 0; i < steps.count(); ++i) {
      std::vector<std::string> keys;
      const platform::Value& step = steps[i];
      if (step.isString())
        keys.push_back(step.stringValue());
      for (size_t k = 0; step.isArray() && k < step.count(); ++k)
        if (step[k].isString())
          keys.push_back(step[k].stringValue());
      // Items that are not strings were skipped above, so the comparison of counts finds them:
      // ["a", 5] leaves one key out of two. An empty list, or a step that is neither string nor
      // list, leaves no keys at all.
      if (keys.empty() || std::count(keys.begin(), keys.end(), std::string()) ||
          (step.isArray() && keys.size() != step.count()))
        return catalogueError("\"steps\" is a list of keys or of lists of keys");
      entry.steps.push_back(std::move(keys));
    }
  }
  return entry;
}

}  // namespace

platform::Result<ImageCatalogue> ImageCatalogue::parse(const platform::Value& root) {
  ImageCatalogue catalogue;
  Palette palette;
  if (const platform::Dictionary* colours = root["palette"].asDictionary())
    for (const auto& [key, value] : *colours) {
      auto colour =
          value.isString() ? platform::graphics::Color::fromHex(value.stringValue()) : std::nullopt;
      if (!colour)
        return catalogueError("palette colour \"" + key + "\" is not #RRGGBB");
      palette[key] = *colour;
    }
  // entryOf falls back on these two names, so their presence is what lets an entry leave its
  // colours out.
  for (const char* required : {"ink", "blue"})
    if (!palette.count(required))
      return catalogueError(std::string("the palette names \"") + required + "\"");
  // Both measures are optional; if one is not a number, the default in the class stands.
  if (root["lineWidth"].isNumber())
    catalogue.lineWidth_ = root["lineWidth"].doubleValue();
  if (root["cornerRadius"].isNumber())
    catalogue.cornerRadius_ = root["cornerRadius"].doubleValue();
  const platform::Dictionary* images = root["images"].asDictionary();
  if (!images)
    return catalogueError("\"images\" is a dictionary of pictures by name");
  for (const auto& [name, value] : *images) {
    // The name becomes part of an output path, so a slash would lead into another folder and a
    // leading dot would give a hidden file.
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.')
      return catalogueError("\"" + name + "\" is not a plain picture name");
    auto entry = entryOf(name, value, palette);
    if (!entry)
      return catalogueError(name + ": " + entry.error().localizedDescription());
    catalogue.entries_[name] = std::move(*entry);
  }
  return catalogue;
}

platform::Result<ImageCatalogue> ImageCatalogue::load(const std::filesystem::path& file) {
  auto text = platform::files::readText(file);
  if (!text)
    return platform::fail(text.error());
  auto root = platform::Json::parse(*text);
  // Only a JSON fault gains the file's name here; a failed read is passed on as it came.
  if (!root)
    return catalogueError(file.filename().string() + ": " + root.error().localizedDescription());
  return parse(*root);
}

// The code points are bare hexadecimal, which JSON does not allow, so each line is scanned by
// hand. A line that does not fit the form is passed over without an error.
platform::Result<std::map<std::string, char32_t>> loadGlyphCodePoints(
    const std::filesystem::path& file) {
  auto text = platform::files::readText(file);
  if (!text)
    return platform::fail(text.error());
  std::map<std::string, char32_t> codePoints;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    auto open = line.find('"');
    // A failed search hands npos on to the next step, so the single test below covers a missing
    // opening quote, closing quote or colon.
    auto close = open == std::string::npos ? open : line.find('"', open + 1);
    auto colon = close == std::string::npos ? close : line.find(':', close);
    if (colon == std::string::npos)
      continue;
    std::string digits;
    // Blanks are skipped only before the first digit; after that any other character ends the
    // number, so " e871," gives "e871".
    for (size_t i = colon + 1; i < line.size(); ++i) {
      char c = line[i];
      if (std::isxdigit(static_cast<unsigned char>(c)))
        digits += c;
      else if (!digits.empty() || (c != ' ' && c != '\t'))
        break;
    }
    // One to four hexadecimal digits keep stoul from throwing and the value at FFFF or below.
    if (digits.empty() || digits.size() > 4)
      continue;
    auto codePoint = static_cast<char32_t>(std::stoul(digits, nullptr, 16));
    // The icon font draws its glyphs in the private use area.
    if (codePoint >= 0xE000 && codePoint <= 0xF8FF)
      codePoints[line.substr(open + 1, close - open - 1)] = codePoint;
  }
  if (codePoints.empty())
    return catalogueError(file.string() + " lists no glyphs");
  return codePoints;
}

}  // namespace vantaline::images
