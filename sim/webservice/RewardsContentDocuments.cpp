/*
 * Builds fixed documents for a rewards programme, a product list and the introduction of a health
 * report, and draws the product pictures that the product entries link to. The texts are
 * constants; the locale picks the language of the report texts, and the base address goes into the
 * image links. A link ends in a picture name, isPictureName tells whether that name exists, and
 * picturePNG draws it on demand. A new product therefore needs its entry, its name in that set and
 * a matching branch in picturePNG.
 */
#include "sim/webservice/RewardsContentDocuments.h"

#include <map>
#include <set>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/Path.h"

namespace sim::rewardscontent {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

Value measuring(int64_t key, const std::string& title, int64_t points) {
  return Value(Dictionary{{"key", key}, {"title", title}, {"points", points}});
}

Value category(const std::string& title,
               const std::string& header,
               const std::string& footer,
               Array moreInfo) {
  return Value(Dictionary{{"title", title},
                          {"header", header},
                          {"footer", footer},
                          {"moreInfo", Value(std::move(moreInfo))}});
}

// The id serves both as productId and as the end of the shopping link. The base is joined as it
// stands and should not end in a slash, since "/images/" brings its own.
Value product(const std::string& base,
              const std::string& id,
              const std::string& name,
              const std::string& picture,
              bool afib) {
  return Value(Dictionary{{"productId", id},
                          {"imageUrl", base + "/images/" + picture},
                          {"description", name + " for home use."},
                          {"shoppingUrl", "https://store.example.com/products/" + id},
                          {"productName", name},
                          {"afib", afib}});
}

}  // namespace

Dictionary premiumReportContents(const std::string& locale) {
  struct Texts {
    const char* header;
    const char* features[3];
    const char* description;
    const char* hint;
  };
  // {AppName} is a placeholder that is passed on unreplaced. The "en" entry must stay: it is the
  // fallback, and at() throws without it.
  static const std::map<std::string, Texts> byLanguage{
      {"en",
       {"Your VELMO {AppName} health report",
        {"A summary of all your vitals on a few pages", "Ready to share with your doctor",
         "Trends of your readings over the period you choose"},
        "A few questions about you and your health come first.",
        "Answering them takes about two minutes."}},
      {"de",
       {"Ihr Gesundheitsbericht von VELMO {AppName}",
        {"Eine Zusammenfassung all Ihrer Vitalwerte auf wenigen Seiten",
         "Bereit zum Teilen mit Ihrer \u00c4rztin oder Ihrem Arzt",
         "Verl\u00e4ufe Ihrer Messwerte im gew\u00e4hlten Zeitraum"},
        "Zuerst folgen einige Fragen zu Ihnen und Ihrer Gesundheit.",
        "Die Antworten dauern etwa zwei Minuten."}},
      {"ar",
       {"\u062a\u0642\u0631\u064a\u0631\u0643 \u0627\u0644\u0635\u062d\u064a "
        "\u0645\u0646 VELMO {AppName}",
        {"\u0645\u0644\u062e\u0635 \u0644\u062c\u0645\u064a\u0639 "
         "\u0645\u0624\u0634\u0631\u0627\u062a\u0643 \u0627\u0644\u062d\u064a\u0648\u064a\u0629 "
         "\u0641\u064a \u0635\u0641\u062d\u0627\u062a \u0642\u0644\u064a\u0644\u0629",
         "\u062c\u0627\u0647\u0632 \u0644\u0644\u0645\u0634\u0627\u0631\u0643\u0629 "
         "\u0645\u0639 \u0637\u0628\u064a\u0628\u0643",
         "\u0627\u062a\u062c\u0627\u0647\u0627\u062a \u0642\u0631\u0627\u0621\u0627\u062a\u0643 "
         "\u062e\u0644\u0627\u0644 \u0627\u0644\u0641\u062a\u0631\u0629 \u0627\u0644\u062a\u064a "
         "\u062a\u062e\u062a\u0627\u0631\u0647\u0627"},
        "\u0641\u064a \u0627\u0644\u0628\u062f\u0627\u064a\u0629 \u0628\u0639\u0636 "
        "\u0627\u0644\u0623\u0633\u0626\u0644\u0629 \u0639\u0646\u0643 \u0648\u0639\u0646 "
        "\u0635\u062d\u062a\u0643.",
        "\u062a\u0633\u062a\u063a\u0631\u0642 \u0627\u0644\u0625\u062c\u0627\u0628\u0629 "
        "\u0639\u0646\u0647\u0627 \u062f\u0642\u064a\u0642\u062a\u064a\u0646 "
        "\u062a\u0642\u0631\u064a\u0628\u064b\u0627."}},
      {"ja",
       {"VELMO {AppName}\u306e\u5065\u5eb7\u30ec\u30dd\u30fc\u30c8",
        {"\u3059\u3079\u3066\u306e\u30d0\u30a4\u30bf\u30eb\u3092\u6570\u30da\u30fc\u30b8"
         "\u306b\u307e\u3068\u3081\u305f\u6982\u8981",
         "\u533b\u5e2b\u3068\u3059\u3050\u306b\u5171\u6709\u3067\u304d\u307e\u3059",
         "\u9078\u3093\u3060\u671f\u9593\u306e\u6e2c\u5b9a\u5024\u306e\u63a8\u79fb"},
        "\u6700\u521d\u306b\u3001\u3042\u306a\u305f\u3068\u5065\u5eb7\u306b\u3064\u3044\u3066"
        "\u3044\u304f\u3064\u304b\u8cea\u554f\u3057\u307e\u3059\u3002",
        "\u56de\u7b54\u306b\u304b\u304b\u308b\u6642\u9593\u306f\u7d042\u5206\u3067\u3059\u3002"}}};
  // Only the part before the first hyphen counts: "de-AT" gives "de". Without a hyphen find()
  // returns npos and the whole text is the key, so "ja" works, while "de_AT" matches no entry and
  // gets English.
  auto found = byLanguage.find(locale.substr(0, locale.find('-')));
  const Texts& texts = found == byLanguage.end() ? byLanguage.at("en") : found->second;
  Array features;
  for (const char* feature : texts.features)
    features.push_back(Value(std::string(feature)));
  return Dictionary{{"mainHeader", std::string(texts.header)},
                    {"features", Value(std::move(features))},
                    {"subHeader1", std::string(texts.description)},
                    {"subHeader1Content", std::string(texts.hint)}};
}

