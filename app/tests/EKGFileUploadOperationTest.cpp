// The ECG file upload against the web-service stand-in on the virtual clock: both recording files
// and the trace image in one "/ekg-doc" request, the answer's file references stored with the
// local paths kept, one retry after a failed answer, and the operation finishing on every path
// (a second failure, nothing to send, cancelled before it starts).
#include "data/EKGRecord.h"
#include "ecg/EKGFileObject.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "sync/EKGFileUploadOperation.h"
#include "tests/CloudSyncTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using sim::WebServiceStandIn;
using vantaline::EKGFileUploadOperation;
using vantaline::EKGRecord;

constexpr int64_t kEcgMeasurementDate = 1700000000000;

class EKGFileUploadOperationTest : public CloudSyncTest {
 protected:
  void SetUp() override {
    CloudSyncTest::SetUp();
    queue_ = platform::OperationQueue::create("ekg-file-upload-test");
    folder_ = platform::Sandbox::documents() / "ecgfiles";
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without the
    // folder its recording files need.
    ASSERT_TRUE(platform::files::createDirectories(folder_));
  }

  // A stored recording "ecg-1" whose two files hold `original` and `enhanced` (a missing file
  // when the text is empty), already uploaded as a reading.
  void storeRecording(const std::string& original, const std::string& enhanced) {
    EKGRecord record;
    record.setUuid("ecg-1");
    record.setMeasurementDate(kEcgMeasurementDate);
    // Both paths are set whether or not their files get written below, so an empty text gives a
    // record that points to a file that isn't there.
    record.setOriginalPath((folder_ / "ecg-ecg-1.jkw").string());
    record.setEnhancedPath((folder_ / "ecg-enhanced-ecg-1.jkw").string());
    if (!original.empty()) {
      ASSERT_TRUE(platform::files::writeTextAtomically(record.originalPath(), original));
    }
    if (!enhanced.empty()) {
      ASSERT_TRUE(platform::files::writeTextAtomically(record.enhancedPath(), enhanced));
    }
    ASSERT_TRUE(database_->write([&] { database_->add(record); }));
    standIn().storeRecords(
        kEmail, "/v2/sync/ekg-readings",
        {Dictionary{{"uuid", "ecg-1"}, {"measurementDate", kEcgMeasurementDate}}});
  }
  // The upload is given no image path; it finds the image by its name, "ecg-" plus the uuid plus
  // ".png", which for the uuid "ecg-1" is ecg-ecg-1.png. The name must agree with the one
  // makeTraceImage writes.
  void storeTraceImage(const std::string& bytes) {
    auto images = platform::Sandbox::documents() / "ecgfiles-images";
    ASSERT_TRUE(platform::files::createDirectories(images));
    ASSERT_TRUE(platform::files::writeTextAtomically(images / "ecg-ecg-1.png", bytes));
  }

  // Queues one operation and waits until it reports itself finished, up to 300 virtual seconds. An
  // operation that never finishes fails here, whichever test started it. The operation is returned
  // so that its state and retry count can still be read.
  std::shared_ptr<EKGFileUploadOperation> runUpload(std::optional<Dictionary> ekgRecord) {
    auto op = std::make_shared<EKGFileUploadOperation>();
    op->ekgRecord = std::move(ekgRecord);
    queue_->addOperation(op);
    EXPECT_TRUE(vclock().runUntil([&] { return op->isFinished(); }, 300.0));
    return op;
  }
  std::vector<Dictionary> uploads() const {
    std::vector<Dictionary> bodies;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == "/ekg-doc") {
        auto body = platform::Json::parse(entry.body);
        // A body that isn't a JSON dictionary is kept as an empty one, so the number of requests
        // stays right and the checks on the content fail instead.
        bodies.push_back(body && body->asDictionary() ? *body->asDictionary() : Dictionary{});
      }
    return bodies;
  }
  std::optional<EKGRecord> storedRecording() {
    // Refreshes first, so that the lookup sees what the operation has written in the meantime.
    database_->refresh();
    return EKGRecord::find("ecg-1", *database_);
  }

  std::shared_ptr<platform::OperationQueue> queue_;
  std::filesystem::path folder_;
};

