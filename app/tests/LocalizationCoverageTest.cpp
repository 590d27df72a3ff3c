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

// The English texts call the heart's electrical recording by one name, the ECG, on every screen
// (the shop's heading as the recorder's and the history's).
TEST(LocalizationCoverageTest, EnglishCallsTheRecordingAnEcgEverywhere) {
  std::vector<std::string> other;
  for (const auto& [key, text] : localizationCoverageTable("en-US"))
    if (text.find("EKG") != std::string::npos)
      other.push_back(key + " = \"" + text + "\"");
  EXPECT_TRUE(other.empty()) << ::testing::PrintToString(other);
}

// The stride's check box reads as a label of its own, capitalised as the personal details' other
// labels ("Walking stride", "Male") are, in the languages that write capitals.
TEST(LocalizationCoverageTest, TheAutoCalculateCaptionStartsWithACapital) {
  for (const char* language : {"en-US", "de-DE"}) {
    const auto table = localizationCoverageTable(language);
    const auto found = table.find("personal_information_auto_calculate");
    ASSERT_NE(found, table.end()) << language;
    const auto first = found->second.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << language;
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(found->second[first])))
        << language << ": " << found->second;
  }
}

// The ECG history's filter names the recordings the user starred by the word their cards' button
// gives that state ("Favorite" on the card, "Favorites" in the filter), in every language.
TEST(LocalizationCoverageTest, TheFilterAndTheCardNameFavoritesAlike) {
  for (const char* language : {"en-US", "de-DE", "ja", "ar"}) {
    const auto table = localizationCoverageTable(language);
    const auto filter = table.find("ekg_filter_starred");
    const auto card = table.find("ekg_filter_options_item_1_type");
    ASSERT_TRUE(filter != table.end() && card != table.end()) << language;
    EXPECT_EQ(filter->second.rfind(card->second, 0), 0u)
        << language << ": \"" << filter->second << "\" beside \"" << card->second << "\"";
  }
}