// The names under "categories" are the keys of "earnMore", so change both together. The measuring
// keys start again at 1 in each category and identify an entry only within it. The first steps add
// up to 100 + 250 + 1000 = 1350 points, short of the 5000 set for the reward.
Dictionary onboardingData() {
  Array getStarted{
      Value(Dictionary{{"key", 1}, {"msg", "Create your account"}, {"points", 100}}),
      Value(Dictionary{{"key", 2}, {"msg", "Pair your first device"}, {"points", 250}}),
      Value(Dictionary{{"key", 3}, {"msg", "Take your first reading"}, {"points", 1000}})};
  Dictionary earnMore{
      {"bloodPressure", category("Blood pressure", "Measure your blood pressure regularly.",
                                 "Points are added once a day.",
                                 Array{measuring(1, "Morning and evening readings", 20),
                                       measuring(2, "Seven days in a row", 150)})},
      {"ekg",
       category("ECG", "Record an ECG when you feel symptoms.", "Points are added once a day.",
                Array{measuring(1, "One ECG recording", 30)})},
      {"weight", category("Weight", "Weigh yourself every week.", "Points are added once a week.",
                          Array{measuring(1, "One weight reading", 10),
                                measuring(2, "Four weeks in a row", 200)})}};
  return Dictionary{
      {"rewardsInfo", "Exchange your points for gift cards once you reach a reward step."},
      {"rewards", Value(Dictionary{
                      {"country", "US"}, {"currency", "USD"}, {"cashValue", 5}, {"points", 5000}})},
      {"getStarted", Value(std::move(getStarted))},
      {"categories", Value(Array{Value("bloodPressure"), Value("ekg"), Value("weight")})},
      {"earnMore", Value(std::move(earnMore))}};
}

