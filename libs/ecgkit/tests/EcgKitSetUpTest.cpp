// The kit's set-up and configuration, help pages, recording configurations, errors and localised
// texts, in a sandbox with a main bundle and a kit bundle of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EcgKitInterfaceSupport.h"
#include "RitmovaKitLite.h"
#include "platform/foundation/Locale.h"

namespace ritmova::testing::kitinterface {
namespace {

// Follows the shared manager from its state before set-up to the configured one, then covers the
// recording configurations, errors and texts built around it. The manager, the device
// configuration and the preferred languages are shared by the whole process, so cases that change
// them run on fixtures derived from KitInterfaceTest. The error and format cases work on passed
// values alone and use plain tests. Throughout, an absent value, an empty text and an explicit
// null are kept apart, because the kit answers differently to each.
class KitSetUp : public KitInterfaceTest {};

TEST_F(KitSetUp, WithoutAConfigurationTheAppBundleNamesTheAppAndTheAliasIsTheDefault) {
  KVQManager& manager = KVQManager::sharedInstance();
  // These checks must come before the set-up call: until then the manager has no configuration or
  // folder, and texts that would name the app or the alias print "(null)" in that place.
  EXPECT_EQ(manager.uiConfiguration(), nullptr);
  EXPECT_EQ(manager.ecgFilesDirectory(), std::nullopt);
  EXPECT_EQ(manager.configuration(), nullptr);
  EXPECT_EQ(KVQLocalizedString::grantBluetoothAccessFor6L(), "(null) requires Bluetooth access");
  EXPECT_EQ(BundleUtils::kvq_appVersion(), "(null) 4.2");

  // A recognisable error goes in so that any write to it would show. A set-up that succeeds must
  // leave the caller's error alone.
  platform::Error untouched("untouched", 99);
  KVQManager& set = KVQManager::setUpWithUIConfiguration(nullptr, &untouched);
  EXPECT_EQ(&set, &manager);
  EXPECT_EQ(untouched, platform::Error("untouched", 99));
  ASSERT_NE(manager.uiConfiguration(), nullptr);
  EXPECT_EQ(manager.uiConfiguration()->appName, "Cardiotrack");
  EXPECT_EQ(manager.uiConfiguration()->pulsorMobile6LAlias, "PulsorMobile 6L");
  EXPECT_EQ(manager.ecgFilesDirectory(), (platform::Sandbox::documents() / "ecgfiles").string());
  // Set-up only works out the folder's path. A caller that wants to write there cannot rely on
  // set-up having created it.
  EXPECT_FALSE(std::filesystem::exists(*manager.ecgFilesDirectory()));
  EXPECT_EQ(manager.configuration(), KVQConfiguration::sharedInstance());
  EXPECT_EQ(manager.version(), "7.1.0");
  EXPECT_EQ(BundleUtils::kvq_appVersion(), "Cardiotrack 4.2");
}

TEST_F(KitSetUp, TheGivenConfigurationIsKeptAndOnlyUnsetValuesAreFilled) {
  auto configuration = std::make_shared<KVQUIConfiguration>();
  // An empty name counts as set and is kept; the alias was left absent and is filled in. The test
  // for "unset" is therefore absence, not emptiness.
  configuration->appName = "";
  KVQManager::setUpWithUIConfiguration(configuration, nullptr);
  // The pointers are equal: the manager keeps the caller's object and fills it in place, so the
  // app sees the defaults appear in its own configuration.
  EXPECT_EQ(KVQManager::sharedInstance().uiConfiguration(), configuration);
  EXPECT_EQ(configuration->appName, "");
  EXPECT_EQ(configuration->pulsorMobile6LAlias, "PulsorMobile 6L");

  // A second set-up with the same object must not put the default back over the app's alias. The
  // text below picks the alias up when it is asked for.
  configuration->pulsorMobile6LAlias = "Sixer";
  KVQManager::setUpWithUIConfiguration(configuration, nullptr);
  EXPECT_EQ(configuration->pulsorMobile6LAlias, "Sixer");
  EXPECT_EQ(KVQLocalizedString::connectToYourPulsorMobile6L(), "Connect to your Sixer");
}

TEST_F(KitSetUp, CopiesOfTheManagerAndTheConfigurationAreThemselves) {
  KVQManager& manager = KVQManager::sharedInstance();
  // The addresses are compared: copying the shared manager returns the manager itself, so no
  // second one with its own state can arise.
  EXPECT_EQ(&manager.copy(), &manager);
  const auto configuration = KVQConfiguration::sharedInstance();
  EXPECT_EQ(configuration->copy(), configuration);
  // The comparison covers the order as well. KVQDeviceTypeUnknown is on the list, which is why a
  // recording configuration for it is accepted further down.
  EXPECT_EQ(configuration->supportedDevices(),
            (std::vector<std::string>{"KVQDeviceTypeUnknown", "KVQDeviceTypeQuillon",
                                      "KVQDeviceTypeMobile", "KVQDeviceTypeTessaroOne",
                                      "KVQDeviceTypeBand"}));
  EXPECT_FALSE(configuration->showRecordingConfirmation());

  KVQUIConfiguration ui;
  // The app's configuration, unlike the two shared objects above, is really copied: the name set
  // afterwards stays out of the copy.
  ui.appName = "A";
  const auto copied = ui.copy();
  ui.appName = "B";
  EXPECT_EQ(copied->appName, "A");
  EXPECT_EQ(KVQStub(0).copy()->testCase, 0);
}

TEST_F(KitSetUp, OnlyTheHelpPagesTheAppSetsChange) {
  using Page = std::optional<std::string> KVQWebLinks::*;
  // Pairs each field of KVQWebLinks with the function that gives its built-in page. helpLink takes
  // the pointer to the field, so one loop can cover them all, and a new page needs a row here.
  const std::pair<Page, std::string (*)()> pages[] = {
      {&KVQWebLinks::bluetoothNotAuthorized, &VXQURLHelpBluetoothNotAuthorized},
      {&KVQWebLinks::bluetoothError, &VXQURLHelpBluetoothError},
      {&KVQWebLinks::microphoneAccess, &VXQURLHelpMicAccess},
      {&KVQWebLinks::pulsorMobileSingleLead, &VXQURLHelpPulsorMobileSingleLead},
      {&KVQWebLinks::electricalInterference, &VXQURLHelpElectricalInterference},
      {&KVQWebLinks::tooShort, &VXQURLHelpTooShort},
      {&KVQWebLinks::quillonNotFound, &VXQURLHelpQuillonNotFound},
      {&KVQWebLinks::replaceBattery, &VXQURLHelpReplaceBattery},
      {&KVQWebLinks::quillonSixLead, &VXQURLHelpQuillonSixLead},
      {&KVQWebLinks::quillonSingleLead, &VXQURLHelpQuillonSingleLead},
      {&KVQWebLinks::unreadable, &VXQURLHelpUnreadable},
  };
  KVQManager& manager = KVQManager::sharedInstance();
  for (const auto& [page, builtIn] : pages)
    EXPECT_EQ(manager.helpLink(page), builtIn());

  auto links = std::make_shared<KVQWebLinks>();
  // One field is set and the rest stay absent. The loop below shows that the fallback is made page
  // by page: setting links does not switch the built-in pages off.
  links->tooShort = "https://app.test/short";
  manager.setLinks(links);
  for (const auto& [page, builtIn] : pages) {
    if (page == &KVQWebLinks::tooShort)
      EXPECT_EQ(manager.helpLink(page), "https://app.test/short");
    else
      EXPECT_EQ(manager.helpLink(page), builtIn());
  }
}

TEST_F(KitSetUp, HelpPagesLieOnTheConfiguredHost) {
  ::setenv("VANTALINE_RITMOVA_HELP_HOST", "https://help.example.test/", 1);
  // The configured host ends in a slash, yet only one slash stands before "need-help": the join
  // must not double it.
  EXPECT_EQ(VXQURLHelp(), "https://help.example.test/need-help");
  EXPECT_EQ(VXQURLHelpPulsorMobileSingleLead(),
            "https://help.example.test/app-redirect/i-need-help-recording-pm");
  EXPECT_EQ(VXQURLShop(), "https://help.example.test/app-redirect/app_buy_device-ios-pulsor");
  ::unsetenv("VANTALINE_RITMOVA_HELP_HOST");
  // With the variable gone the built-in host is back at once, so the host is read on each call and
  // not remembered from the first.
  EXPECT_EQ(VXQURLLearnMorePossibleAtrialFibrillation(),
            "https://help.vantaline.invalid/app-redirect/learnmore_possafib");
}

TEST_F(KitSetUp, ForgettingTheDeviceClearsTheStore) {
  ZQCurrentDeviceStore::setDevice(*ZQCurrentDevice::deviceQuillonWithUniqueId("A-1"));
  // Proves that something was stored; without it the check after forgetting would also pass on a
  // store that was never filled.
  ASSERT_NE(ZQCurrentDeviceStore::fetchDevice(), nullptr);
  KVQManager::sharedInstance().forgetDevice();
  EXPECT_EQ(ZQCurrentDeviceStore::fetchDevice(), nullptr);
}

TEST_F(KitSetUp, DisplayModesOutsideOneToThreeShowOneLead) {
  // 0 and 4 lie directly beside the valid modes, -1 and 1000 far outside. None may be rejected or
  // passed on as a count; each falls back to one lead.
  for (int mode : {0, 4, -1, 1000})
    EXPECT_EQ(ECGRecordingSettings::leadCountForECGDisplayMode(mode), 1) << mode;
}

class RecordingConfig : public KitInterfaceTest {};

TEST_F(RecordingConfig, ShortFormsFillTheDefaults) {
  struct Case {
    std::shared_ptr<KVQEcgRecordingConfig> config;
    int64_t leads, filter, max, frequency;
  };
  const std::string quillon = KVQDeviceTypeQuillon;
  // Each row passes more than the one before: leads and filter, then the longest duration, then
  // the mains frequency. What is not passed comes out as 1, 1, 30 and 60, while the shortest
  // duration stays 10 and the sample rate 300.
  const Case cases[] = {
      {KVQEcgRecordingConfig::create(quillon, nullptr), 1, 1, 30, 60},
      {KVQEcgRecordingConfig::create(quillon, 2, 2, nullptr), 2, 2, 30, 60},
      {KVQEcgRecordingConfig::create(quillon, 2, 2, 45, nullptr), 2, 2, 45, 60},
      {KVQEcgRecordingConfig::create(quillon, 2, 2, 45, 50, nullptr), 2, 2, 45, 50},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.config, nullptr);
    EXPECT_EQ(c.config->deviceType, quillon);
    EXPECT_EQ(c.config->leadsConfig, c.leads);
    EXPECT_EQ(c.config->filterType, c.filter);
    EXPECT_EQ(c.config->maxDuration, c.max);
    EXPECT_EQ(c.config->minDuration, 10);
    EXPECT_EQ(c.config->frequency, c.frequency);
    EXPECT_EQ(c.config->sampleRate, 300);
    EXPECT_FALSE(c.config->hideTrace);
    EXPECT_FALSE(c.config->shouldCaptureAudio);
    EXPECT_EQ(c.config->deviceDisplayName, std::nullopt);
  }
  // The order is leads, filter, longest duration, frequency, sample rate, shortest duration. Even
  // a longest duration of -1 and a frequency of 0 are taken, so range checks are the caller's
  // business.
  const auto full = KVQEcgRecordingConfig::create(quillon, 7, 9, -1, 0, 3, 99, nullptr);
  ASSERT_NE(full, nullptr);  // nothing but the device type is checked
  EXPECT_EQ(full->leadsConfig, 7);
  EXPECT_EQ(full->sampleRate, 3);
  EXPECT_EQ(full->minDuration, 99);
}

TEST_F(RecordingConfig, OnlySupportedDeviceTypesAreAccepted) {
  platform::Error error;
  const std::string unknown = std::string("KVQDevice") + "TypeUnknown";  // not the constant itself
  const auto accepted = KVQEcgRecordingConfig::create(unknown, &error);
  // Being accepted is not the same as being usable: the unknown type is on the supported list, but
  // it is no known source and pairs with no lead setting.
  ASSERT_NE(accepted, nullptr);
  EXPECT_FALSE(accepted->isKnownSource());
  EXPECT_FALSE(KVQUtils::isValidPairingOfDevice(accepted->deviceType, accepted->leadsConfig));

  // A refusal gives null and fills the caller's error. The error pointer is optional, as the empty
  // type below shows by passing none.
  EXPECT_EQ(KVQEcgRecordingConfig::create("Foo", &error), nullptr);
  EXPECT_EQ(error.domain(), "KVQErrorDomain");
  EXPECT_EQ(error.code(), 5);
  EXPECT_EQ(KVQError::localizedTitle(error), "Invalid device type");
  EXPECT_EQ(KVQEcgRecordingConfig::create("", nullptr), nullptr);

  // The list is consulted at each creation: once it holds only Mobile, Quillon is refused although
  // it is a type the kit knows.
  KVQConfiguration::sharedInstance()->setSupportedDevices({KVQDeviceTypeMobile});
  EXPECT_EQ(KVQEcgRecordingConfig::create(KVQDeviceTypeQuillon, nullptr), nullptr);
  EXPECT_NE(KVQEcgRecordingConfig::create(KVQDeviceTypeMobile, nullptr), nullptr);
}

TEST_F(RecordingConfig, CopiesAndLeadSwitchesCarryThePresentationChoices) {
  // Every value after the leads differs from its default (filter 2 for 1, 60 for 30, 50 for 60,
  // 250 for 300, 15 for 10), so a copy that fell back to defaults would be noticed.
  auto config = KVQEcgRecordingConfig::create(KVQDeviceTypeQuillon, 1, 2, 60, 50, 250, 15, nullptr);
  config->hideTrace = true;
  config->deviceDisplayName = "My 6L";
  config->shouldCaptureAudio = true;
  config->instructionsURL = "file:///video.mp4";
  config->instructionsMessage = "Hold still";

  const auto copied = config->copy();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, config);
  EXPECT_EQ(copied->filterType, 2);
  EXPECT_EQ(copied->sampleRate, 250);
  EXPECT_EQ(copied->minDuration, 15);
  EXPECT_TRUE(copied->hideTrace);
  EXPECT_EQ(copied->instructionsURL, "file:///video.mp4");
  EXPECT_EQ(copied->instructionsMessage, "Hold still");

