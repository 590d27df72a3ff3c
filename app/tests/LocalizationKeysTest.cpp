// Every text key the app names exists in every language it ships, and every key of the ECG kit in
// every language the kit ships: a key a table lacks is shown to the user as the key itself.
//
// The keys are read from the sources and the shipped resources as the lookups name them:
//  - app code: the literal of localized("...") (not in a file that declares a `localized` of its
//    own) and of a localizedString("...") call (the main bundle and the device manager, which
//    asks it); the literal handed to a helper that passes its parameter on to one of these (in
//    the helper's file, and for a class's member in the files that include the class's header);
//    both literals of a choice (`condition ? "a" : "b"`) handed to any of them;
//  - storyboards and nibs: every text given as {"key": "..."} and every localised label's
//    "localizeKey";
//  - property lists: the fields the screens look up, listed below per file;
//  - the kit: the keys of its text list and the literals of its lookup helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Fixtures.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Where each key was named ("app/ui/X.cpp", "resources/Y.nib"), first place only.
using Keys = std::map<std::string, std::string>;

// The property-list fields whose texts the screens show through the string tables. A name ending
// in "*" stands for every field that starts with it; "*Message" for every field ending "Message".
// Left out: fields that hold the shown text itself, which the lookup answers unchanged (the menu
// entries' names and screen titles, device display names, range titles such as "18.5 - 24.9").
const std::map<std::string, std::vector<std::string>>& localisedPlistFields() {
  static const std::map<std::string, std::vector<std::string>> fields{
      {"DailyOverViewItems", {"name"}},
      {"DashboardTabBarItems", {"name", "screenTitle"}},
      {"DashboardTileItems", {"name"}},
      {"DeviceModels", {"*Message"}},
      {"OtherDeviceModels", {"*Message"}},
      {"EKGAnalysisReport", {"displayName", "description"}},
      {"EKGDeviceModels", {"name", "description", "disclaimerMessage", "instructionsNote"}},
      {"EKGFilterOptions", {"title"}},
      {"EKGInstructions", {"touch_area_text", "desc_text"}},
      {"EKGSettingsOptions", {"title"}},
      {"EKGSymptomsAndOtherOptions", {"title"}},
      {"ErrorCodes", {"*"}},
      {"HelpOptions", {"name"}},
      {"HistoryOptions", {"name"}},
      {"InformationSyncOptions", {"title", "description"}},
      {"InsightItems", {"name", "title", "message"}},
      {"LicenseItems", {"title", "description"}},
      {"LumetricAlgorithmFindings", {"Title", "Description"}},
      {"MedicalConditions", {"title", "subTitle*", "placeholder*"}},
      {"OTC-Recommendations", {"description"}},
      {"ProfileOptions", {"name", "description"}},
      {"RewardHistoryItems", {"categoryName", "progressTrackedName"}},
      {"Symptoms", {"title"}},
      {"TeleHealthDeviceModels",
       {"*Message", "instructionForStep1", "instructionForStep2", "instructionForStep3"}},
      {"TermsAndConditionsEuropeOptions", {"title", "description"}},
      {"TermsAndConditionsUSOptions", {"title", "description"}},
      {"TutorialSettings", {"description", "secondDescription", "descriptionEU"}},
      {"UnderstandAHABPReadings", {"combination", "status", "stage"}},
      {"UnderstandESHBPReadings", {"status", "stage"}},
      {"UnderstandYourReadingsMeasuringWeightTips", {"*"}},
      {"UnlinkDeviceInstructions", {"title"}},
  };
  return fields;
}

bool fieldMatches(const std::string& field, const std::string& pattern) {
  if (pattern == "*")
    return true;
  if (pattern.front() == '*')
    return field.size() >= pattern.size() - 1 &&
           field.compare(field.size() - (pattern.size() - 1), std::string::npos,
                         pattern.substr(1)) == 0;
  if (pattern.back() == '*')
    return field.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
  return field == pattern;
}

// A call whose argument number `argument` (from 0) is a string literal naming a key: the function
// name as written, what may stand right before it, and what must follow the literal.
struct KeyCall {
  std::string name;
  std::function<bool(const std::string& code, size_t at)> precededRightly;
  std::string closers;  // the characters one of which must follow the literal
  int argument = 0;
  std::string owner;  // for a class's member: the class, whose header a calling file includes
};

bool isIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

size_t skipSpace(const std::string& code, size_t at) {
  while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at])))
    ++at;
  return at;
}

