// The texts the app ships read in the user's language: a storyboard or nib never gives a shown
// text as English words (it names a key), and no other language's table answers a word with the
// English text, which would put English on an Arabic or Japanese screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Fixtures.h"

namespace {

namespace fs = std::filesystem;

fs::path localizationCoverageResources() {
  // The fixtures folder is a link into the source tree: app/tests/fixtures.
  return fs::canonical(platform::testing::fixturesFolder())
             .parent_path()
             .parent_path()
             .parent_path() /
         "resources";
}

std::map<std::string, std::string> localizationCoverageTable(const std::string& language) {
  std::map<std::string, std::string> out;
  const auto text = platform::files::readText(localizationCoverageResources() /
                                              (language + ".lproj") / "Localizable.json");
  EXPECT_TRUE(text) << language;
  if (!text)
    return out;
  const auto table = platform::Json::parse(*text);
  EXPECT_TRUE(table && table->isDictionary()) << language;
  if (!table || !table->isDictionary())
    return out;
  const platform::Dictionary& entries = *table->asDictionary();
  for (const auto& key : entries.keys())
    if (const std::string* value = entries.get(key).asString())
      out[key] = *value;
  return out;
}

// A text a reader takes for words: two letters in a row, one of them small ("Off", "Upper
// number"; not "CE", "UKCA", a unit symbol such as "%" or "\u25be").
bool localizationCoverageIsWords(const std::string& text) {
  static const std::regex words("[A-Za-z]*[a-z][A-Za-z]|[A-Z][a-z]");
  return std::regex_search(text, words);
}

TEST(LocalizationCoverageTest, StoryboardsAndNibsNameTheirShownTextsByKey) {
  std::vector<std::string> literal;
  for (const auto& entry : fs::directory_iterator(localizationCoverageResources())) {
    const auto ext = entry.path().extension();
    if (ext != ".storyboard" && ext != ".nib")
      continue;
    const auto text = platform::files::readText(entry.path());
    ASSERT_TRUE(text) << entry.path();
    const auto parsed = platform::Json::parse(*text);
    ASSERT_TRUE(parsed) << entry.path();
    // Every view (a dictionary with a "class") whose text, title or placeholder is given as it
    // is shown rather than as {"key": ...}.
    std::function<void(const platform::Value&)> walk = [&](const platform::Value& value) {
      if (const platform::Array* list = value.asArray()) {
        for (const auto& item : *list)
          walk(item);
        return;
      }
      const platform::Dictionary* view = value.asDictionary();
      if (!view)
        return;
      if (view->get("class").asString())
        for (const char* field : {"text", "title", "placeholder"})
          if (const std::string* shown = view->get(field).asString();
              shown && localizationCoverageIsWords(*shown))
            literal.push_back(entry.path().filename().string() + ": " + field + " \"" + *shown +
                              "\"");
      for (const auto& key : view->keys())
        walk(view->get(key));
    };
    walk(*parsed);
  }
  std::sort(literal.begin(), literal.end());
  EXPECT_TRUE(literal.empty()) << ::testing::PrintToString(literal);
}

TEST(LocalizationCoverageTest, NoLanguageAnswersAWordInEnglish) {
  const auto english = localizationCoverageTable("en-US");
  ASSERT_FALSE(english.empty());
  // Texts that read the same in every language: names (of the app, products, services, sign-in
  // methods), symbols and abbreviations of units and formats, date patterns, and the filler text
  // of a help page that ships without its own.
  const std::set<std::string> sameEverywhere{"Touch ID",
                                             "Face ID",
                                             "Tandry",
                                             "Capwell",
                                             "Sivaro",
                                             "Gmail",
                                             "VELMO {AppName}",
                                             "SpO2",
                                             "HRV",
                                             "BMI",
                                             "PDF",
                                             "CSV",
                                             "kg",
                                             "lb",
                                             "lbs",
                                             "st",
                                             "ft",
                                             "in",
                                             "cm",
                                             "min",
                                             "ms",
                                             "mmHg",
                                             "kcal",
                                             "MMM d",
                                             "d MMM",
                                             "OK",
                                             "Bluetooth:",
                                             "HDL (mg/dL)",
                                             "%@ Hz",
                                             "50 Hz",
                                             "60 Hz",
                                             "7.53450 HRK = 1.00000 EUR"};
  for (const char* language : {"ar", "ja"}) {
    SCOPED_TRACE(language);
    const auto table = localizationCoverageTable(language);
    std::vector<std::string> english_;
    for (const auto& [key, text] : english) {
      auto found = table.find(key);
      if (found == table.end() || found->second != text || !localizationCoverageIsWords(text) ||
          sameEverywhere.count(text) || text.rfind("Lorem ipsum", 0) == 0)
        continue;
      english_.push_back(key + " = \"" + text + "\"");
    }
    EXPECT_TRUE(english_.empty()) << ::testing::PrintToString(english_);
  }
}

// A label's colon follows its word with no blank, in every language ("Sleep:", "النوم:"); the
// code that adds a colon writes it the same way.
TEST(LocalizationCoverageTest, NoLabelHasABlankBeforeItsColon) {
  static const std::regex blankColon(R"(\S :$)");
  for (const char* language : {"en-US", "de-DE", "ja", "ar"}) {
    SCOPED_TRACE(language);
    std::vector<std::string> spaced;
    for (const auto& [key, text] : localizationCoverageTable(language))
      if (std::regex_search(text, blankColon))
        spaced.push_back(key + " = \"" + text + "\"");
    EXPECT_TRUE(spaced.empty()) << ::testing::PrintToString(spaced);
  }
}

// An Arabic screen writes every unit of its measurement forms in Arabic letters, lengths and
// minutes as its weights and kilometres are ("سم" beside "كغ", not "cm" beside "كغ"), and so the
// short titles that stand beside Arabic ones (a cardiogram card's heart-rate variability beside
// its heart rate and respiration).
TEST(LocalizationCoverageTest, ArabicWritesItsUnitsAndShortTitlesInArabic) {
  const auto arabic = localizationCoverageTable("ar");
  static const std::regex latin("[A-Za-z]");
  for (const char* key : {"def_cm", "def_feet", "unit_ft", "def_inches", "unit_in", "def_kg",
                          "def_lb", "def_stone", "def_km", "def_min", "def_mins", "def_ms",
                          "def_hrv", "def_heart_rate", "def_respiration"}) {
    auto found = arabic.find(key);
    ASSERT_NE(found, arabic.end()) << key;
    EXPECT_FALSE(std::regex_search(found->second, latin)) << key << " = " << found->second;
    // Arabic letters are two bytes in UTF-8 starting 0xD8 to 0xDB.
    const unsigned char first = static_cast<unsigned char>(found->second.front());
    EXPECT_TRUE(first >= 0xD8 && first <= 0xDB) << key << " = " << found->second;
  }
}

}  // namespace