// Unvowelled, the Arabic word for a symptom is also the word for "display" and "offer", and a
// symptom-name field titled with it reads as a display name: every symptom text writes it with
// its vowels.
TEST(LocalizationCoverageTest, TheArabicSymptomTextsVowelTheirWordForSymptom) {
  const auto table = localizationCoverageTable("ar");
  for (const char* key : {"ekg_symptom_name", "manual_symptoms_add", "symptoms_not_in_list_button",
                          "diary_add_symptom_placeholder", "ekg_symptom_activity_header_title"}) {
    const auto text = table.find(key);
    ASSERT_TRUE(text != table.end()) << key;
    EXPECT_NE(text->second.find("عَرَض"), std::string::npos) << key << ": " << text->second;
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

// The app runs on a tablet as well as on a phone, so no text of the pairing, transfer, cloud and
// sign-in screens calls the device it runs on a phone, in any language: readings are kept "in
// the app", a monitor is kept "within Bluetooth range", Bluetooth is found in the settings. The
// keys are the pairing texts every device catalogue names for its models and the texts the
// pairing, sync, account and biometric screens show themselves.
TEST(LocalizationCoverageTest, NoPairingOrTransferTextCallsTheDeviceAPhone) {
  std::set<std::string> keys = {"device_model_sync_error_multiple_device_message",
                                "telehealth_sync_error_message",
                                "kv_sync_message",
                                "transfer_pairing_failure_message",
                                "transfer_sync_failure_message",
                                "biometric_auth_no_device_support_message",
                                "biometric_auth_no_enrolled_message",
                                "biometric_locked_out_message",
                                "def_app_about",
                                "terms_cloud_opt_out_description",
                                "account_settings_cloud_sync_tooltip_message",
                                "cloud_opt_out_dialog_message",
                                "delete_your_past_reading_from_cloud_message",
                                "pairing_unmatched_banner_message",
                                "unlink_instruction_step_1",
                                "cloud_sync_message_points",
                                "cloud_sync_confirm_message",
                                "disclaimer_message",
                                "sign_in_different_email_dialog_message",
                                "sivaro_non_cloud_premium_access_description",
                                "legacy_tip_message",
                                "as_a_noncloud_user",
                                "kv_pairing_cloud_benefits_screen_description",
                                "kv_pairing_cloud_benefits_screen_no_button_text",
                                "pairing_device_pair_timeout_description",
                                "device_pairing_instruction_zero",
                                "oximeter_pairing_instruction_message",
                                "bluetooth_turned_on_message",
                                "pairing_authorization_unlink_instruction",
                                "ekg_bp_transfer_failed_message",
                                "telehealth_searching_message",
                                "telehealth_description_message",
                                "telehealth_bp_instruction_step3",
                                "telehealth_ws_instruction_step3",
                                "telehealth_po_instruction_step3",
                                "telehealth_instruction_message_step3",
                                "def_migration_completed_successful_non_cloud",
                                "td_device_test_failed_description",
                                "temperature_recording_place_your_thermometer_message",
                                "thermometer_instruction_message_2"};
  const auto english = localizationCoverageTable("en-US");
  static const std::regex named("<string>([a-z0-9_]+)</string>");
  for (const char* catalogue :
       {"DeviceModels.plist", "OtherDeviceModels.plist", "TeleHealthDeviceModels.plist"}) {
    const auto text = platform::files::readText(localizationCoverageResources() / catalogue);
    ASSERT_TRUE(text) << catalogue;
    for (std::sregex_iterator it(text->begin(), text->end(), named), end; it != end; ++it)
      if (english.count((*it)[1].str()))
        keys.insert((*it)[1].str());
  }
  ASSERT_TRUE(keys.count("device_intro_message") && keys.count("device_repair_message") &&
              keys.count("device_searching_message") && keys.count("device_description_message"))
      << "the catalogues name their models' pairing texts";
  struct Language {
    const char* table;
    std::regex phone;
  };
  const Language languages[] = {{"en-US", std::regex("\\b[Pp]hones?\\b")},
                                {"de-DE", std::regex("Telefon")},
                                {"de", std::regex("Telefon")},
                                {"ja", std::regex("電話|スマートフォン|スマホ")},
                                {"ar", std::regex("هاتف")}};
  for (const Language& language : languages) {
    SCOPED_TRACE(language.table);
    const auto table = localizationCoverageTable(language.table);
    std::vector<std::string> phone;
    for (const auto& key : keys) {
      auto found = table.find(key);
      ASSERT_NE(found, table.end()) << key;
      if (std::regex_search(found->second, language.phone))
        phone.push_back(key + " = \"" + found->second + "\"");
    }
    EXPECT_TRUE(phone.empty()) << ::testing::PrintToString(phone);
  }
}

// The pop-up of a watch that was not found heads with "not found, check it is in pairing mode";
// its message tells the user something more and does not say the heading's advice again, in any
// language. The advice is the heading after its first sentence; the message shares no run with
// it as long as half of it.
TEST(LocalizationCoverageTest, TheWatchNotFoundMessageDoesNotRepeatItsHeadingsAdvice) {
  auto codePoints = [](const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t point = length == 1 ? lead : lead & (0x7F >> length);
      for (size_t k = 1; k < length && i + k < text.size(); ++k)
        point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      out.push_back(point);
      i += length;
    }
    return out;
  };
  auto longestSharedRun = [](const std::u32string& a, const std::u32string& b) {
    size_t best = 0;
    std::vector<size_t> previous(b.size() + 1, 0), current(b.size() + 1, 0);
    for (size_t i = 1; i <= a.size(); ++i) {
      for (size_t j = 1; j <= b.size(); ++j) {
        current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : 0;
        best = std::max(best, current[j]);
      }
      std::swap(previous, current);
    }
    return best;
  };
  for (const char* language : {"en-US", "de-DE", "ja", "ar"}) {
    SCOPED_TRACE(language);
    const auto table = localizationCoverageTable(language);
    const auto heading = table.find("pairing_device_not_found");
    const auto message = table.find("pairing_device_pair_timeout_description");
    ASSERT_NE(heading, table.end());
    ASSERT_NE(message, table.end());
    const std::u32string title = codePoints(heading->second);
    const size_t end = title.find_first_of(U".\u3002");
    ASSERT_NE(end, std::u32string::npos) << heading->second;
    const std::u32string advice = title.substr(end + 1);
    ASSERT_GT(advice.size(), 8u) << heading->second;
    EXPECT_LT(2 * longestSharedRun(advice, codePoints(message->second)), advice.size())
        << "heading: " << heading->second << "\nmessage: " << message->second;
  }
}

}  // namespace
