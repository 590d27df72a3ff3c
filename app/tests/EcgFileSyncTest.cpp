// The ECG file jobs of the scheduler against the web-service stand-in on the virtual clock: a
// report waits for the trace images of its period (sent as their Base64 content), the downloads
// of a record's files (a downloaded file lands in the kit's folder and the record points at it),
// and the file uploads queued only for recordings whose files the cloud lacks.
#include <set>

#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGFileObject.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/EKGFileOperations.h"
#include "sync/EKGFileUploadOperation.h"
#include "sync/SynchronizationManager.h"
#include "sync/ViewManager.h"
#include "tests/CloudSyncTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::EKGFileType;
using vantaline::EKGRecord;
using vantaline::SynchronizationManager;

constexpr int64_t kEcgDay = 1700000000000;

class EcgFileSyncTest : public CloudSyncTest {
 protected:
  void SetUp() override {
    CloudSyncTest::SetUp();
    kitFolder_ = platform::Sandbox::documents() / "kit-recordings";
    // The folder is captured by value, so the provider does not refer back to the fixture that
    // installed it.
    vantaline::DataManager::shared().ecgFilesDirectory = [folder = kitFolder_] {
      return folder.string();
    };
  }
  void TearDown() override {
    // DataManager is shared between tests, so a provider left in place would hand this test's
    // folder to the next one.
    vantaline::DataManager::shared().ecgFilesDirectory = nullptr;
    CloudSyncTest::TearDown();
  }

  // A stored recording measured `offset` ms after kEcgDay, with a trace image holding `image`
  // (none when empty) and the cloud descriptions of none, one or both recording files.
  void storeRecording(const std::string& uuid,
                      int64_t offset,
                      const std::string& image,
                      int cloudFiles = 0) {
    // The ASSERT lines in this helper end the helper, not the calling test, which goes on after a
    // failed store.
    EKGRecord record;
    record.setUuid(uuid);
    record.setMeasurementDate(kEcgDay + offset);
    vantaline::EKGFileObject file;
    file.setKey(uuid + "-file");
    // The count is cumulative: 1 describes the original file, 2 the original and the enhanced one,
    // both with the same description.
    if (cloudFiles >= 1)
      record.setOriginalFile(file);
    if (cloudFiles >= 2)
      record.setEnhancedFile(file);
    ASSERT_TRUE(database_->write([&] { database_->add(record); }));
    if (!image.empty()) {
      auto images = platform::Sandbox::documents() / "ecgfiles-images";
      ASSERT_TRUE(platform::files::createDirectories(images));
      // The image name puts "ecg-" before the whole uuid, so recording "ecg-a" has its image in
      // "ecg-ecg-a.png".
      ASSERT_TRUE(platform::files::writeTextAtomically(images / ("ecg-" + uuid + ".png"), image));
    }
  }
  // Keeps the journal's order, so a comparison checks the sequence of requests as well as their
  // number.
  std::vector<std::string> paths() const {
    std::vector<std::string> found;
    for (const auto& entry : standIn_->journal())
      found.push_back(entry.method + " " + entry.path);
    return found;
  }
  std::optional<EKGRecord> stored(const std::string& uuid) {
    // Refreshing first lets the lookup see what the jobs have written since the last read.
    database_->refresh();
    return EKGRecord::find(uuid, *database_);
  }

  std::filesystem::path kitFolder_;
};

