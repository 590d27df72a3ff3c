#include "sim/webservice/RewardsContentDocuments.h"

#include <set>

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