// The order matters, because upsellProducts takes its entries from the front. The last argument is
// true for the two products that record an ECG.
Array shopProducts(const std::string& base) {
  return Array{product(base, "monitor-7", "Upper arm monitor 7", "monitor-7.png", false),
               product(base, "monitor-ekg", "Monitor with ECG", "monitor-ekg.png", true),
               product(base, "wrist-3", "Wrist monitor 3", "wrist-3.png", false),
               product(base, "mobile-ekg", "Mobile ECG", "mobile-ekg.png", true),
               product(base, "scale-2", "Body scale 2", "scale-2.png", false)};
}

Array upsellProducts(const std::string& base) {
  Array products;
  for (const Value& entry : shopProducts(base)) {
    // Stops after monitor-7, monitor-ekg and wrist-3; a shorter shop list would be returned whole.
    if (products.size() == 3)
      break;
    Dictionary item = *entry.asDictionary();
    item.erase("afib");
    products.push_back(Value(std::move(item)));
  }
  return products;
}

// Matches whole names only. picturePNG draws the scale for a name it does not know, so a caller
// needs this check to treat an unknown name differently.
bool isPictureName(const std::string& name) {
  static const std::set<std::string> names{
      "monitor-7.png", "monitor-ekg.png",      "wrist-3.png",          "mobile-ekg.png",
      "scale-2.png",   "video-mobile-ekg.png", "video-monitor-ekg.png"};
  return names.count(name) > 0;
}