TEST_F(EcgFileSyncTest, AReportWaitsForTheImagesOfItsPeriod) {
  storeRecording("ecg-a", 0, "first-trace");
  storeRecording("ecg-b", 60000, "second-trace");
  // Ten days after kEcgDay, well past the one-day end of the report period, so its image must not
  // be sent although it exists on disk.
  storeRecording("ecg-outside", 10 * 86400000LL, "later-trace");
  storeRecording("ecg-no-image", 120000, "");
  // An image the cloud already holds is not sent again.
  storeRecording("ecg-in-cloud", 180000, "cloud-trace");
  {
    auto inCloud = stored("ecg-in-cloud");
    ASSERT_TRUE(inCloud);
    // The change is made on a detached copy outside the write, and the update policy then lets it
    // replace the stored record with the same uuid instead of adding a second one.
    EKGRecord changed(inCloud->detachedCopy());
    vantaline::EKGFileObject image;
    image.setKey("ecg-in-cloud-image");
    changed.setEkgImage(image);
    ASSERT_TRUE(
        database_->write([&] { database_->add(changed, platform::db::UpdatePolicy::all); }));
  }
  // The region offers the ECG.
  auto& regions = vantaline::RegionSettingsManager::shared();
  ASSERT_TRUE(regions.selectedRegionSettings());
  // The settings are changed on a copy and then selected, which leaves the object that was
  // selected before untouched.
  auto settings = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
  // The configuration is optional and may be absent, so an empty one is created before its flag is
  // set.
  if (!settings->devicesConfiguration)
    settings->devicesConfiguration.emplace(Dictionary{});
  settings->devicesConfiguration->isEKGEnabled = true;
  regions.setSelectedRegionSettings(settings);
  // Where the user has no ECG the report goes at once, without images.
  auto& views = vantaline::ViewManager::shared();
  // The region already offers the ECG at this point, so this flag alone decides that the report
  // skips the images.
  views.isEKGAvailable = false;
  Completions withoutECG;
  vantaline::CloudDataManager::generateReport(kEcgDay - 1000, kEcgDay + 86400000, false, "", "",
                                              true, withoutECG.completion());
  ASSERT_TRUE(runUntilAnswered(withoutECG));
  EXPECT_EQ(paths(), std::vector<std::string>{"POST /generate-mobile-report"});
  views.isEKGAvailable = true;
  // Without this the first report's request would still be in the journal and break the exact
  // comparison below.
  standIn().clearJournal();

  Completions done;
  vantaline::CloudDataManager::generateReport(kEcgDay - 1000, kEcgDay + 86400000, false, "", "",
                                              true, done.completion());
  ASSERT_TRUE(runUntilAnswered(done));
  // One more second after the answer gives a surplus request time to reach the journal, where the
  // exact list would expose it.
  vclock().runFor(1.0);
  EXPECT_EQ(paths(), (std::vector<std::string>{"POST /ekg-doc", "POST /ekg-doc",
                                               "POST /generate-mobile-report"}));
  // A set, because it does not matter which of the two images goes first. With two posts expected
  // above, two different contents also show that neither was sent twice.
  std::set<std::string> images;
  for (const auto& entry : standIn_->journal())
    if (entry.path == "/ekg-doc") {
      auto body = platform::Json::parse(entry.body);
      ASSERT_TRUE(body);
      // A missing field becomes an empty string, which then fails the comparison instead of being
      // passed over.
      images.insert((*body)["ekgImage"].stringOr(""));
    }
  // The images go as their content.
  EXPECT_EQ(images, (std::set<std::string>{platform::Base64::encode("first-trace"),
                                           platform::Base64::encode("second-trace")}));
  // Three requests were made, yet the caller is answered once.
  EXPECT_EQ(done.count(), 1u);

  // A period without images: the report goes at once.
  standIn().clearJournal();
  // The period from 0 to 1000 ms lies long before the recordings, so there is nothing to wait for
  // even with the ECG available.
  Completions alone;
  vantaline::CloudDataManager::generateReport(0, 1000, false, "", "", true, alone.completion());
  ASSERT_TRUE(runUntilAnswered(alone));
  EXPECT_EQ(paths(), std::vector<std::string>{"POST /generate-mobile-report"});
  // The view manager is shared, so the flag is not left on for later tests.
  views.isEKGAvailable = false;
}