// The text of the string literal(s) at `at` (adjacent literals joined; "\n", the escaped quote
// and backslash resolved); nullopt when no literal starts there. `at` moves past them.
std::optional<std::string> literalAt(const std::string& code, size_t& at) {
  at = skipSpace(code, at);
  if (at >= code.size() || code[at] != '"')
    return std::nullopt;
  std::string out;
  while (at < code.size() && code[at] == '"') {
    for (++at; at < code.size() && code[at] != '"'; ++at) {
      if (code[at] == '\\' && at + 1 < code.size()) {
        const char next = code[++at];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
      } else {
        out += code[at];
      }
    }
    at = skipSpace(code, at + 1);
  }
  return out;
}

// Moves past one argument (to the comma that ends it at the same depth); false when the call ends.
bool skipArgument(const std::string& code, size_t& at) {
  int depth = 0;
  for (; at < code.size(); ++at) {
    const char c = code[at];
    if (c == '(' || c == '[' || c == '{')
      ++depth;
    else if ((c == ')' || c == ']' || c == '}') && depth-- == 0)
      return false;
    else if (c == ',' && depth == 0) {
      ++at;
      return true;
    } else if (c == '"') {
      literalAt(code, at);
      --at;
    }
  }
  return false;
}

// The keys an argument at `at` names: its literal, or both literals of a choice
// (`condition ? "a" : "b"`); none when the argument is anything else or is not followed by one
// of the closers.
std::vector<std::string> argumentKeys(const std::string& code,
                                      size_t at,
                                      const std::string& closers) {
  auto closed = [&](size_t end) {
    return end < code.size() && closers.find(code[end]) != std::string::npos;
  };
  std::vector<std::string> keys;
  size_t end = at;
  if (auto key = literalAt(code, end)) {
    if (closed(end) && !key->empty())
      keys.push_back(*key);
    return keys;
  }
  // A choice: a condition without literals or calls, then the two literals.
  size_t question = at;
  while (question < code.size() && code[question] != '?' && code[question] != '"' &&
         code[question] != '(' && code[question] != ')' && code[question] != ',' &&
         code[question] != ';')
    ++question;
  if (question >= code.size() || code[question] != '?')
    return keys;
  end = question + 1;
  const auto first = literalAt(code, end);
  if (!first || end >= code.size() || code[end] != ':')
    return keys;
  ++end;
  const auto second = literalAt(code, end);
  if (!second || !closed(end))
    return keys;
  for (const auto& key : {*first, *second})
    if (!key.empty())
      keys.push_back(key);
  return keys;
}

// The names of the top-level members of a JSON object text, in order and each as often as the
// text spells it (a parsed table keeps one value per name, so a name given twice shows only here).
std::vector<std::string> topLevelNames(const std::string& text) {
  std::vector<std::string> names;
  int depth = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == '"') {
      std::string spelled;
      for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\' && at + 1 < text.size())
          spelled += text[at++];
        spelled += text[at];
      }
      size_t next = text.find_first_not_of(" \t\r\n", at + 1);
      if (depth == 1 && next != std::string::npos && text[next] == ':')
        names.push_back(spelled);
    }
  }
  return names;
}

// The text with every line that is only a comment left out.
std::string withoutCommentLines(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(at, end - at);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, 2, "//") != 0)
      out += line + "\n";
    at = end + 1;
  }
  return out;
}

class LocalizationKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Bundle::setResourceRoot({});  // the shipped resources
    // The fixtures folder is a link into the source tree: app/tests/fixtures.
    source_ = fs::canonical(platform::testing::fixturesFolder())
                  .parent_path()
                  .parent_path()
                  .parent_path();
    ASSERT_TRUE(fs::exists(source_ / "app/ui/Localization.h")) << source_;
    resources_ = source_ / "resources";
  }

  std::string relative(const fs::path& path) const {
    return fs::relative(path, source_).generic_string();
  }

  // Every C++ file under the folder, tests left out.
  std::vector<fs::path> sourceFiles(const fs::path& folder) const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const auto& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
        continue;
      if (relative(path).find("/tests/") != std::string::npos)
        continue;
      files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // A source file's text and its code without comment lines, each file read once.
  struct SourceText {
    std::string text;
    std::string code;
  };
  const SourceText& sourceText(const fs::path& path) const {
    auto found = sources_.find(path);
    if (found == sources_.end()) {
      const auto text = platform::files::readText(path);
      EXPECT_TRUE(text) << path;
      SourceText read{text ? *text : std::string(), ""};
      read.code = withoutCommentLines(read.text);
      found = sources_.emplace(path, std::move(read)).first;
    }
    return found->second;
  }

  // The key of every call of `calls` in each file; empty keys left out.
  void collect(const std::vector<fs::path>& files,
               const std::vector<KeyCall>& calls,
               Keys& keys,
               const std::function<bool(const std::string&)>& skipFile = nullptr) const {
    for (const auto& path : files) {
      const SourceText& source = sourceText(path);
      if (skipFile && skipFile(source.text))
        continue;
      const std::string& code = source.code;
      for (const auto& call : calls) {
        const std::string opening = call.name + "(";
        for (size_t found = code.find(opening); found != std::string::npos;
             found = code.find(opening, found + 1)) {
          if (!call.precededRightly(code, found))
            continue;
          size_t at = found + opening.size();
          bool reached = true;
          for (int i = 0; i < call.argument && reached; ++i)
            reached = skipArgument(code, at);
          if (!reached)
            continue;
          for (const auto& key : argumentKeys(code, at, call.closers))
            keys.emplace(key, relative(path));
        }
      }
    }
  }

  // Before the name: nothing that makes it another name or a member.
  static bool freeFunction(const std::string& code, size_t at) {
    if (at >= 11 && code.compare(at - 11, 11, "vantaline::") == 0)
      return true;
    if (at == 0)
      return true;
    const char before = code[at - 1];
    return !isIdentifierChar(before) && before != '.' && before != '>' && before != ':';
  }
  static bool member(const std::string& code, size_t at) {
    return at > 0 && (code[at - 1] == '.' || code[at - 1] == '>');
  }
  static bool notPartOfAName(const std::string& code, size_t at) {
    return at == 0 || !isIdentifierChar(code[at - 1]);
  }

  // The file's own helpers that hand one of their parameters to the lookup (`localized(key)`,
  // `....localizedString(key, ...)`):
  // each as a call whose argument at that place names a key.
  // `members` gets those defined as a class's member ("Class::name"), which the files that include
  // the class's header call too.
  static std::vector<KeyCall> keyHelpers(const std::string& code, std::vector<KeyCall>* members) {
    static const std::regex header(R"re((?:(\w+)::)?(\w+)\s*\(([^(){};]*)\)\s*(?:const\s*)?\{)re");
    // Where the lookup is handed an identifier, and the identifier.
    std::vector<std::pair<size_t, std::string>> handedOn;
    for (const auto& [name, precededRightly] :
         std::vector<std::pair<std::string, bool (*)(const std::string&, size_t)>>{
             {"localized(", freeFunction}, {"localizedString(", member}}) {
      for (size_t found = code.find(name); found != std::string::npos;
           found = code.find(name, found + 1)) {
        if (!precededRightly(code, found))
          continue;
        size_t at = skipSpace(code, found + name.size());
        const size_t start = at;
        while (at < code.size() && isIdentifierChar(code[at]))
          ++at;
        const std::string identifier = code.substr(start, at - start);
        at = skipSpace(code, at);
        if (!identifier.empty() && !std::isdigit(static_cast<unsigned char>(identifier[0])) &&
            at < code.size() && (code[at] == ')' || code[at] == ','))
          handedOn.emplace_back(found, identifier);
      }
    }
    std::vector<KeyCall> helpers;
    if (handedOn.empty())
      return helpers;
    struct Header {
      size_t at;
      std::string name;
      std::vector<std::string> parameters;  // their names
      std::string owner;                    // the class of a member
    };
    static const std::set<std::string> statements{"if", "for", "while", "switch", "catch"};
    std::vector<Header> headers;
    static const std::regex lastName(R"re((\w+)\s*(?:=[^,]*)?$)re");
    for (std::sregex_iterator it(code.begin(), code.end(), header), end; it != end; ++it) {
      Header h{static_cast<size_t>(it->position()), (*it)[2].str(), {}, (*it)[1].str()};
      if (statements.count(h.name))
        continue;
      std::string list = (*it)[3].str();
      size_t from = 0;
      while (from <= list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos)
          comma = list.size();
        std::smatch name;
        const std::string parameter = list.substr(from, comma - from);
        h.parameters.push_back(std::regex_search(parameter, name, lastName) ? name[1].str() : "");
        from = comma + 1;
      }
      headers.push_back(std::move(h));
    }
    for (const auto& [at, identifier] : handedOn) {
      const Header* enclosing = nullptr;
      for (const auto& h : headers)
        if (h.at < at)
          enclosing = &h;
      if (!enclosing)
        continue;
      const auto& parameters = enclosing->parameters;
      const auto found = std::find(parameters.begin(), parameters.end(), identifier);
      if (found == parameters.end() || enclosing->name == "localized" ||
          enclosing->name == "localizedString")
        continue;
      KeyCall helper{enclosing->name, notPartOfAName, "),",
                     static_cast<int>(found - parameters.begin()), enclosing->owner};
      helpers.push_back(helper);
      if (!enclosing->owner.empty() && members)
        members->push_back(helper);
    }
    return helpers;
  }

  Keys appCodeKeys() const {
    const std::vector<KeyCall> calls{
        {"localized", freeFunction, ")", 0, {}},
        {"localizedString", member, "),", 0, {}},
    };
    Keys keys;
    // A file that declares its own `localized` (a lambda over another table) is not read.
    const auto ownLocalized = [](const std::string& text) {
      return text.find("auto localized =") != std::string::npos;
    };
    const auto files = sourceFiles(source_ / "app");
    collect(files, calls, keys, ownLocalized);
    std::vector<KeyCall> members;
    for (const auto& path : files) {
      const SourceText& source = sourceText(path);
      if (ownLocalized(source.text))
        continue;
      const auto helpers = keyHelpers(source.code, &members);
      if (!helpers.empty())
        collect({path}, helpers, keys);
    }
    for (const auto& helper : members) {
      const std::string header = "/" + helper.owner + ".h\"";
      collect(files, {helper}, keys, [&](const std::string& text) {
        return ownLocalized(text) || text.find(header) == std::string::npos;
      });
    }
    return keys;
  }

  Keys sceneKeys() const {
    Keys keys;
    std::function<void(const platform::Value&, const std::string&)> walk =
        [&](const platform::Value& value, const std::string& where) {
          if (const auto* dictionary = value.asDictionary()) {
            const platform::Value key = dictionary->get("key");
            if (dictionary->size() == 1 && key.isString()) {
              keys.emplace(key.stringOr(""), where);
              return;
            }
            // A localised label's key, which it looks up when woken.
            const platform::Value localizeKey = dictionary->get("inspectables")["localizeKey"];
            if (localizeKey.isString() && !localizeKey.stringOr("").empty())
              keys.emplace(localizeKey.stringOr(""), where);
            for (const auto& [name, member] : *dictionary)
              walk(member, where);
          } else if (const auto* array = value.asArray()) {
            for (const auto& member : *array)
              walk(member, where);
          }
        };
    for (const auto& entry : fs::directory_iterator(resources_)) {
      const auto extension = entry.path().extension();
      if (extension != ".storyboard" && extension != ".nib")
        continue;
      const auto text = platform::files::readText(entry.path());
      auto parsed = text ? platform::Json::parse(*text) : platform::Json::parse("");
      EXPECT_TRUE(parsed) << entry.path();
      if (parsed)
        walk(*parsed, relative(entry.path()));
    }
    return keys;
  }

  Keys plistKeys() const {
    Keys keys;
    for (const auto& [file, patterns] : localisedPlistFields()) {
      const auto path = resources_ / (file + ".plist");
      auto parsed = platform::PropertyList::parseFile(path);
      EXPECT_TRUE(parsed) << path;
      if (!parsed)
        continue;
      std::function<void(const platform::Value&, const std::string&)> walk =
          [&](const platform::Value& value, const std::string& field) {
            if (const auto* dictionary = value.asDictionary()) {
              for (const auto& [name, member] : *dictionary)
                walk(member, name);
            } else if (const auto* array = value.asArray()) {
              for (const auto& member : *array)
                walk(member, field);
            } else if (const auto* text = value.asString()) {
              const bool named = std::any_of(
                  patterns.begin(), patterns.end(),
                  [&](const std::string& pattern) { return fieldMatches(field, pattern); });
              if (named && !text->empty())
                keys.emplace(*text, relative(path) + " " + field);
            }
          };
      walk(*parsed, "");
    }
    return keys;
  }

  Keys kitKeys() const {
    const std::vector<KeyCall> calls{
        {"X", notPartOfAName, ")", 1, {}},  // the kit's text list
        {"themeText", notPartOfAName, "),", 0, {}},
        {"durationLabel", notPartOfAName, ")", 0, {}},
        {"durationAmount", notPartOfAName, ")", 1, {}},
        {"kvq_localizedStringForkey", notPartOfAName, ",", 0, {}},
    };
    Keys keys;
    collect(sourceFiles(source_ / "libs/ecgkit"), calls, keys);
    return keys;
  }

  // The keys of each table "<folder>/<language>.lproj/Localizable.json".
  static std::map<std::string, std::set<std::string>> tables(const platform::Bundle& bundle) {
    std::map<std::string, std::set<std::string>> out;
    for (const auto& language : bundle.localizations()) {
      auto path = bundle.pathForResource("Localizable", "json", language + ".lproj");
      EXPECT_TRUE(path) << language;
      if (!path)
        continue;
      const auto text = platform::files::readText(*path);
      auto parsed = text ? platform::Json::parse(*text) : platform::Json::parse("");
      EXPECT_TRUE(parsed && parsed->isDictionary()) << *path;
      if (!parsed || !parsed->isDictionary())
        continue;
      auto& keys = out[language];
      for (const auto& [key, value] : *parsed->asDictionary())
        keys.insert(key);
    }
    return out;
  }

  static void expectEveryKeyInEveryTable(
      const Keys& named,
      const std::map<std::string, std::set<std::string>>& tables) {
    for (const auto& [language, keys] : tables) {
      std::string missing;
      for (const auto& [key, where] : named)
        if (!keys.count(key))
          missing += "\n  \"" + key + "\" (" + where + ")";
      EXPECT_TRUE(missing.empty()) << language << " lacks:" << missing;
    }
  }

  fs::path source_;
  fs::path resources_;
  mutable std::map<fs::path, SourceText> sources_;
};

