// The ECG data manager against the web-service stand-in on the virtual clock: the trace image of a
// synthesised recording, the protected copy of a PDF report, the tags as one line, the filter
// options and the report notes of the ECG base screen.
#include <algorithm>

#include "RitmovaKitLite.h"
#include "data/EKGRecord.h"
#include "data/UserProfile.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "screen/EKGBaseViewController.h"
#include "sync/SynchronizationManager.h"
#include "tests/CloudSyncTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::EKGDataManager;
using vantaline::EKGRecord;

// The tests work on the one shared EKGDataManager, so the transfers they set outlive a test body
// and have to be put in place and removed around each test.
class EKGDataManagerTest : public CloudSyncTest {
 protected:
  void SetUp() override {
    CloudSyncTest::SetUp();
    vantaline::SynchronizationManager::installECGTransfers();
  }
  void TearDown() override {
    // Clears the transfers before the base fixture is torn down. A stub set by a test, such as the
    // last one in the table of service answers, would otherwise stay in the shared manager.
    EKGDataManager::shared().setTransfers({});
    CloudSyncTest::TearDown();
  }

  static std::string writeRecordingFile(const std::string& name) {
    return writeSyntheticRecording(platform::Sandbox::documents() / name);
  }
  // Builds a recording with both of its files on disk. The uuid goes into the file names, so
  // "trace" gives ecg-trace.jkw and ecg-enhanced-trace.jkw, and two recordings with different
  // uuids don't share files. The record is only returned, not stored in the database here.
  EKGRecord recording(const std::string& uuid) {
    EKGRecord record;
    record.setUuid(uuid);
    record.setMeasurementDate(1699990000000);
    record.setOriginalPath(writeRecordingFile("ecg-" + uuid + ".jkw"));
    record.setEnhancedPath(writeRecordingFile("ecg-enhanced-" + uuid + ".jkw"));
    vantaline::EKGRecordingConfig config;
    config.setDeviceType(vantaline::KVQDeviceTypeMobile);
    config.setFilterType(2);
    config.setSampleRate(300);
    record.setConfig(config);
    return record;
  }

  // Runs encryptPDF and waits for its one completion.
  std::pair<std::optional<std::string>, std::optional<std::string>> protect(
      const std::string& path) {
    // Counts the completions instead of just noting one, so that a second call shows up in the
    // check below.
    int calls = 0;
    std::optional<std::string> copy, message;
    EKGDataManager::shared().encryptPDF(
        "report.pdf", path, "pass-1234",
        [&](std::optional<std::string> p, std::optional<std::string> m) {
          ++calls;
          copy = p;
          message = m;
        });
    // The wait is in virtual time and ends with the first completion; one that never comes fails
    // here after 60 virtual seconds.
    EXPECT_TRUE(vclock().runUntil([&] { return calls > 0; }, 60.0));
    // Keeps the clock going after the first completion, giving a second one time to arrive before
    // the count is compared with 1.
    vclock().runFor(1.0);
    EXPECT_EQ(calls, 1);
    return {copy, message};
  }
};

TEST_F(EKGDataManagerTest, TheTraceImageIsDrawnBlackAt650By300Points) {
  const EKGRecord record = recording("trace");
  auto path = EKGDataManager::shared().makeTraceImage(record);
  ASSERT_TRUE(path);
  // The image name is built from the record's uuid, so "trace" becomes ecg-trace.png in the
  // ecgfiles-images folder under the documents.
  EXPECT_EQ(*path, (platform::Sandbox::documents() / "ecgfiles-images" / "ecg-trace.png").string());
  auto bytes = platform::files::readFile(*path);
  ASSERT_TRUE(bytes);
  // The size is fixed in points while the PNG holds pixels, so the expected size depends on the
  // screen: at a scale of 2 the image has 1300 by 600 pixels.
  const double scale = platform::ui::Screen::main().scale();
  auto image = platform::graphics::Image::fromPNG(*bytes, scale);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), static_cast<int>(650 * scale));
  EXPECT_EQ(image->pixelHeight(), static_cast<int>(300 * scale));
  // Samples every second pixel in both directions, about a quarter of the image. The alpha test
  // matters because a fully transparent pixel can also have red, green and blue at zero and would
  // otherwise count as black.
  int black = 0;
  for (int x = 0; x < image->pixelWidth(); x += 2)
    for (int y = 0; y < image->pixelHeight(); y += 2)
      if (auto p = image->pixel(x, y);
          p && p->alpha > 200 && p->red < 40 && p->green < 40 && p->blue < 40)
        ++black;
  // The limit is low on purpose of the check: at a scale of 1 there are 325 by 150 samples, and
  // more than 50 dark ones are enough to tell a drawn trace from a blank image without fixing its
  // exact shape.
  EXPECT_GT(black, 50) << "the trace is drawn in black";
  // Setting this variable to a folder keeps a copy of the image for viewing. The result of the
  // write is discarded, so a failed copy doesn't fail the test.
  if (const char* keep = std::getenv("VANTALINE_KEEP_IMAGES"))
    (void)platform::files::writeFileAtomically(std::filesystem::path(keep) / "ecg-trace.png",
                                               *bytes);
  auto encoded = EKGDataManager::shared().traceImageBase64(record);
  ASSERT_TRUE(encoded);
  // The Base64 text has to be one unbroken line; an encoder that wraps its output would fail here.
  EXPECT_EQ(encoded->find('\n'), std::string::npos);
}

