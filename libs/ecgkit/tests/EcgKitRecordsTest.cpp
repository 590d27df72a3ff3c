// Recording, device and evaluation records: file paths from the identifier, copies, devices'
// equality and archives, and every determination through the evaluation's texts on a phone and
// on a watch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EcgKitInterfaceSupport.h"
#include "RitmovaKitLite.h"
#include "platform/ui/Screen.h"
#include "screens/ZQAlgorithmResultTheme.h"

namespace ritmova::testing::kitinterface {
namespace {

// Builds records, devices and evaluations by hand, reads their values back and compares them with
// paths, archive keys and texts spelled out here. Record cases work on the sandbox's documents
// folder, because voice notes are looked up on disk while recording paths follow from the
// identifier alone. Evaluation cases also need the shared KVQManager to be set up first, since
// their texts name the app. They run one table of determinations twice, first as a phone and then
// as a watch, and the switch between the two goes through the shared main screen.
class KitRecords : public KitInterfaceTest {
 protected:
  // Spells the expected place out from the documents folder instead of asking the kit, so a wrong
  // folder in the kit cannot hide behind the same wrong answer here.
  static std::string ecgFile(const std::string& name) {
    return (platform::Sandbox::documents() / "ecgfiles" / name).string();
  }
};

TEST_F(KitRecords, TheIdentifierNamesTheRecordingFiles) {
  const auto config = KVQEcgRecordingConfig::create(KVQDeviceTypeMobile, nullptr);
  const auto device = std::make_shared<KVQDevice>(KVQDeviceTypeMobile);
  const auto record =
      KVQEcgRecord::create("A1", 30000, config, device, platform::Date(1000.0), 3600, nullptr);
  EXPECT_EQ(record->uuid(), "A1");
  // Neither recording is written in this test: "A1" alone yields ecg-A1.jkw and
  // ecg-enhanced-A1.jkw, so a path says nothing about whether its file exists.
  EXPECT_EQ(record->originalPath(), ecgFile("ecg-A1.jkw"));
  EXPECT_EQ(record->enhancedPath(), ecgFile("ecg-enhanced-A1.jkw"));
  EXPECT_EQ(record->filesDirectory(), (platform::Sandbox::documents() / "ecgfiles").string());
  EXPECT_EQ(record->duration(), 30000);
  EXPECT_EQ(record->timeZoneOffset(), 3600);
  EXPECT_EQ(record->recordedAt(), platform::Date(1000.0));
  EXPECT_EQ(record->config(), config);
  EXPECT_EQ(record->device(), device);
  EXPECT_EQ(record->evaluationResult(), nullptr);
  EXPECT_EQ(KVQUtils::ecgFilePathFromEcgRecord(record), ecgFile("ecg-enhanced-A1.jkw"));
  // The record holds this same config object, so the edit reaches it without a setter. The default
  // filter chose the enhanced file; filter 2 chooses the original.
  config->filterType = 2;
  EXPECT_EQ(KVQUtils::ecgFilePathFromEcgRecord(record), ecgFile("ecg-A1.jkw"));
  EXPECT_EQ(KVQUtils::ecgFilePathFromEcgRecord(nullptr), std::nullopt);
}

TEST_F(KitRecords, AnIdentifierThatIsNoFileNameGivesNoPaths) {
  // An identifier has to be a single path component. "../x" would lead out of ecgfiles and "a/b"
  // into a folder below it, while "", "." and ".." name no file at all.
  for (const std::string uuid : {"", "/", "..", ".", "../x", "a/b"}) {
    const auto record =
        KVQEcgRecord::create(uuid, std::nullopt, nullptr, nullptr, std::nullopt, std::nullopt);
    // Refusal shows in two ways: the recording paths are plain strings and come back empty, the
    // voice note's path is optional and comes back absent. The folder does not depend on the
    // identifier and stays as it is.
    EXPECT_EQ(record->originalPath(), "") << uuid;
    EXPECT_EQ(record->enhancedPath(), "") << uuid;
    EXPECT_EQ(record->audioNotesPath(), std::nullopt) << uuid;
    EXPECT_EQ(record->filesDirectory(), (platform::Sandbox::documents() / "ecgfiles").string());
  }
}

TEST_F(KitRecords, CopiesKeepReplacedPathsAndTheEvaluation) {
  const auto evaluation = std::make_shared<KVQEcgEvaluation>("1.0", "normal", 64, false);
  const auto record = KVQEcgRecord::create(
      "R7", 31000, KVQEcgRecordingConfig::create(KVQDeviceTypeBand, nullptr),
      std::make_shared<KVQDevice>(KVQDeviceTypeBand), platform::Date(5.0), 0, evaluation);
  // "R7" could never produce these places, so a copy that derived its paths from the identifier
  // again would fail below.
  record->setOriginalPath("/moved/original.jkw");
  record->setEnhancedPath("/moved/enhanced.jkw");
  record->setMetadata(platform::Dictionary{{"note", "after a run"}});

  const auto copied = record->copy();
  EXPECT_NE(copied, record);
  EXPECT_EQ(copied->uuid(), "R7");
  EXPECT_EQ(copied->originalPath(), "/moved/original.jkw");
  EXPECT_EQ(copied->enhancedPath(), "/moved/enhanced.jkw");
  EXPECT_EQ(copied->metadata(), record->metadata());
  EXPECT_EQ(copied->duration(), 31000);
  // This compares pointers: the copy is a new record, but it shares the evaluation with the first
  // one.
  EXPECT_EQ(copied->evaluationResult(), evaluation);

  const std::string description = copied->description();
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // "begins with". The address after 0x differs from run to run and is left out of the comparison.
  EXPECT_EQ(description.rfind("<KVQEcgRecord: 0x", 0), 0u) << description;
  EXPECT_NE(description.find("\"localId\": \"R7\""), std::string::npos) << description;
  EXPECT_NE(description.find("\"audioNotesPath\": <null>"), std::string::npos) << description;
}

TEST_F(KitRecords, VoiceNotesAreFoundBesideTheRecordingsThenInDocuments) {
  const auto record =
      KVQEcgRecord::create("V1", std::nullopt, nullptr, nullptr, std::nullopt, std::nullopt);
  // The disk is asked on every call, so one record can answer nothing, then the documents folder,
  // then ecgfiles, as the files appear.
  EXPECT_EQ(record->audioNotesPath(), std::nullopt);
  const std::string legacy = (platform::Sandbox::documents() / "V1_audio.m4a").string();
  writeText(legacy, "old");
  EXPECT_EQ(record->audioNotesPath(), legacy);
  // Both files exist from here on and the one in ecgfiles wins. Written in the other order, the
  // fallback to documents would never be seen.
  writeText(ecgFile("V1_audio.m4a"), "new");
  EXPECT_EQ(record->audioNotesPath(), ecgFile("V1_audio.m4a"));
}

TEST_F(KitRecords, ARecordForOneFileTakesItsPathByFilter) {
  // The third argument is the filter and the fourth the leads: filter 1 files the path as the
  // enhanced one, and 2 becomes leadsConfig. The other path stays empty because there is no
  // identifier to derive it from.
  const auto enhanced =
      KVQEcgRecord::initWithEcgPath("/x/e.jkw", KVQDeviceTypeQuillon, 1, 2, nullptr);
  ASSERT_NE(enhanced, nullptr);
  EXPECT_EQ(enhanced->enhancedPath(), "/x/e.jkw");
  EXPECT_EQ(enhanced->originalPath(), "");
  EXPECT_EQ(enhanced->uuid(), "");
  EXPECT_EQ(enhanced->duration(), std::nullopt);
  EXPECT_EQ(enhanced->config()->maxDuration, 0);
  EXPECT_EQ(enhanced->config()->leadsConfig, 2);
  EXPECT_EQ(enhanced->device()->deviceType, KVQDeviceTypeQuillon);

  const auto original =
      KVQEcgRecord::initWithEcgPath("/x/o.jkw", KVQDeviceTypeMobile, 2, 1, nullptr);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original->originalPath(), "/x/o.jkw");
  EXPECT_EQ(original->enhancedPath(), "");