TEST_F(LocalizationKeysTest, EveryKeyTheAppNamesIsInEveryLanguageItShips) {
  const auto& bundle = platform::Bundle::main();
  const auto languages = tables(bundle);
  // English, Arabic, Japanese and German, the last under its regional name and its bare one.
  ASSERT_EQ(languages.size(), 5u);
  ASSERT_TRUE(languages.count("en-US"));

  struct Source {
    const char* name;
    Keys keys;
    size_t atLeast;  // the reader found the keys at all
  };
  const Source sources[] = {
      {"app code", appCodeKeys(), 600},
      {"storyboards and nibs", sceneKeys(), 20},
      {"property lists", plistKeys(), 200},
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(source.name);
    EXPECT_GE(source.keys.size(), source.atLeast);
    expectEveryKeyInEveryTable(source.keys, languages);
  }
}

TEST_F(LocalizationKeysTest, NoTableGivesAKeyTwice) {
  // A key given twice shows only its last text, wherever the first was meant.
  const auto& bundle = platform::Bundle::main();
  for (const auto& language : bundle.localizations()) {
    auto path = bundle.pathForResource("Localizable", "json", language + ".lproj");
    ASSERT_TRUE(path) << language;
    const auto text = platform::files::readText(*path);
    ASSERT_TRUE(text) << *path;
    std::map<std::string, int> seen;
    for (const auto& name : topLevelNames(*text))
      ++seen[name];
    std::string twice;
    for (const auto& [name, count] : seen)
      if (count > 1)
        twice += " \"" + name + "\"";
    EXPECT_TRUE(twice.empty()) << language << " gives more than once:" << twice;
    EXPECT_GT(seen.size(), 1000u) << language;
  }
}

