// Localised texts of bundles: string tables in localisation folders, the choice of a localisation
// by the preferred languages, bundles opened at a folder, the process-wide override, and the
// preferred languages themselves; the default direction of new views.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"

using namespace platform;

namespace {

// Gives each test a temporary resource folder with four localisations and makes it the main
// bundle's root. Process-wide settings are reset on both sides of a test, so a language or
// override set in one does not reach the next.
class BundleLocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    root_ = files::makeTemporaryDirectory("bundle-strings");
    // The number under "n" is there to be refused as a text.
    write("en-US.lproj/Localizable.json", R"({"def_ok": "OK", "greeting": "Hello", "n": 5})");
    write("de-DE.lproj/Localizable.json", R"({"def_ok": "Alles klar", "greeting": "Hallo"})");
    write("de-DE.lproj/Other.json", R"({"greeting": "Servus"})");
    write("ja.lproj/Localizable.json", R"({"greeting": "こんにちは"})");
    write("ar.lproj/Broken.json", "not json");
    // A folder without the lproj ending, which the list of localisations must leave out.
    ASSERT_TRUE(files::createDirectories(root_ / "notes.txt.d"));
    Bundle::setResourceRoot(root_);
  }
  void TearDown() override {
    // Reset first, then delete, so the shared state is cleared while the folder still exists.
    platform::testing::resetAll();
    fs::remove_all(root_);
  }
  // A failed ASSERT here leaves this helper only; the calling test carries on.
  void write(const std::string& relative, const std::string& text) {
    ASSERT_TRUE(files::writeTextAtomically(root_ / relative, text));
  }
  fs::path root_;
};

TEST_F(BundleLocalizationTest, LocalizationsAreTheLprojFoldersSorted) {
  // "ar" is listed although its one table cannot be read: the folder counts, not its contents.
  EXPECT_EQ(Bundle::main().localizations(),
            (std::vector<std::string>{"ar", "de-DE", "en-US", "ja"}));
  EXPECT_EQ(Bundle::main().pathForResource("de-DE", "lproj"), root_ / "de-DE.lproj");
  EXPECT_EQ(Bundle::main().pathForResource("fr", "lproj"), std::nullopt);
}

// A table read once is kept for the same file met again through another folder, and a table whose
// file is written anew is read again.
TEST_F(BundleLocalizationTest, AKeptTableFollowsItsFile) {
  // Set before the first lookup, as the environment would otherwise choose the localisation.
  Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  ASSERT_EQ(Bundle::main().localizedString("greeting"), "Hello");
  const auto linked = files::makeTemporaryDirectory("bundle-strings-linked");
  // The link gives the same table file a second path.
  fs::create_symlink(root_ / "en-US.lproj", linked / "en-US.lproj");
  Bundle::setResourceRoot(linked);
  EXPECT_EQ(Bundle::main().localizedString("greeting"), "Hello");

  // The new text leaves out def_ok. That lookup answering its own key below proves the old table
  // was replaced as a whole, not merged.
  write("en-US.lproj/Localizable.json", R"({"greeting": "Good morning"})");
  Bundle::setResourceRoot(linked);
  EXPECT_EQ(Bundle::main().localizedString("greeting"), "Good morning");
  Bundle::setResourceRoot(root_);
  EXPECT_EQ(Bundle::main().localizedString("greeting"), "Good morning");
  EXPECT_EQ(Bundle::main().localizedString("def_ok"), "def_ok");
  // Removes the link itself and not the folder it points to, so the files under root_ stay.
  fs::remove_all(linked);
}

// The folders are listed once; pointing the main bundle at another folder lists that one.
TEST_F(BundleLocalizationTest, LocalizationsAreListedAgainForAnotherResourceFolder) {
  // Makes the bundle list its folders once, so that the later check would catch a list kept from
  // the old root.
  ASSERT_EQ(Bundle::main().localizations().size(), 4u);
  const auto other = files::makeTemporaryDirectory("bundle-strings-other");
  ASSERT_TRUE(files::writeTextAtomically(other / "fr.lproj/Localizable.json",
                                         R"({"greeting": "Bonjour"})"));
  Bundle::setResourceRoot(other);
  EXPECT_EQ(Bundle::main().localizations(), (std::vector<std::string>{"fr"}));
  Locale::setPreferredLanguages(std::vector<std::string>{"fr-FR"});
  EXPECT_EQ(Bundle::main().localizedString("greeting"), "Bonjour");
  Bundle::setResourceRoot(root_);
  EXPECT_EQ(Bundle::main().localizations(),
            (std::vector<std::string>{"ar", "de-DE", "en-US", "ja"}));
  fs::remove_all(other);
}