  // Filter 3 belongs to neither path and "Foo" is no device type; either one gives no record, so
  // callers must expect null.
  EXPECT_EQ(KVQEcgRecord::initWithEcgPath("/x/o.jkw", KVQDeviceTypeMobile, 3, 1, nullptr), nullptr);
  EXPECT_EQ(KVQEcgRecord::initWithEcgPath("/x/o.jkw", "Foo", 1, 1, nullptr), nullptr);
}

TEST(KitDevices, TheIdentifierTakesNoPartInEqualityOrHash) {
  const KVQDevice a(KVQDeviceTypeQuillon, "H1", "F2", "S3", 0.5, "uuid-a");
  // Joining the type name at run time gives equal text in other storage, so comparing the
  // constant's address instead of its characters would fail here.
  const KVQDevice b(std::string("KVQDevice") + "TypeQuillon", "H1", "F2", "S3", 0.5, "uuid-b");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());

  // Absent and empty revisions count as the same, in either field. The hashes must agree too, or
  // equal devices would land in different buckets of a hashed container.
  const KVQDevice emptyRevision(KVQDeviceTypeQuillon, "", std::nullopt, "S3", 0.5, std::nullopt);
  const KVQDevice noRevision(KVQDeviceTypeQuillon, std::nullopt, "", "S3", 0.5, std::nullopt);
  EXPECT_EQ(emptyRevision, noRevision);
  EXPECT_EQ(emptyRevision.hash(), noRevision.hash());