TEST_F(LocalizationKeysTest, NoTableLeavesAUserTextInEnglish) {
  // A text a translated table copies from the English one shows an English sentence in the middle
  // of the user's language. Only texts that read the same in that language may stay: names, codes,
  // units, date patterns, and words the language shares with English.
  const std::set<std::string> sameEverywhere{
      "touch_id_title", "watch_setting_gmail_label", "watch_setting_app_name_notification",
      "face_id_title", "def_app_name", "about_screen_app_display_name", "def_spo2", "Capwell",
      "Sivaro", "NA", "EU", "AF", "ME", "def_croatia_currency_change_description_third",
      "ekg_setting_paper_size_in_letter",
      // A filler paragraph, the same in every language.
      "activity_steps_help_filler_text"};
  const std::map<std::string, std::set<std::string>> sameInLanguage{
      {"de-DE",
       {"Dashboard",
        "Shop",
        "country_name_jp",
        "def_normal",
        "non_mandatory_terms",
        "help_bluetooth_status",
        "account_settings_name",
        "help_region",
        "understand_aha_bp_readings_status_normal",
        "understand_esh_bp_readings_status_normal",
        "understand_esh_bp_readings_status_optimal",
        "version_label_text",
        "def_name",
        "def_mm_hg",
        "def_calories",
        "daily_report_value_systolic",
        "daily_report_value_diastolic",
        "ekg_filter_normal",
        "bp_history_chart_type",
        "def_status",
        "quorel_sys_reading",
        "quorel_dia_reading",
        "medical_conditions_option_1_title",
        "lumetric_finding_normal_title",
        "ekg_option_stress",
        "ekg_setting_duration_frequency",
        "ekg_setting_filter_type_original",
        "ekg_settings_filter_type",
        "ekg_setting_mains_50",
        "ekg_setting_mains_60"}},
      {"ja",
       {"help_bluetooth_status", "def_mm_hg", "def_calories", "medical_conditions_hdl_label",
        "ekg_setting_duration_frequency", "ekg_setting_mains_50", "ekg_setting_mains_60"}},
  };
  // US and Canadian state names keep their English form in German.
  const std::map<std::string, std::string> samePrefixInLanguage{{"de-DE", "state_name_"},
                                                                {"de", "state_name_"}};

  const auto& bundle = platform::Bundle::main();
  auto load = [&](const std::string& language) {
    auto path = bundle.pathForResource("Localizable", "json", language + ".lproj");
    EXPECT_TRUE(path) << language;
    if (!path)
      return platform::Json::parse("");
    const auto text = platform::files::readText(*path);
    return text ? platform::Json::parse(*text) : platform::Json::parse("");
  };
  const auto english = load("en-US");
  ASSERT_TRUE(english && english->isDictionary());
  const auto german = load("de-DE");
  const auto bareGerman = load("de");
  ASSERT_TRUE(german && bareGerman);
  EXPECT_TRUE(*german == *bareGerman) << "one German table under both names";
  const auto& englishTexts = *english->asDictionary();
  size_t checked = 0;
  for (const auto& language : bundle.localizations()) {
    if (language == "en-US")
      continue;
    const auto table = load(language);
    ASSERT_TRUE(table && table->isDictionary()) << language;
    // The bare "de" folder holds the German table itself.
    const auto own = sameInLanguage.find(language == "de" ? "de-DE" : language);
    const auto prefix = samePrefixInLanguage.find(language);
    std::string left;
    for (const auto& [key, value] : *table->asDictionary()) {
      const auto* text = value.asString();
      const auto source = englishTexts.find(key);
      if (!text || !source || !source->asString() || *source->asString() != *text)
        continue;
      const bool hasLetters =
          std::any_of(text->begin(), text->end(), [](unsigned char c) { return std::isalpha(c); });
      if (!hasLetters || text->size() <= 3 || sameEverywhere.count(key) ||
          (own != sameInLanguage.end() && own->second.count(key)) ||
          (prefix != samePrefixInLanguage.end() && key.rfind(prefix->second, 0) == 0))
        continue;
      left += "\n  \"" + key + "\": \"" + *text + "\"";
    }
    EXPECT_TRUE(left.empty()) << language << " shows in English:" << left;
    ++checked;
  }
  EXPECT_EQ(checked, 4u);
}