namespace {

using platform::graphics::BitmapContext;
using platform::graphics::Color;
using platform::graphics::Path;
using platform::graphics::Point;
using platform::graphics::Rect;
using platform::graphics::Size;

Color productColor(int rgb) {
  return Color::rgba(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                     (rgb & 0xFF) / 255.0);
}

const Color kProductInk = productColor(0x0A1F44);
const Color kProductBlue = productColor(0x0168B5);
const Color kProductPale = productColor(0xD6E6F4);
const Color kProductRed = productColor(0xBF1919);
const Color kProductSteel = productColor(0xB8C4D1);

// A shape filled and outlined in ink, as the product pictures draw every part.
void productPart(BitmapContext& draw, const Path& shape, const Color& fill, double line = 8) {
  // The fill comes first so that it cannot cover the inner part of the outline. The colours and
  // line width stay set afterwards, so code that strokes or fills next should set its own.
  draw.setFillColor(fill);
  draw.fill(shape);
  draw.setStrokeColor(kProductInk);
  draw.setLineWidth(line);
  draw.stroke(shape);
}

void productText(BitmapContext& draw, const std::string& text, const Rect& in, double size) {
  auto font = platform::graphics::FontRegistry::shared().systemFont(
      size, platform::graphics::SystemFontWeight::bold);
  platform::graphics::AttributedString line(text,
                                            platform::graphics::TextAttributes(font, kProductInk));
  // The measured size centres the line. Text of 120 x 48 in the rect (90, 175, 170, 84), whose
  // middle is (175, 217), starts at (115, 193). Text larger than the rect is not shrunk and sticks
  // out evenly on both sides.
  const auto used = line.size();
  draw.drawText(
      line, Rect(in.midX() - used.width / 2, in.midY() - used.height / 2, used.width, used.height));
}

// A line of a heart's rhythm across the rect: flat, a sharp spike and back.
void productRhythmLine(BitmapContext& draw, const Rect& in, const Color& color) {
  Path wave;
  // The points are fractions of the rect, so the wave scales with it. In (100, 190, 150, 54) the
  // base line is y 217; the spike peaks at (175, 190), drops to (184, 244) and is back on the base
  // line at x 193.
  const double y = in.midY();
  const double w = in.size.width;
  wave.moveTo(Point(in.minX(), y));
  wave.lineTo(Point(in.minX() + w * 0.3, y));
  wave.lineTo(Point(in.minX() + w * 0.38, y - in.size.height * 0.15));
  wave.lineTo(Point(in.minX() + w * 0.44, y + in.size.height * 0.1));
  wave.lineTo(Point(in.minX() + w * 0.5, in.minY()));
  wave.lineTo(Point(in.minX() + w * 0.56, in.maxY()));
  wave.lineTo(Point(in.minX() + w * 0.62, y));
  wave.lineTo(Point(in.maxX(), y));
  draw.setStrokeColor(color);
  draw.setLineWidth(6);
  draw.stroke(wave);
}

// The soft shadow the product stands on.
void productShadow(BitmapContext& draw, const Rect& under) {
  // The drawings call this before anything else, so that the product's parts are painted over the
  // shadow.
  draw.setFillColor(Color::rgba(0.04, 0.12, 0.27, 0.12));
  draw.fillEllipse(under);
}

// An upper-arm monitor: the body with its display and start button, the cuff on its tube.
void drawProductArmMonitor(BitmapContext& draw, bool ecg) {
  productShadow(draw, Rect(50, 330, 380, 36));
  // The tube starts at x 290, the right edge of the body, and ends inside the cuff, which begins
  // at x 310. Cuff and body are painted later and hide both ends, so only the piece between them
  // shows.
  Path tube;
  tube.moveTo(Point(290, 250));
  tube.addCurve(Point(335, 290), Point(320, 250), Point(330, 270));
  draw.setStrokeColor(kProductInk);
  draw.setLineWidth(8);
  draw.stroke(tube);
  productPart(draw, Path::roundedRect(Rect(310, 70, 120, 230), 44), kProductPale);
  draw.setStrokeColor(kProductInk);
  draw.setLineWidth(8);
  Path straps;
  // Two separate lines in one path: the second moveTo starts a new line instead of joining the
  // first.
  straps.moveTo(Point(330, 130));
  straps.lineTo(Point(410, 130));
  straps.moveTo(Point(330, 240));
  straps.lineTo(Point(410, 240));
  draw.stroke(straps);
  productPart(draw, Path::roundedRect(Rect(60, 150, 230, 180), 30), Color::whiteColor());
  productPart(draw, Path::roundedRect(Rect(90, 175, 170, 84), 10), kProductPale, 6);
  // The rhythm line is inset in the display by 10 points at the sides and 15 above and below. The
  // electrodes reach from y 132 to 154 across the body's top edge at 150, so they have to be drawn
  // after the body.
  if (ecg) {
    productRhythmLine(draw, Rect(100, 190, 150, 54), kProductRed);
    // The electrodes a finger rests on.
    for (double x : {92.0, 222.0})
      productPart(draw, Path::roundedRect(Rect(x, 132, 36, 22), 8), kProductSteel, 6);
  } else {
    productText(draw, "120/80", Rect(90, 175, 170, 84), 40);
  }
  draw.setFillColor(kProductBlue);
  draw.fillEllipse(Rect(157, 278, 36, 36));
}

// A wrist monitor: the cuff around the wrist and the body on it.
void drawProductWristMonitor(BitmapContext& draw) {
  productShadow(draw, Rect(90, 340, 300, 34));
  // The parts are centred on x 240, the middle of the 480-point canvas. The body is painted over
  // the cuff and hides it from y 120 to 280, which leaves a strap above and below.
  productPart(draw, Path::roundedRect(Rect(185, 40, 110, 320), 40), kProductPale);
  productPart(draw, Path::roundedRect(Rect(140, 120, 200, 160), 34), Color::whiteColor());
  productPart(draw, Path::roundedRect(Rect(166, 142, 148, 76), 10), kProductPale, 6);
  productText(draw, "118/76", Rect(166, 142, 148, 76), 34);
  draw.setFillColor(kProductBlue);
  draw.fillEllipse(Rect(222, 232, 36, 36));
}

// A mobile ECG recorder: a small pad with two electrodes, and the rhythm it records.
void drawProductMobileEcg(BitmapContext& draw) {
  productShadow(draw, Rect(100, 300, 280, 34));
  productRhythmLine(draw, Rect(60, 50, 360, 90), kProductRed);
  // Filled with the outline's own ink, so the pad is one dark shape. The electrodes at x 160 to
  // 208 and 272 to 320 sit 30 points in from its sides at 130 and 350.
  productPart(draw, Path::roundedRect(Rect(130, 170, 220, 130), 30), kProductInk);
  for (double x : {160.0, 272.0})
    productPart(draw, Path::ellipse(Rect(x, 200, 48, 48)), kProductSteel, 6);
  draw.setFillColor(kProductBlue);
  draw.fillEllipse(Rect(232, 266, 16, 16));
}

// A body scale: the platform with its display and the four feet.
void drawProductScale(BitmapContext& draw) {
  productShadow(draw, Rect(70, 345, 340, 34));
  // Feet come before the platform, which reaches down to y 336 and covers their upper part. They
  // span y 328 to 346, so about the lowest 10 points stay visible.
  for (double x : {100.0, 340.0})
    for (double y : {328.0}) {
      draw.setFillColor(kProductInk);
      draw.fillRect(Rect(x, y, 40, 18));
    }
  productPart(draw, Path::roundedRect(Rect(80, 40, 320, 296), 40), Color::whiteColor());
  productPart(draw, Path::roundedRect(Rect(180, 70, 120, 54), 10), kProductPale, 6);
  productText(draw, "72.4", Rect(180, 70, 120, 54), 30);
  // The electrodes the feet stand on.
  for (double x : {120.0, 260.0})
    productPart(draw, Path::roundedRect(Rect(x, 160, 100, 150), 26), kProductSteel, 6);
}

}  // namespace