  // false asks for six leads, so leadsConfig goes from 1 to 2 and everything measured or shown
  // stays.
  const auto sixLeads = config->recordingWithSingleLeadModeEnabled(false);
  ASSERT_NE(sixLeads, nullptr);
  EXPECT_EQ(sixLeads->leadsConfig, 2);
  EXPECT_TRUE(sixLeads->isQuillonSixLeadModeEnabled());
  EXPECT_EQ(sixLeads->filterType, 2);
  EXPECT_EQ(sixLeads->maxDuration, 60);
  EXPECT_EQ(sixLeads->minDuration, 15);
  EXPECT_EQ(sixLeads->frequency, 50);
  EXPECT_EQ(sixLeads->sampleRate, 250);
  EXPECT_TRUE(sixLeads->hideTrace);
  EXPECT_EQ(sixLeads->deviceDisplayName, "My 6L");
  EXPECT_TRUE(sixLeads->shouldCaptureAudio);
  // Here the switch differs from copy(): the instructions are dropped, so a caller that wants them
  // in the new mode must set them again.
  EXPECT_EQ(sixLeads->instructionsURL, std::nullopt);
  EXPECT_EQ(sixLeads->instructionsMessage, std::nullopt);
  EXPECT_TRUE(config->recordingWithSingleLeadModeEnabled(true)->isQuillonSingleLeadModeEnabled());