TEST_F(EcgFileSyncTest, EachFileDescriptionGetsItsDownload) {
  auto& manager = SynchronizationManager::shared();
  auto queue = manager.ekgFileDownloadOperationQueue;
  struct Case {
    const char* name;
    Dictionary record;
    std::vector<EKGFileType> expected;
  };
  const Dictionary described{{"url", "https://files.example/a"}, {"key", "a"}};
  // A file needs a dictionary as its description: the audio given as plain text queues nothing.
  // The expected order is that of the three calls below, not that of the record's keys.
  const std::vector<Case> cases{
      {"enhanced only",
       {{"uuid", "r"}, {"enhancedJkwFile", described}},
       {EKGFileType::enhancedFile}},
      {"audio as text", {{"uuid", "r"}, {"audioFile", "https://files.example/b"}}, {}},
      {"all three",
       {{"uuid", "r"},
        {"enhancedJkwFile", described},
        {"jkwFile", described},
        {"audioFile", described}},
       {EKGFileType::enhancedFile, EKGFileType::originalFile, EKGFileType::audioFile}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // While suspended, the queue keeps its operations, so they can be counted and their types read
    // before a download starts.
    queue->suspend();
    manager.downloadEnhancedFile(c.record);
    manager.downloadOriginalFile(c.record);
    manager.downloadAudioFile(c.record);
    std::vector<EKGFileType> queued;
    for (const auto& op : queue->operations())
      if (auto download = std::dynamic_pointer_cast<vantaline::EKGFileDownloadOperation>(op))
        queued.push_back(download->fileType);
    EXPECT_EQ(queued, c.expected);
    // Cancelling comes before resuming, otherwise the downloads would start for the example
    // addresses. Waiting for an empty queue keeps one case's operations out of the next.
    queue->cancelAllOperations();
    queue->resume();
    ASSERT_TRUE(vclock().runUntil([&] { return queue->operationCount() == 0; }, 60.0));
  }
}

TEST_F(EcgFileSyncTest, ADownloadedFileLandsInTheKitFolderAndTheRecordPointsAtIt) {
  storeRecording("ecg-d", 0, "");
  // Taken from the cloud: synchronised.
  auto synced = stored("ecg-d");
  ASSERT_TRUE(synced);
  // Equal update and sync times mark the record as having nothing to upload. The checks after the
  // download rely on this: a changed time would show that storing the path counted as an edit.
  ASSERT_TRUE(database_->write([&] {
    synced->setUpdatedTimestamp(kEcgDay);
    synced->setSyncTimestamp(kEcgDay);
  }));
  const Dictionary record{
      {"uuid", "ecg-d"},
      {"jkwFile", Dictionary{{"url", standIn().maintenanceURL()}, {"key", "ecg-d.jkw"}}}};
  SynchronizationManager::shared().downloadOriginalFile(record);
  auto queue = SynchronizationManager::shared().ekgFileDownloadOperationQueue;
  // Waits for the path as well as the empty queue, since the queue is also empty before the work
  // shows in the record.
  ASSERT_TRUE(vclock().runUntil(
      [&] { return queue->operationCount() == 0 && stored("ecg-d")->originalPath() != ""; }, 60.0));
  // The file takes its name from the key in the description, inside the folder the provider
  // returns.
  const auto path = kitFolder_ / "ecg-d.jkw";
  EXPECT_EQ(stored("ecg-d")->originalPath(), path.string());
  EXPECT_EQ(stored("ecg-d")->syncTimestamp(), kEcgDay) << "where a file lies is not uploaded";
  EXPECT_EQ(stored("ecg-d")->updatedTimestamp(), kEcgDay);
  auto text = platform::files::readText(path);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, R"({"underMaintenance":false})");  // the body the address answered

  // A name that leaves the folder, or no kit folder, writes nothing.
  vantaline::EKGDataManager::shared().saveDownloadedFile(
      Dictionary{{"uuid", "ecg-d"}, {"audioFile", Dictionary{{"key", "../escape"}}}},
      platform::Data::fromString("x"), EKGFileType::audioFile);
  // From documents/kit-recordings the key "../escape" would resolve to documents/escape, so that
  // is the place to look for a stray file.
  EXPECT_FALSE(platform::files::exists(kitFolder_.parent_path() / "escape"));
  EXPECT_EQ(stored("ecg-d")->voiceNotes(), "");
}