// The Arabic table as shipped (an empty value when it cannot be read).
platform::Value arabicTable() {
  const auto path = platform::Bundle::main().pathForResource("Localizable", "json", "ar.lproj");
  EXPECT_TRUE(path);
  if (!path)
    return {};
  const auto text = platform::files::readText(*path);
  EXPECT_TRUE(text) << *path;
  if (!text)
    return {};
  auto table = platform::Json::parse(*text);
  EXPECT_TRUE(table && table->isDictionary());
  return table ? *table : platform::Value();
}

// How many texts of `table` use `wanted`, and a listing of the texts ("key": "text") that use
// `unwanted`.
std::pair<size_t, std::string> wordUse(const platform::Value& table,
                                       const std::string& wanted,
                                       const std::string& unwanted) {
  size_t using_ = 0;
  std::string listing;
  for (const auto& [key, value] : *table.asDictionary()) {
    const auto* shown = value.asString();
    if (!shown)
      continue;
    using_ += shown->find(wanted) != std::string::npos;
    if (shown->find(unwanted) != std::string::npos)
      listing += "\n  \"" + key + "\": \"" + *shown + "\"";
  }
  return {using_, listing};
}

TEST_F(LocalizationKeysTest, TheArabicTableCallsPairingOneWay) {
  // One word for pairing on every page: a screen's title and its button never disagree.
  const auto table = arabicTable();
  ASSERT_TRUE(table.isDictionary());
  const auto [withPairing, otherForm] = wordUse(table, "إقران", "اقتران");
  EXPECT_GT(withPairing, 40u);
  EXPECT_TRUE(otherForm.empty()) << "pairing written the other way:" << otherForm;
}