// The start of the name picks the drawing. The string holds raw PNG bytes, zero bytes among them,
// so use its size and not a C string. It is empty when the bitmap cannot be created or encoded.
std::string picturePNG(const std::string& name) {
  // A video's still ("video-" and the product's name) is a frame of the film: 16:9, the product
  // drawn smaller in its middle on an opaque pale ground, with a margin all round, so a thumbnail
  // that fills its box with the frame shows the whole product.
  const bool still = name.rfind("video-", 0) == 0;
  // "video-" has six characters, so "video-mobile-ekg.png" becomes "mobile-ekg.png" and gets the
  // same drawing as the product itself.
  const std::string product = still ? name.substr(6) : name;
  const Size canvas = still ? Size(480, 270) : Size(480, 400);
  auto context = BitmapContext::create(canvas, 1, false);
  if (!context)
    return {};
  auto& draw = **context;
  if (still) {
    draw.setFillColor(kProductPale);
    draw.fillRect(Rect(0, 0, canvas.width, canvas.height));
    // The product pictures keep to y 40..380 of their 480 x 400; at 0.6 that is 204 points, set in
    // the frame's middle.
    constexpr double kStillScale = 0.6;
    // The offsets are (480 - 288) / 2 = 96 across and (270 - 204) / 2 - 24 = 9 down. So y 40 lands
    // at 9 + 24 = 33 and y 380 at 9 + 228 = 237, leaving 33 points above and below. The move comes
    // before the scaling, so that it counts in frame points.
    draw.translateBy((canvas.width - 480 * kStillScale) / 2,
                     (canvas.height - 340 * kStillScale) / 2 - 40 * kStillScale);
    draw.scaleBy(kStillScale, kStillScale);
  }
  // "monitor-ekg" has to be tested before "monitor", which is also how that name begins. A name
  // that fits no branch, "scale-2.png" among them, gets the scale.
  if (product.rfind("monitor-ekg", 0) == 0)
    drawProductArmMonitor(draw, true);
  else if (product.rfind("monitor", 0) == 0)
    drawProductArmMonitor(draw, false);
  else if (product.rfind("wrist", 0) == 0)
    drawProductWristMonitor(draw);
  else if (product.rfind("mobile-ekg", 0) == 0)
    drawProductMobileEcg(draw);
  else
    drawProductScale(draw);
  auto data = draw.pngData();
  return data ? data->toString() : std::string();
}

}  // namespace sim::rewardscontent