// An address that answers with a refusal (expired, unknown, not allowed) gives no file: nothing is
// written to the kit's folder and the record keeps no path, so the file is asked for again.
TEST_F(EcgFileSyncTest, ARefusedFileAddressStoresNothing) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  const std::vector<Case> cases{
      {"expired", 403, "<Error><Code>AccessDenied</Code></Error>"},
      {"unknown", 404, R"({"success":false,"errorCode":"NOT_FOUND"})"},
      {"not allowed", 401, R"({"success":false,"errorCode":"INVALID_TOKEN"})"},
      {"gone", 410, "gone"},
  };
  auto queue = SynchronizationManager::shared().ekgFileDownloadOperationQueue;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The status is part of the uuid, as in "ecg-refused-403", so each case has its own record and
    // file name and cannot be affected by an earlier one.
    const std::string uuid = std::string("ecg-refused-") + std::to_string(c.status);
    storeRecording(uuid, 0, "");
    standIn().addFault("/faq", sim::WebServiceStandIn::Fault::withStatus(c.status, c.body));
    SynchronizationManager::shared().downloadOriginalFile(Dictionary{
        {"uuid", uuid},
        {"jkwFile", Dictionary{{"url", standIn().baseURL() + "/faq"}, {"key", uuid + ".jkw"}}}});
    // Proves that the refusal was really delivered; an empty queue alone could mean the request
    // was not made yet. The journal is not cleared between cases, so the status has to match as
    // well as the path.
    const auto refused = [&] {
      for (const auto& entry : standIn().journal())
        if (entry.path == "/faq" && entry.status == c.status)
          return true;
      return false;
    };
    ASSERT_TRUE(vclock().runUntil([&] { return queue->operationCount() == 0 && refused(); }, 60.0));
    // Gives a late write five more seconds to appear before the checks that nothing was stored.
    vclock().runFor(5.0);
    auto held = stored(uuid);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->originalPath(), "");
    EXPECT_FALSE(platform::files::exists(kitFolder_ / (uuid + ".jkw")));
  }
}

TEST_F(EcgFileSyncTest, FilesAreUploadedOnlyForRecordingsTheCloudLacksFilesOf) {
  storeRecording("ecg-both", 0, "", 2);
  storeRecording("ecg-one", 1000, "", 1);
  auto& manager = SynchronizationManager::shared();
  auto queue = manager.ekgFileUploadOperationQueue;
  queue->suspend();
  // Of the four entries one leads to an upload: the first has no uuid, "ecg-both" has both files
  // described in the cloud, and "ecg-unknown" is not stored. "ecg-one" lacks its enhanced file.
  manager.uploadECGFiles(platform::Array{
      Value(Dictionary{{"measurementDate", kEcgDay}}), Value(Dictionary{{"uuid", "ecg-both"}}),
      Value(Dictionary{{"uuid", "ecg-one"}}), Value(Dictionary{{"uuid", "ecg-unknown"}})});
  auto ops = queue->operations();
  ASSERT_EQ(ops.size(), 1u);
  auto upload = std::dynamic_pointer_cast<vantaline::EKGFileUploadOperation>(ops[0]);
  // Checked before the optional record is dereferenced on the next line.
  ASSERT_TRUE(upload && upload->ekgRecord);
  EXPECT_EQ((*upload->ekgRecord)["uuid"], Value("ecg-one"));
  // Cancelled while still suspended, so the upload is not sent once the queue runs again.
  queue->cancelAllOperations();
  queue->resume();
  ASSERT_TRUE(vclock().runUntil([&] { return queue->operationCount() == 0; }, 60.0));
}

}  // namespace
}  // namespace apptest