TEST_F(EKGFileUploadOperationTest, SendsBothFilesAndTheImageAndStoresTheReferences) {
  storeRecording("original-bytes", "enhanced-bytes");
  storeTraceImage("png-bytes");
  auto op = runUpload(Dictionary{{"uuid", "ecg-1"}, {"measurementDate", kEcgMeasurementDate}});

  auto bodies = uploads();
  // Has to be fatal, because the lines below read the first element.
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["jkwFile"].stringOr(""), platform::Base64::encode("original-bytes"));
  EXPECT_EQ(bodies[0]["enhancedJkwFile"].stringOr(""), platform::Base64::encode("enhanced-bytes"));
  EXPECT_EQ(bodies[0]["ekgImage"].stringOr(""), platform::Base64::encode("png-bytes"));
  EXPECT_EQ(bodies[0]["measurementDate"].integerValue(), kEcgMeasurementDate);
  // The first answer was a success, so no retry may have been counted.
  EXPECT_EQ(op->retryCount, 0);

  auto stored = storedRecording();
  ASSERT_TRUE(stored);
  ASSERT_TRUE(stored->originalFile());
  ASSERT_TRUE(stored->enhancedFile());
  EXPECT_EQ(stored->originalFile()->key(), "ecg-1-jkwFile");
  EXPECT_EQ(stored->enhancedFile()->key(), "ecg-1-enhancedJkwFile");
  EXPECT_EQ(stored->originalPath(), (folder_ / "ecg-ecg-1.jkw").string());  // the paths stay
  EXPECT_EQ(stored->enhancedPath(), (folder_ / "ecg-enhanced-ecg-1.jkw").string());
}

TEST_F(EKGFileUploadOperationTest, AFailedAnswerIsTriedOnceMore) {
  struct Case {
    const char* name;
    int failures;
    size_t requests;
    bool stored;
  };
  const std::vector<Case> cases{
      {"503 then success", 1, 2, true},
      {"two failures", 2, 2, false},
      {"every answer fails", -1, 2, false},
  };
  storeRecording("original-bytes", "enhanced-bytes");  // no trace image: sent without one
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The journal and the faults carry over between rounds. Without clearing them, uploads() would
    // also count the earlier requests, and a leftover fault could answer for the new case.
    standIn().clearJournal();
    standIn().clearFaults();
    // The first case succeeds and leaves both references in the record. They are removed before
    // each round, as the failing cases would otherwise find them and appear to have stored
    // something.
    ASSERT_TRUE(database_->write([&] {
      auto record = EKGRecord::find("ecg-1", *database_);
      record->setOriginalFile(std::nullopt);
      record->setEnhancedFile(std::nullopt);
    }));
    standIn().addFault("/ekg-doc", WebServiceStandIn::Fault::withStatus(503).repeating(c.failures));
    auto op = runUpload(Dictionary{{"uuid", "ecg-1"}});
    // Lets time pass after the operation has finished, so that a third request sent late would
    // still be counted.
    vclock().runFor(5.0);
    auto bodies = uploads();
    EXPECT_EQ(bodies.size(), c.requests);
    for (const auto& body : bodies) {
      // Checked for every request, so the retry must carry the file again just as the first
      // attempt did.
      EXPECT_EQ(body["jkwFile"].stringOr(""), platform::Base64::encode("original-bytes"));
      // Without a trace image the key is left out altogether, not sent with an empty text.
      EXPECT_FALSE(body.contains("ekgImage"));
    }
    // The operation ends as finished even when both attempts failed; only the missing references
    // tell that nothing was uploaded.
    EXPECT_EQ(op->state(), EKGFileUploadOperation::OperationState::finished);
    auto stored = storedRecording();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->originalFile().has_value(), c.stored);
    EXPECT_EQ(stored->enhancedFile().has_value(), c.stored);
  }
}

TEST_F(EKGFileUploadOperationTest, FinishesWithoutSendingWhenThereIsNothingToSend) {
  // The record still names the enhanced file, and the original can be read. The last case
  // therefore shows that one missing file is enough to hold back the whole request.
  storeRecording("original-bytes", "");  // the enhanced file is missing
  struct Case {
    const char* name;
    std::optional<Dictionary> ekgRecord;
  };
  // Each case gets one step further than the one before: no dictionary, no uuid, a uuid of the
  // wrong type, a uuid without a record, and at last a stored record with an unreadable file.
  const std::vector<Case> cases{
      {"no dictionary", std::nullopt},
      {"empty dictionary", Dictionary{}},
      {"uuid not text", Dictionary{{"uuid", 42}}},
      {"no such recording", Dictionary{{"uuid", "ecg-2"}}},
      {"a recording file cannot be read", Dictionary{{"uuid", "ecg-1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto op = runUpload(c.ekgRecord);
    EXPECT_EQ(op->state(), EKGFileUploadOperation::OperationState::finished);
  }
  auto cancelled = std::make_shared<EKGFileUploadOperation>();
  cancelled->ekgRecord = Dictionary{{"uuid", "ecg-1"}};
  // Cancelled before it is queued, yet it still has to reach the finished state; otherwise the
  // wait below runs out and fails.
  cancelled->cancel();
  queue_->addOperation(cancelled);
  ASSERT_TRUE(vclock().runUntil([&] { return cancelled->isFinished(); }, 60.0));
  vclock().runFor(5.0);
  // The journal isn't cleared in this test, so this single check covers all the table's cases as
  // well as the cancelled operation, after extra time for a late request.
  EXPECT_TRUE(uploads().empty());
}

}  // namespace
}  // namespace apptest