  // The type is a plain field that can be changed after creation. Copying and switching both check
  // it again, so either can return null for a configuration that was valid once.
  config->deviceType = "Foo";
  EXPECT_EQ(config->copy(), nullptr);
  EXPECT_EQ(config->recordingWithSingleLeadModeEnabled(true), nullptr);
}

TEST_F(RecordingConfig, FilterCodesAndSixLeadQuestions) {
  auto config = KVQEcgRecordingConfig::create(KVQDeviceTypeMobile, nullptr);
  EXPECT_EQ(config->zqFilter(), 4u);
  // Of the values tried, only 2 gives code 3. The default and the out-of-range 7 both give 4, so
  // an unknown filter is treated like the default.
  config->filterType = 2;
  EXPECT_EQ(config->zqFilter(), 3u);
  config->filterType = 7;
  EXPECT_EQ(config->zqFilter(), 4u);
  EXPECT_TRUE(config->isKnownSource());
  EXPECT_FALSE(config->isQuillonSingleLeadModeEnabled());
  EXPECT_FALSE(config->isQuillonSixLeadModeEnabled());
  EXPECT_FALSE(config->audioRecordingEnabledDefault());
}

TEST_F(RecordingConfig, FinishedRecordingFilesMustMatchTheAudioCapture) {
  struct Case {
    std::optional<std::string> path;
    std::optional<std::string> audio;
    bool capture;
    bool valid;
  };
  // A result is valid when there is a recording and an audio file is present exactly if audio was
  // to be captured. An audio file nobody asked for fails just like a missing one, and without a
  // recording nothing helps.
  const Case cases[] = {
      {"ecg.jkw", std::nullopt, false, true},     {"ecg.jkw", "a.wav", true, true},
      {"ecg.jkw", std::nullopt, true, false},     {"ecg.jkw", "a.wav", false, false},
      {std::nullopt, std::nullopt, false, false}, {std::nullopt, "a.wav", true, false},
  };
  auto config = KVQEcgRecordingConfig::create(KVQDeviceTypeMobile, nullptr);
  for (const Case& c : cases) {
    config->shouldCaptureAudio = c.capture;
    EXPECT_EQ(config->validateMonitorOutputFilePath(c.path, c.audio), c.valid)
        << c.path.value_or("nil") << " " << c.audio.value_or("nil") << " " << c.capture;
  }
}