TEST_F(LocalizationKeysTest, TheArabicTableWritesBluetoothInArabicLetters) {
  // A page that says "البلوتوث" in one step and "Bluetooth" in Latin letters in the next reads as
  // half translated.
  const auto table = arabicTable();
  ASSERT_TRUE(table.isDictionary());
  const auto [inArabic, latin] = wordUse(table, "البلوتوث", "Bluetooth");
  EXPECT_GT(inArabic, 10u);
  EXPECT_TRUE(latin.empty()) << "Bluetooth in Latin letters:" << latin;
}

TEST_F(LocalizationKeysTest, NoArabicSentenceEndsOnAnInlineIcon) {
  // The inline icons are drawn with clear margins around their symbol, so a full stop right after
  // one stands apart from the sentence it ends; the Arabic steps put their icon inside the
  // sentence, as the English ones do.
  const auto table = arabicTable();
  ASSERT_TRUE(table.isDictionary());
  // A full stop, an Arabic comma or an Arabic semicolon.
  static const std::regex iconThenStop("PLACEHOLDER_[A-Z_]+\\s*(\\.|،|؛)");
  size_t withIcon = 0;
  std::string endingOnIcon;
  for (const auto& [key, value] : *table.asDictionary()) {
    const auto* shown = value.asString();
    if (!shown || shown->find("PLACEHOLDER_") == std::string::npos)
      continue;
    ++withIcon;
    if (std::regex_search(*shown, iconThenStop))
      endingOnIcon += "\n  \"" + key + "\": \"" + *shown + "\"";
  }
  EXPECT_GE(withIcon, 3u);
  EXPECT_TRUE(endingOnIcon.empty()) << "a stop right after an icon:" << endingOnIcon;
}

TEST_F(LocalizationKeysTest, ArabicFieldCaptionsWriteThePressureUnitInArabic) {
  // A field caption names the pressure unit as the readings beside it write it.
  const auto table = arabicTable();
  ASSERT_TRUE(table.isDictionary());
  auto textOf = [&](const std::string& key) {
    const auto found = table.asDictionary()->find(key);
    return found && found->asString() ? *found->asString() : std::string();
  };
  const std::string unit = textOf("def_mm_hg");
  ASSERT_EQ(unit, "ملم زئبق");
  for (const char* key :
       {"share_report_offline_bp_systolic_mmhg_title",
        "share_report_offline_bp_diastolic_mmhg_title", "medical_conditions_systolic_label",
        "medical_conditions_diastolic_label"}) {
    const auto caption = textOf(key);
    EXPECT_NE(caption.find("(" + unit + ")"), std::string::npos) << key << ": " << caption;
    EXPECT_EQ(caption.find("mmHg"), std::string::npos) << key << ": " << caption;
  }
}