  // Each line changes one value, in turn the serial number, the battery level and the type, and
  // keeps the identifier of `a`, which must not make up for the difference.
  EXPECT_FALSE(a == KVQDevice(KVQDeviceTypeQuillon, "H1", "F2", "S4", 0.5, "uuid-a"));
  EXPECT_FALSE(a == KVQDevice(KVQDeviceTypeQuillon, "H1", "F2", "S3", 0.25, "uuid-a"));
  EXPECT_FALSE(a == KVQDevice(KVQDeviceTypeMobile, "H1", "F2", "S3", 0.5, "uuid-a"));
  EXPECT_EQ(KVQDevice(KVQDeviceTypeBand).batteryLevel, -1);
  EXPECT_EQ(*a.copy(), a);
  // Equality ignores the identifier, so the line above would pass even if the copy had lost it.
  EXPECT_EQ(a.copy()->uuid, "uuid-a");
}

TEST(KitDevices, TheArchiveKeepsTheBatteryLevelAsA32BitFloat) {
  // 0.1 has no exact binary form: as a 32-bit float widened again it reads about 0.10000000149. A
  // level such as 0.5 would come back unchanged and prove nothing.
  const KVQDevice device(KVQDeviceTypeQuillon, "H1", std::nullopt, "S3", 0.1, "U");
  const platform::Dictionary archive = device.encodeWithCoder();
  EXPECT_EQ(archive["KVQDeviceTypeKey"], platform::Value("KVQDeviceTypeQuillon"));
  EXPECT_EQ(archive["KVQHardwareRevisionKey"], platform::Value("H1"));
  // An absent revision leaves its key out of the archive, and decoding turns the missing key back
  // into an absent value.
  EXPECT_FALSE(archive.contains("KVQFirmwareRevisionKey"));
  EXPECT_EQ(archive["KVQUUIDKey"], platform::Value("U"));

  const auto decoded = KVQDevice::initWithCoder(archive);
  EXPECT_EQ(decoded->batteryLevel, static_cast<double>(0.1f));
  EXPECT_NE(decoded->batteryLevel, 0.1);
  EXPECT_EQ(decoded->serialNumber, "S3");
  EXPECT_EQ(decoded->firmwareRevision, std::nullopt);
  EXPECT_EQ(decoded->uuid, "U");
}

class KitEvaluations : public KitInterfaceTest {
 protected:
  void SetUp() override {
    KitInterfaceTest::SetUp();
    // Without a configuration the manager fills in the default app name, Cardiotrack, which the
    // expected texts below contain.
    KVQManager::setUpWithUIConfiguration(nullptr, nullptr);
  }
  // Starts from a named phone profile and changes only the model, which is enough for isWatch() to
  // answer true. Nothing here switches back, so phone checks have to come first.
  static void useWatch() {
    platform::ui::DeviceProfile watch = *platform::ui::DeviceProfile::named("phone-small");
    watch.model = "Watch";
    platform::ui::Screen::main().apply(watch);
  }
};