TEST(KitErrors, EachInitialiserFillsItsKeys) {
  const platform::Error bare = KVQError::errorWithCode(1);
  EXPECT_EQ(bare.domain(), "KVQErrorDomain");
  // With a code alone there is no user info at all, so every accessor reports absent and none
  // reports null.
  EXPECT_TRUE(bare.userInfo().isAbsent());
  EXPECT_TRUE(KVQError::getLocalizedTitle(bare).isAbsent());
  EXPECT_TRUE(KVQError::getLocalizedMessage(bare).isAbsent());
  EXPECT_TRUE(KVQError::getLink(bare).isAbsent());

  // Passing an absent title is not the same as passing none: the key is stored with an explicit
  // null. getLocalizedTitle shows the difference, localizedTitle turns both into no value.
  const platform::Error untitled = KVQError::errorWithCode(2, std::nullopt);
  EXPECT_EQ(
      untitled.userInfo(),
      platform::Value(platform::Dictionary{{"KVQLocalizedTitleKey", platform::Value::null()}}));
  EXPECT_TRUE(KVQError::getLocalizedTitle(untitled).isNull());
  EXPECT_TRUE(KVQError::getLocalizedMessage(untitled).isAbsent());
  EXPECT_EQ(KVQError::localizedTitle(untitled), std::nullopt);

  const platform::Error titled = KVQError::errorWithCode(3, "T", std::nullopt);
  EXPECT_EQ(KVQError::getLocalizedTitle(titled), platform::Value("T"));
  EXPECT_TRUE(KVQError::getLocalizedMessage(titled).isNull());
  EXPECT_TRUE(KVQError::getLink(titled).isAbsent());

  // The title given as an argument wins over the "Old" one in the dictionary, while entries under
  // other keys are carried along unchanged.
  const platform::Error merged = KVQError::errorWithCode(
      19, "New", "M",
      platform::Dictionary{{"KVQLocalizedTitleKey", "Old"}, {"domain", "audio"}, {"code", 5}});
  EXPECT_EQ(KVQError::getLocalizedTitle(merged), platform::Value("New"));
  EXPECT_EQ(KVQError::getLocalizedMessage(merged), platform::Value("M"));
  EXPECT_EQ(merged.userInfo()["domain"], platform::Value("audio"));
  EXPECT_EQ(merged.userInfo()["code"], platform::Value(5));

  // An absent fourth argument here means the link, so its key exists and holds null. With the
  // three-argument form above the key is missing.
  const platform::Error linked = KVQError::errorWithCode(15, "T", "M", std::nullopt);
  EXPECT_TRUE(KVQError::getLink(linked).isNull());
  EXPECT_EQ(KVQError::link(KVQError::errorWithCode(16, "T", "M", "https://l.test")),
            "https://l.test");

  // The domain's text ends in "PDF" although the constant is spelled Pdf; code that compares
  // domains has to use the constant.
  const platform::Error pdf =
      KVQError::errorWithDomain(KVQErrorDomainPdf, 4, "The ECG file is empty.", "x", std::nullopt);
  EXPECT_EQ(pdf.domain(), "KVQErrorDomainPDF");
  EXPECT_EQ(pdf.code(), 4);
  EXPECT_TRUE(KVQError::getLink(pdf).isNull());
}