TEST_F(BundleLocalizationTest, TheMainBundleAnswersInTheBestMatchingLocalization) {
  struct Case {
    std::vector<std::string> preferred;
    std::string greeting;
  };
  // An exact match is not needed: de-AT finds de-DE by its language part. For fr-FR, ja-JP there
  // is no French folder, so the second choice decides and finds ja. With no match or no preference
  // the answer is in en-US.
  const Case cases[] = {
      {{"de-DE", "en-US"}, "Hallo"},
      {{"de-AT"}, "Hallo"},                // same language part
      {{"fr-FR", "ja-JP"}, "こんにちは"},  // first preferred that matches at all
      {{"fr-FR"}, "Hello"},                // the development localisation
      {{}, "Hello"},
  };
  for (const auto& c : cases) {
    Locale::setPreferredLanguages(c.preferred);
    EXPECT_EQ(Bundle::main().localizedString("greeting"), c.greeting)
        << (c.preferred.empty() ? "" : c.preferred.front());
  }
}

TEST_F(BundleLocalizationTest, MissingKeysAnswerTheValueOrTheKey) {
  Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  const Bundle& main = Bundle::main();
  EXPECT_EQ(main.localizedString("absent"), "absent");
  EXPECT_EQ(main.localizedString("absent", std::string("fallback")), "fallback");
  // An empty fallback counts as none, so the key is returned.
  EXPECT_EQ(main.localizedString("absent", std::string("")), "absent");
  EXPECT_EQ(main.localizedString("n"), "n");  // not a text
  EXPECT_EQ(main.localizedString("greeting", std::nullopt, std::string("NoSuchTable")), "greeting");
}

TEST_F(BundleLocalizationTest, ABundleOpenedAtALocalizationFolderAnswersFromItsTables) {
  Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  auto german = Bundle::open(root_ / "de-DE.lproj");
  ASSERT_TRUE(german);
  // An lproj folder has no Info.plist here, so its identifier is empty. The override test relies
  // on this for its ":def_ok" entry.
  EXPECT_EQ(german->bundleIdentifier(), "");
  // German despite the en-US preference: a bundle opened at a localisation folder reads the tables
  // lying directly in it.
  EXPECT_EQ(german->localizedString("def_ok"), "Alles klar");
  EXPECT_EQ(german->localizedString("greeting", std::nullopt, std::string("Other")), "Servus");
  auto arabic = Bundle::open(root_ / "ar.lproj");
  ASSERT_TRUE(arabic);
  // A table that does not parse acts like a missing one and gives the key, while a missing folder
  // gives no bundle at all.
  EXPECT_EQ(arabic->localizedString("x", std::nullopt, std::string("Broken")), "x");
  EXPECT_EQ(Bundle::open(root_ / "fr.lproj"), nullptr);

  // A bundle of its own (a library's resources) is known by the identifier of its Info.plist.
  write("Kit.bundle/Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>com.example.kit</string></dict></plist>");
  auto kit = Bundle::open(root_ / "Kit.bundle");
  ASSERT_TRUE(kit);
  EXPECT_EQ(kit->bundleIdentifier(), "com.example.kit");
}

TEST_F(BundleLocalizationTest, TheOverrideAnswersEveryLookupAndReachesThePlatformLookup) {
  Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  auto german = Bundle::open(root_ / "de-DE.lproj");
  std::vector<std::string> asked;
  // The function refers to the locals german and asked, so it must be removed before they go out
  // of scope; the reset at the end does that.
  Bundle::setLocalizationOverride([&](const Bundle& bundle, const std::string& key,
                                      const std::optional<std::string>& value,
                                      const std::optional<std::string>& table) {
    asked.push_back(bundle.bundleIdentifier() + ":" + key);
    // Has to be the platform lookup. localizedString would call the override again without end.
    return german->platformLocalizedString(key, value, table);
  });
  EXPECT_TRUE(Bundle::hasLocalizationOverride());
  EXPECT_EQ(Bundle::main().localizedString("greeting"), "Hallo");
  EXPECT_EQ(Bundle::main().platformLocalizedString("greeting"), "Hello");
  EXPECT_EQ(german->localizedString("def_ok"), "Alles klar");
  // Two entries for three lookups on these bundles after the override was set:
  // platformLocalizedString goes past the override and leaves no trace.
  EXPECT_EQ(asked, (std::vector<std::string>{"com.vantaline.app:greeting", ":def_ok"}));

  platform::testing::resetAll();
  EXPECT_FALSE(Bundle::hasLocalizationOverride());
}