TEST_F(LocalizationKeysTest, HistoryTilesThatShareNoWordInEnglishShareNoneInAnyLanguage) {
  // Two tiles the English names keep apart ("ECG" and "Cardiogram") must not read nearly alike in
  // another language: a word they share there blurs which tile holds which recordings.
  auto options = platform::PropertyList::parseFile(resources_ / "HistoryOptions.plist");
  ASSERT_TRUE(options && options->asArray());
  std::vector<std::string> names;
  for (const auto& option : *options->asArray())
    if (const auto* entry = option.asDictionary())
      if (const auto found = entry->find("name"); found && found->asString())
        names.push_back(*found->asString());
  ASSERT_GE(names.size(), 8u);
  auto words = [](const std::string& text) {
    std::set<std::string> found;
    std::string word;
    for (const char c : text + " ") {
      if (c == ' ' || c == '+') {
        if (!word.empty())
          found.insert(word);
        word.clear();
      } else {
        word += c;
      }
    }
    return found;
  };
  auto shared = [&](const std::string& a, const std::string& b) {
    const auto first = words(a), second = words(b);
    std::string common;
    for (const auto& word : first)
      if (second.count(word))
        common += (common.empty() ? "" : " ") + word;
    return common;
  };
  const auto& bundle = platform::Bundle::main();
  auto tableOf = [&](const std::string& language) -> std::optional<platform::Value> {
    const auto path = bundle.pathForResource("Localizable", "json", language + ".lproj");
    if (!path)
      return std::nullopt;
    const auto text = platform::files::readText(*path);
    if (!text)
      return std::nullopt;
    auto parsed = platform::Json::parse(*text);
    if (!parsed || !parsed->isDictionary())
      return std::nullopt;
    return *parsed;
  };
  auto textIn = [](const platform::Value& table, const std::string& key) {
    const auto found = table.asDictionary()->find(key);
    return found && found->asString() ? *found->asString() : key;
  };
  const auto english = tableOf("en-US");
  ASSERT_TRUE(english);
  size_t apart = 0;
  for (const auto& language : bundle.localizations()) {
    const auto table = tableOf(language);
    ASSERT_TRUE(table) << language;
    for (size_t i = 0; i < names.size(); ++i)
      for (size_t j = i + 1; j < names.size(); ++j) {
        if (!shared(textIn(*english, names[i]), textIn(*english, names[j])).empty())
          continue;
        apart += language == "en-US";
        const auto first = textIn(*table, names[i]), second = textIn(*table, names[j]);
        EXPECT_EQ(shared(first, second), "")
            << language << ": \"" << first << "\" and \"" << second << "\"";
      }
  }
  EXPECT_GT(apart, 20u);
}

// The American English table's texts by name, in the file's order (none when it cannot be read).
std::vector<std::pair<std::string, std::string>> americanEnglishTexts() {
  std::vector<std::pair<std::string, std::string>> texts;
  const auto path = platform::Bundle::main().pathForResource("Localizable", "json", "en-US.lproj");
  if (!path)
    return texts;
  const auto text = platform::files::readText(*path);
  if (!text)
    return texts;
  const auto table = platform::Json::parse(*text);
  if (!table || !table->asDictionary())
    return texts;
  for (const auto& name : topLevelNames(*text))
    if (const auto value = table->asDictionary()->get(name).asString())
      texts.emplace_back(name, *value);
  return texts;
}

TEST_F(LocalizationKeysTest, TheEnglishHistoryTitlesAreInSentenceCase) {
  // The history screens' titles stand side by side in the history tab's menu and the screens'
  // bars: "Blood pressure history", "Sleep history", never one of them in title case.
  size_t titles = 0;
  for (const auto& [name, title] : americanEnglishTexts()) {
    const std::string suffix = "_history_title";
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix))
      continue;
    ++titles;
    std::istringstream words(title);
    std::string word;
    words >> word;
    while (words >> word)
      EXPECT_FALSE(std::isupper(static_cast<unsigned char>(word[0])) &&
                   !std::isupper(static_cast<unsigned char>(word.back())))
          << name << ": \"" << title << "\"";
  }
  EXPECT_GE(titles, 6u);
}

TEST_F(LocalizationKeysTest, TheAmericanEnglishTextsSpellOneWay) {
  // One agreement is named on the terms screen and in the help menu: "License" there and
  // "Licence" here reads as two documents. The table is American English throughout.
  const auto texts = americanEnglishTexts();
  ASSERT_GT(texts.size(), 1000u);
  const std::regex british(
      R"(\b(licence|recognis\w*|colours?|greyed|programmes?|enrols|favourite|centred|behaviour)\b)",
      std::regex::icase);
  std::map<std::string, std::string> byName;
  for (const auto& [name, value] : texts) {
    std::smatch found;
    EXPECT_FALSE(std::regex_search(value, found, british))
        << name << ": \"" << found.str() << "\" in \"" << value << "\"";
    byName[name] = value;
  }
  EXPECT_EQ(byName["terms_eula"], byName["terms_eula_title"]);
  EXPECT_FALSE(byName["terms_eula"].empty());
}

TEST_F(LocalizationKeysTest, EveryKeyOfTheEcgKitIsInEveryLanguageTheKitShips) {
  const auto kitPath = platform::Bundle::main().pathForResource("RitmovaKitAssets", "bundle");
  ASSERT_TRUE(kitPath);
  auto kit = platform::Bundle::open(*kitPath);
  ASSERT_TRUE(kit);
  const auto languages = tables(*kit);
  ASSERT_FALSE(languages.empty());
  const Keys keys = kitKeys();
  EXPECT_GE(keys.size(), 140u);
  expectEveryKeyInEveryTable(keys, languages);
}

}  // namespace
}  // namespace apptest