TEST_F(EKGDataManagerTest, AProtectedCopyComesBackOrTheCompletionSaysWhyNot) {
  const auto pdf = platform::Sandbox::documents() / "report-source.pdf";
  ASSERT_TRUE(platform::files::writeTextAtomically(pdf, "%PDF-1.4 report"));

  // The stand-in protects it: the copy lies in the temporary folder under the file name.
  auto [copy, message] = protect(pdf.string());
  ASSERT_TRUE(copy) << message.value_or("");
  EXPECT_EQ(*copy, (platform::Sandbox::tmp() / "report.pdf").string());
  EXPECT_EQ(platform::files::readText(*copy).value_or(""), "%PDF-1.4 report");

  // An unreadable report completes with the report error (the screen's overlay is taken down).
  auto unreadable = protect((platform::Sandbox::documents() / "missing.pdf").string());
  EXPECT_FALSE(unreadable.first);
  EXPECT_EQ(unreadable.second, vantaline::localized("ekg_error_generating_pdf_report"));

  // The service's own answers and a download that is no PDF.
  struct Case {
    const char* name;
    Dictionary answer;
    // The message the completion must carry. A refusal passes on the service's own text, a success
    // without an address gives neither copy nor message, and a failed download gives the app's
    // localized report error.
    std::optional<std::string> message;
  };
  const std::vector<Case> cases{
      {"refused with a message", {{"success", false}, {"message", "x"}}, std::string("x")},
      {"no address", {{"success", true}}, std::nullopt},
      {"an address that answers 404",
       {{"success", true}, {"encryptedFileUrl", standIn().baseURL() + "/files/none.pdf"}},
       vantaline::localized("ekg_error_generating_pdf_report")},
  };
  auto transfers = EKGDataManager::shared().transfers();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stubbed = transfers;
    // The stub calls its completion at once, within the request itself, so encryptPDF must also
    // cope with an answer that arrives before the call has returned.
    stubbed.encryptReport = [answer = c.answer](const Dictionary&, auto done) { done(answer); };
    EKGDataManager::shared().setTransfers(stubbed);
    auto [none, why] = protect(pdf.string());
    EXPECT_FALSE(none);
    EXPECT_EQ(why, c.message);
  }
}

TEST_F(EKGDataManagerTest, TagsFiltersAndDeterminations) {
  EKGRecord record;
  // A record without categories gives no text at all rather than an empty string.
  EXPECT_FALSE(EKGDataManager::shared().categoryTagsText(record));
  vantaline::EKGCategories categories;
  auto tag = [](const std::string& name) {
    vantaline::EKGCategoryData data;
    data.setDisplayName(name);
    return data;
  };
  // The lists are set in a different order from the expected line, so the text can't simply follow
  // the calls, which would put "walking" first. Plain byte order is ruled out too, since the
  // capital in "Coffee" would then come before "anxiety".
  categories.setList(vantaline::EKGCategories::kActivities, {tag("walking")});
  categories.setList(vantaline::EKGCategories::kDiet, {tag("Coffee")});
  categories.setList(vantaline::EKGCategories::kSymptoms, {tag("anxiety")});
  record.setCategories(categories);
  EXPECT_EQ(EKGDataManager::shared().categoryTagsText(record),
            std::optional<std::string>("anxiety, Coffee, walking"));

  platform::Bundle::setResourceRoot({});  // the shipped lists
  const auto options = EKGDataManager::shared().filterOptions();
  // Stops the test on an empty list, because front() on an empty vector is undefined.
  ASSERT_FALSE(options.empty());
  EXPECT_EQ(options.front().optionType, "None");
  EXPECT_EQ(options.front().optionid, 0);

  // Two results count as too short or unreadable; "afib" stands for a result that could be read
  // and must not be caught by the same check.
  for (const auto& [result, expected] : std::vector<std::pair<std::string, bool>>{
           {"too_short", true}, {"unreadable", true}, {"afib", false}}) {
    vantaline::EKGEvaluation e;
    e.setPaiResult(result);
    EXPECT_EQ(EKGDataManager::isTooShortOrUnreadable(e), expected) << result;
  }
  // A missing evaluation is not treated as an unreadable one.
  EXPECT_FALSE(EKGDataManager::isTooShortOrUnreadable(std::nullopt));
}