TEST_F(BundleLocalizationTest, StoryboardLocalizerIsTheBundleOverride) {
  // The localizer and the bundle override are one setting, so clearing the localizer with null
  // also clears the override.
  ui::Storyboard::setLocalizer([](const std::string& key) { return "<" + key + ">"; });
  EXPECT_EQ(Bundle::main().localizedString("greeting"), "<greeting>");
  ui::Storyboard::setLocalizer(nullptr);
  EXPECT_FALSE(Bundle::hasLocalizationOverride());
}

TEST_F(BundleLocalizationTest, PreferredLanguagesComeFromTheEnvironmentUnlessSet) {
  struct Case {
    const char* language;
    const char* lang;
    std::vector<std::string> expected;
  };
  // LANGUAGE is a colon-separated list and goes before LANG, unless it is unset or empty.
  // Underscores become hyphens, and encoding and modifier are cut off: pt_BR.UTF-8@latin gives
  // pt-BR. C and POSIX name no language.
  const Case cases[] = {
      {"de_DE:en_US", "ja_JP.UTF-8", {"de-DE", "en-US"}},
      {nullptr, "ja_JP.UTF-8", {"ja-JP"}},
      {"", "pt_BR.UTF-8@latin", {"pt-BR"}},
      {nullptr, "C.UTF-8", {}},
      {"C", "POSIX", {}},
  };
  const char* savedLanguage = std::getenv("LANGUAGE");
  const char* savedLang = std::getenv("LANG");
  // Copied into strings because setenv may invalidate the pointers getenv returned.
  const std::optional<std::string> language =
      savedLanguage ? std::optional<std::string>(savedLanguage) : std::nullopt;
  const std::optional<std::string> lang =
      savedLang ? std::optional<std::string>(savedLang) : std::nullopt;
  for (const auto& c : cases) {
    c.language ? setenv("LANGUAGE", c.language, 1) : unsetenv("LANGUAGE");
    setenv("LANG", c.lang, 1);
    // The environment is read again on each pass, with no reset in between.
    EXPECT_EQ(Locale::preferredLanguages(), c.expected) << c.lang;
  }
  // LANG is still POSIX from the last case, so "ar" can only come from the value set here.
  Locale::setPreferredLanguages(std::vector<std::string>{"ar"});
  EXPECT_EQ(Locale::preferredLanguages(), std::vector<std::string>{"ar"});
  // Puts the variables back for later tests, removing those that were not set. The checks above
  // use EXPECT, so a failure does not skip this.
  language ? setenv("LANGUAGE", language->c_str(), 1) : unsetenv("LANGUAGE");
  lang ? setenv("LANG", lang->c_str(), 1) : unsetenv("LANG");
}

TEST_F(BundleLocalizationTest, NewViewsTakeTheDefaultSemanticContentAttribute) {
  // Made before the default changes and keeps its old value, since the default is taken when a
  // view is created.
  auto before = std::make_shared<ui::View>();
  ui::View::setDefaultSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
  auto after = std::make_shared<ui::View>();
  EXPECT_EQ(before->semanticContentAttribute(), ui::SemanticContentAttribute::unspecified);
  EXPECT_EQ(after->semanticContentAttribute(), ui::SemanticContentAttribute::forceRightToLeft);
  EXPECT_EQ(after->effectiveUserInterfaceLayoutDirection(),
            ui::UserInterfaceLayoutDirection::rightToLeft);
  platform::testing::resetAll();
  EXPECT_EQ(std::make_shared<ui::View>()->semanticContentAttribute(),
            ui::SemanticContentAttribute::unspecified);
}

}  // namespace