class LocalizedTexts : public KitInterfaceTest {};

TEST_F(LocalizedTexts, AKeyMissingFromTheTableReadsAsItsEnglishText) {
  EXPECT_EQ(KVQLocalizedString::gotIt(), "Got it");
  EXPECT_EQ(KVQLocalizedString::cancel(), "Cancel");
  EXPECT_EQ(KVQLocalizedString::clinicianReviewNewline(), "Clinician\nreview");
  EXPECT_EQ(KVQLocalizedString::minutesFormat(), "%lu minutes");  // filled by the caller
  // The English text is itself the key, so a lookup that finds nothing can return the key and
  // still read properly. The note takes no part in the result.
  EXPECT_EQ(BundleUtils::kvq_localizedStringForkey("Not a key", "note"), "Not a key");
}

TEST_F(LocalizedTexts, TheTwoChargerTextsAreOneTranslation) {
  EXPECT_EQ(KVQLocalizedString::moveAwayFromChargers(),
            KVQLocalizedString::pleaseUnplugYourChargerOrMoveAwayFromPowerOutlets());
  // The change of language acts on the very next lookup, so texts must not be kept from an earlier
  // one.
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"de-DE"});
  EXPECT_EQ(KVQLocalizedString::moveAwayFromChargers(), "Bitte Abstand zu Ladegeräten halten.");
  EXPECT_EQ(KVQLocalizedString::pleaseUnplugYourChargerOrMoveAwayFromPowerOutlets(),
            "Bitte Abstand zu Ladegeräten halten.");
  EXPECT_EQ(KVQLocalizedString::gotIt(), "Verstanden");
}