// The report's notes carry the paired reading, followed by the recording's own note.
TEST_F(EKGDataManagerTest, TheReportNotesCarryThePairedReading) {
  const vantaline::EKGPairedReading reading{120, 80};
  // The expected text is put together from the same localized strings, so the check holds in any
  // language and fixes only the layout: brackets around the pair, a comma between the values, and
  // "- 120" and "- 80" as the inserted arguments.
  const std::string pair = vantaline::EKGBaseViewController::pairText(reading);
  EXPECT_EQ(pair, "(" +
                      vantaline::Utilities::formatted(
                          vantaline::localized("daily_report_value_systolic"), {"- 120"}) +
                      ", " +
                      vantaline::Utilities::formatted(
                          vantaline::localized("daily_report_value_diastolic"), {"- 80"}) +
                      ")");
  auto screen = std::make_shared<vantaline::EKGBaseViewController>();
  // With an empty note the pair stands alone, with no trailing comma; otherwise the note follows
  // after ", ". Both rounds use the same screen, so the second also shows that a new report
  // doesn't keep the first one's notes.
  for (const auto& [note, expected] : std::vector<std::pair<std::string, std::string>>{
           {"", pair}, {"after a walk", pair + ", after a walk"}}) {
    EKGRecord record = recording("notes");
    record.setNotes(note);
    screen->generatePDFReport(record, reading, false);
    auto controller = screen->pdfController();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->pdfConfig()->metadata());
    EXPECT_EQ(controller->pdfConfig()->metadata()->notes, std::optional<std::string>(expected));
  }
}

// The report names the user's date of birth and age as the profile holds them, wherever the
// phone is: also for a day whose midnight the clocks skipped there (Brazil moved its clocks
// forward at midnight on 21 October 1990). The harness's day is 14 November 2023.
TEST_F(EKGDataManagerTest, TheReportNamesTheBirthdayAndAgeWhereverThePhoneIs) {
  // The reset sits in a destructor because a failed ASSERT returns from the test at once; the
  // default zone would otherwise stay changed for the tests that run after it.
  struct ZoneReset {
    ~ZoneReset() { platform::TimeZone::setDefault(std::nullopt); }
  } reset;
  auto screen = std::make_shared<vantaline::EKGBaseViewController>();
  // New York lies west of UTC and Tokyo east of it, so a birthday shifted by a conversion between
  // local time and UTC would show as the wrong day in at least one of them. São Paulo is the zone
  // with the skipped midnight.
  for (const char* zone : {"America/New_York", "America/Sao_Paulo", "Asia/Tokyo"}) {
    SCOPED_TRACE(zone);
    platform::TimeZone::setDefault(platform::TimeZone::create(zone));
    auto stored = vantaline::UserProfile::fetch(vantaline::UserProfileManager::currentUserEmail());
    ASSERT_TRUE(stored);
    // The changes are made on a detached copy, outside any write transaction, and reach the report
    // only after storeRecord has saved them.
    vantaline::UserProfile profile(stored->detachedCopy());
    profile.setName("Lia");
    profile.setDateOfBirth("19901021");
    storeRecord(profile);
    screen->generatePDFReport(recording("birthday"), vantaline::EKGPairedReading{120, 80}, false);
    auto controller = screen->pdfController();
    ASSERT_TRUE(controller);
    auto metadata = controller->pdfConfig()->metadata();
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->patientFirstName, std::optional<std::string>("Lia"));
    // The stored "19901021" is year, month, day; the report shows month, day, year.
    EXPECT_EQ(metadata->patientDateOfBirth, std::optional<std::string>("10/21/1990"));
    // The birthday on 21 October has already passed on the harness's 14 November, so the age is
    // the full 2023 - 1990 = 33.
    EXPECT_EQ(metadata->patientAge, std::optional<std::string>("33yrs"));
  }
}

}  // namespace
}  // namespace apptest
