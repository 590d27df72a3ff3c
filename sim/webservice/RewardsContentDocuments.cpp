#include "sim/webservice/RewardsContentDocuments.h"

#include <map>
#include <set>
#include <string>

#include "platform/graphics/BitmapContext.h"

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

Dictionary onboardingData() {
  Array getStarted{
      Value(Dictionary{{"key", 1}, {"msg", "Create your account"}, {"points", 100}}),
      Value(Dictionary{{"key", 2}, {"msg", "Pair your first device"}, {"points", 250}}),
      Value(Dictionary{{"key", 3}, {"msg", "Take your first reading"}, {"points", 1000}})};
  Dictionary earnMore{
      {"bloodPressure", category("Blood pressure", "Measure your blood pressure regularly.",
                                 "Points are added once a day.",
                                 Array{measuring(1, "Morning and evening readings", 20),
                                       measuring(2, "Seven days in a row", 1500)})},
      {"ekg",
       category("EKG", "Record an EKG when you feel symptoms.", "Points are added once a day.",
                Array{measuring(1, "One EKG recording", 30)})},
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

Array shopProducts(const std::string& base) {
  return Array{product(base, "monitor-7", "Upper arm monitor 7", "monitor-7.png", false),
               product(base, "monitor-ekg", "Monitor with EKG", "monitor-ekg.png", true),
               product(base, "wrist-3", "Wrist monitor 3", "wrist-3.png", false),
               product(base, "mobile-ekg", "Mobile EKG", "mobile-ekg.png", true),
               product(base, "scale-2", "Body scale 2", "scale-2.png", false)};
}

Array upsellProducts(const std::string& base) {
  Array products;
  for (const Value& entry : shopProducts(base)) {
    if (products.size() == 3)
      break;
    Dictionary item = *entry.asDictionary();
    item.erase("afib");
    products.push_back(Value(std::move(item)));
  }
  return products;
}

bool isPictureName(const std::string& name) {
  static const std::set<std::string> names{"monitor-7.png", "monitor-ekg.png", "wrist-3.png",
                                           "mobile-ekg.png", "scale-2.png"};
  return names.count(name) > 0;
}

std::string picturePNG() {
  auto context = platform::graphics::BitmapContext::create({480, 400}, 1, false);
  if (!context)
    return {};
  auto& draw = **context;
  draw.setFillColor(platform::graphics::Color::rgba(0x01 / 255.0, 0x68 / 255.0, 0xB5 / 255.0));
  draw.fillRect({80, 64, 320, 272});
  draw.setFillColor(platform::graphics::Color::rgba(0xE5 / 255.0, 0xEF / 255.0, 0xF7 / 255.0));
  draw.fillRect({128, 112, 224, 112});
  auto data = draw.pngData();
  return data ? data->toString() : std::string();
}

}  // namespace sim::rewardscontent