TEST_F(LocalizedTexts, FormatsTakeOnlyTheValuesGiven) {
  KVQManager::setUpWithUIConfiguration(nullptr, nullptr);
  EXPECT_EQ(KVQLocalizedString::cannotDetectSignsOfHeartAttack().rfind(
                "Cardiotrack cannot detect signs of a heart attack.", 0),
            0u);
  EXPECT_EQ(KVQLocalizedString::grantBluetoothAccessInSettingsFor6L(),
            "In your phone's settings, give the Cardiotrack app access to Bluetooth in order to "
            "connect to PulsorMobile 6L.");
  // The first 40 characters end inside a word, which is enough to see the app's name at the start.
  // The search below shows that it is filled in a second time near the end.
  EXPECT_EQ(KVQLocalizedString::audioErrorCouldNotRecordText().substr(0, 40),
            "Cardiotrack uses your microphone to reco");
  EXPECT_NE(KVQLocalizedString::audioErrorCouldNotRecordText().find("Then restart Cardiotrack."),
            std::string::npos);
  // A translation with more placeholders than values gets empty texts, never memory.
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"de-DE"});
  // The text ends in a space because the placeholder after it had no value left and became empty.
  EXPECT_EQ(KVQLocalizedString::grantBluetoothAccessFor6L(), "PulsorMobile 6L braucht Bluetooth ");
}

TEST_F(LocalizedTexts, WithoutTheKitBundleTextsAreEmpty) {
  removeKitBundle();
  EXPECT_EQ(BundleUtils::kvq_ritmovakit_bundle(), nullptr);
  // Without the bundle the plain lookup has no value, and the named texts turn that into an empty
  // string. This differs from a missing key, which reads as the key itself.
  EXPECT_EQ(BundleUtils::kvq_localizedStringForkey("Got it", ""), std::nullopt);
  EXPECT_EQ(KVQLocalizedString::gotIt(), "");
  EXPECT_EQ(KVQLocalizedString::cannotDetectSignsOfHeartAttack(), "");
  EXPECT_EQ(KVQManager::sharedInstance().version(), std::nullopt);
}

TEST(KitFormat, PlaceholdersTakeTheGivenTextsInTurn) {
  struct Case {
    const char* format;
    std::vector<std::string> values;
    const char* expected;
  };
  // Values are texts whatever the placeholder's letter, and a missing one becomes empty. "%s %n
  // %x" without values leaves " %n ", since %n is no placeholder here and stays as written. In the
  // last row positions 0 and 9 lie outside the single value, and the lone % at the end is kept.
  const Case cases[] = {
      {"%@ and %@", {"a", "b"}, "a and b"},
      {"%@ and %@", {"a"}, "a and "},
      {"%2$@ before %1$@", {"a", "b"}, "b before a"},
      {"%ld%@", {"5", "min"}, "5min"},
      {"%lu minutes, %d%%", {"3", "40"}, "3 minutes, 40%"},
      {"Page %d of %d", {"1"}, "Page 1 of "},
      {"100% sure", {}, "100% sure"},
      {"%s %n %x", {}, " %n "},
      {"%0$@ %9$@ end %", {"a"}, "  end %"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kvqFormat(c.format, c.values), c.expected) << c.format;
  // Here one text serves every placeholder, numbered or not, so the count of placeholders in a
  // translation does not matter.
  EXPECT_EQ(kvqFormatEvery("%@, %@ and %1$@", "x"), "x, x and x");
}

}  // namespace
}  // namespace ritmova::testing::kitinterface