TEST_F(KitEvaluations, EveryDeterminationHasItsTextsAndColour) {
  const std::string heartAttack = KVQLocalizedString::cannotDetectSignsOfHeartAttack();
  const std::string clinician =
      "For additional analysis, send this EKG to our Clinician Review service or share it with "
      "your doctor.";
  const std::string clinicianWatch =
      "For additional analysis, go to the Cardiotrack App on your phone to send this EKG to our "
      "Clinician Review service or share it with your doctor.";
  const std::string skin =
      "The quality of your EKG recordings may be affected by dry skin and hair. Try wetting your "
      "skin and/or removing hair under PulsorBand’s sensor.";
  const auto grey = *platform::graphics::Color::fromHex("#BABFBD");
  const auto green = *platform::graphics::Color::fromHex("#6BC077");
  const auto yellow = *platform::graphics::Color::fromHex("#FDC246");
  const auto orange = *platform::graphics::Color::fromHex("#F68150");
  struct Case {
    const char* determination;
    int type;
    const char* title;
    const char* longTitle;  // nullptr: the title
    platform::graphics::Color color;
    bool disclaimer;
    std::optional<std::string> phoneExtra;
    std::optional<std::string> watchExtra;
  };
  // The last two rows stand for determinations the kit does not know, an empty one included: both
  // get type 0 and the advice to update. "unreadable" is the one row whose extra text appears on
  // the watch alone.
  const Case cases[] = {
      {"no_analysis", 1, "No Analysis", nullptr, grey, false, std::nullopt, std::nullopt},
      {"unclassified", 2, "Unclassified", nullptr, yellow, true, clinician, clinicianWatch},
      {"too_short", 3, "Too short", "Your EKG recording was interrupted", grey, false, std::nullopt,
       std::nullopt},
      {"too_long", 4, "Too long", "Recording is too long to analyze", grey, false, std::nullopt,
       std::nullopt},
      {"normal", 5, "Normal", nullptr, green, true, std::nullopt, std::nullopt},
      {"afib", 6, "Possible Atrial Fibrillation", nullptr, orange, true, clinician, clinicianWatch},
      {"bradycardia", 7, "Bradycardia", nullptr, yellow, true, std::nullopt, std::nullopt},
      {"tachycardia", 8, "Tachycardia", nullptr, yellow, true, std::nullopt, std::nullopt},
      {"unreadable", 9, "Unreadable", "Recording is unreadable due to interference", grey, true,
       std::nullopt, skin},
      {"x", 0, "Unsupported - Update App", nullptr, grey, true, std::nullopt, std::nullopt},
      {"", 0, "Unsupported - Update App", nullptr, grey, true, std::nullopt, std::nullopt},
  };
  for (bool watch : {false, true}) {
    if (watch)
      useWatch();
    // Stops the test if the switch had no effect; otherwise the watch round would compare phone
    // texts with watch expectations.
    ASSERT_EQ(KVQEcgEvaluation::isWatch(), watch);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.determination) + (watch ? " watch" : " phone"));
      const KVQEcgEvaluation evaluation("1.0", c.determination, 70, false);
      EXPECT_EQ(ZQAlgorithmResultTheme::algorithmResultTypeForEcgAlgorithmDetermination(
                    std::string(c.determination)),
                c.type);
      EXPECT_EQ(evaluation.algorithmResultTitle(), c.title);
      EXPECT_EQ(evaluation.algorithmResultDescriptiveTitle(), c.longTitle ? c.longTitle : c.title);
      EXPECT_EQ(evaluation.algorithmResultColor(), c.color);
      EXPECT_EQ(evaluation.disclaimer(), c.disclaimer ? std::optional(heartAttack) : std::nullopt);
      const auto extra = watch ? c.watchExtra : c.phoneExtra;
      EXPECT_EQ(evaluation.additionaInformation(), extra);
      // The full description is put together in a fixed order with a blank line between parts.
      // "afib" on a phone gives analysis, heart-attack disclaimer, clinician text; "no_analysis"
      // gives the analysis alone.
      std::string description = evaluation.analysisDescription();
      EXPECT_FALSE(description.empty());
      if (c.disclaimer)
        description += "\n\n" + heartAttack;
      if (extra)
        description += "\n\n" + *extra;
      EXPECT_EQ(evaluation.algorithmResultDescription(), description);
    }
  }
  EXPECT_EQ(ZQAlgorithmResultTheme::algorithmResultTypeForEcgAlgorithmDetermination(std::nullopt),
            0);
  // The expected disclaimer comes from the kit itself, so its opening is checked separately: an
  // empty text would have matched itself all the way through the table.
  EXPECT_EQ(heartAttack.rfind("Cardiotrack cannot detect", 0), 0u);
}

TEST_F(KitEvaluations, TheDeterminationRuleStartsWithTheDuration) {
  // One millisecond under the limit, all eight combinations of the flags give the same answer, so
  // the duration is decided before any flag counts.
  for (bool afib : {false, true})
    for (bool nsr : {false, true})
      for (bool noise : {false, true})
        EXPECT_EQ(
            KVQEcgEvaluation::ecgAlgorithmDeterminationForAfibDetected(afib, nsr, noise, 29999),
            "too_short");
  // At exactly 30000 the recording is long enough, and with no flag set it ends as "unclassified".
  EXPECT_EQ(KVQEcgEvaluation::ecgAlgorithmDeterminationForAfibDetected(false, false, false, 30000),
            "unclassified");
}

TEST_F(KitEvaluations, CopiesKeepAllValuesAndOnlyInversionChanges) {
  KVQEcgEvaluation evaluation("2.0", "afib", 88, true,
                              {KVQError::errorWithCode(15, "T", "M", "L")});
  const auto copied = evaluation.copy();
  // Changing the source after the copy shows that the flag is the copy's own: it still reads true
  // below.
  evaluation.setIsInverted(false);
  EXPECT_TRUE(copied->isInverted());
  EXPECT_EQ(copied->paiVersion(), "2.0");
  EXPECT_EQ(copied->paiResult(), "afib");
  EXPECT_EQ(copied->averageHeartRate(), 88);
  ASSERT_EQ(copied->errors().size(), 1u);
  EXPECT_EQ(copied->errors()[0].code(), 15);
}

}  // namespace
}  // namespace ritmova::testing::kitinterface
