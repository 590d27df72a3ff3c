// Helpers of the save-path and sync tests: a data fixture on an opened default database in Tokyo
// time, a recording stand-in for the app's other parts, and builders of transferred readings.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/BloodPressureVitalDataModel.h"
#include "data/TransferWriter.h"
#include "data/VitalDataServices.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/Image.h"
#include "sync/VitalDataManager.h"
#include "tests/DataTestSupport.h"

namespace apptest {

// Records what the save and sync paths asked of the app's other parts.
class RecordingServices : public vantaline::VitalDataServices {
 public:
  bool isCloudSyncEnabled() override { return cloudSync; }
  std::optional<std::string> currentUserEmail() override { return email; }
  std::optional<bool> afibDetectionNotification(const std::string&) override { return afib; }
  void recordDataTransfer(bool successful) override {
    std::lock_guard<std::mutex> lock(mutex);
    transfers.push_back(successful);
  }
  std::vector<std::pair<std::string, std::string>> teleHealthGroupIds() override {
    return teleHealth;
  }
  bool isManualSync() override { return manualSync; }
  std::optional<std::string> selectedCountryRegionCode() override { return regionCode; }
  bool isAsiaRegionCountry() override { return asia; }
  bool isEKGCloudEnabled() override { return ekgCloud; }
  void syncVitalData(const std::vector<vantaline::VitalDataCategory>& categories,
                     const std::string& method) override {
    std::lock_guard<std::mutex> lock(mutex);
    syncCalls.emplace_back(categories, method);
  }
  void syncAllVitalData(const std::vector<vantaline::VitalDataCategory>& categories) override {
    std::lock_guard<std::mutex> lock(mutex);
    historicSyncCalls.push_back(categories);
  }
  void uploadPPWData() override {
    std::lock_guard<std::mutex> lock(mutex);
    ++ppwUploads;
  }

  bool cloudSync = false;
  std::optional<std::string> email;
  std::optional<bool> afib;
  std::vector<std::pair<std::string, std::string>> teleHealth;
  bool manualSync = false;
  std::optional<std::string> regionCode;
  bool asia = false;
  bool ekgCloud = false;

  std::mutex mutex;
  std::vector<bool> transfers;
  std::vector<std::pair<std::vector<vantaline::VitalDataCategory>, std::string>> syncCalls;
  std::vector<std::vector<vantaline::VitalDataCategory>> historicSyncCalls;
  int ppwUploads = 0;
};

// Virtual wall time 1700000000 s is 2023-11-15 07:13:20 in Tokyo (+9 h).
constexpr int64_t kNowMs = 1700000000000;

class VitalDataTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    services_ = std::make_shared<RecordingServices>();
    overrides_.vitalData = services_;
    installServices();
  }
  void TearDown() override {
    for (auto& token : observers_)
      platform::NotificationCenter::defaultCenter().removeObserver(token);
    database_.reset();
    platform::TimeZone::setDefault(std::nullopt);
    DataTest::TearDown();
  }

  // Waits for the transfer writes queued so far.
  static void waitForWrites() {
    vantaline::TransferWriter::queue()->sync([] {});
  }

  using Answers = std::shared_ptr<std::vector<platform::Result<bool>>>;
  // Starts saving a transfer as the device connectivity does; its answers collect in the list.
  static Answers startSave(const platform::Dictionary& data,
                           const std::optional<platform::Dictionary>& info,
                           bool readAll = false) {
    auto answers = std::make_shared<std::vector<platform::Result<bool>>>();
    vantaline::VitalDataManager::shared().saveTransferredData(
        data, info, readAll,
        [answers](platform::Result<bool> answer) { answers->push_back(std::move(answer)); });
    return answers;
  }
  // Runs the clock until the save answered (a virtual minute at most); its first answer.
  std::optional<platform::Result<bool>> answerOf(const Answers& answers) {
    clock_->clock().runUntil([answers] { return !answers->empty(); }, 60.0);
    if (answers->empty())
      return std::nullopt;
    return answers->front();
  }
  // Saves and waits for the answer: true when the transfer brought data. A failure, or no
  // answer, fails the test.
  bool saveTransfer(const platform::Dictionary& data,
                    const std::optional<platform::Dictionary>& info,
                    bool readAll = false) {
    auto answer = answerOf(startSave(data, info, readAll));
    if (!answer) {
      ADD_FAILURE() << "the save did not answer";
      return false;
    }
    if (!*answer) {
      ADD_FAILURE() << "the save failed: " << answer->error().description();
      return false;
    }
    return **answer;
  }

  // Collects the notifications of that name: (virtual ms since the test began, user info).
  std::shared_ptr<std::vector<std::pair<int64_t, platform::Value>>> collect(
      const std::string& name) {
    auto seen = std::make_shared<std::vector<std::pair<int64_t, platform::Value>>>();
    observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [seen](const platform::Notification& n) {
          const int64_t ms =
              static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000.0 + 0.5) -
              kNowMs;
          seen->push_back({ms, n.userInfo});
        }));
    return seen;
  }

  template <typename T>
  size_t stored() {
    database_->refresh();
    return database_->objects<T>().count();
  }

  std::shared_ptr<platform::db::Database> database_;
  std::shared_ptr<RecordingServices> services_;
  std::vector<platform::NotificationCenter::Token> observers_;
};

// While alive, every write to a file of this process fails as on a full disk: the file-size
// limit is 0, and the signal that would end the process at such a write is ignored.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

// While alive, the main bundle is the app's resources with one picture more: a one-pixel image
// of that colour at `name` (a path inside the bundle without its ".png"), such as a region's own
// version of a picture. The app's own entries are linked, not copied.
class ExtraPicture {
 public:
  ExtraPicture(const std::string& name, platform::graphics::Pixel color) {
    original_ = platform::Bundle::main().resourcePath();
    root_ = platform::files::makeTemporaryDirectory("extra-picture");
    for (const auto& entry : std::filesystem::directory_iterator(original_))
      std::filesystem::create_symlink(entry.path(), root_ / entry.path().filename());
    platform::graphics::Image image(1, 1);
    image.setPixel(0, 0, color);
    const auto file = root_ / (name + ".png");
    std::filesystem::create_directories(file.parent_path());
    if (auto png = image.pngData())
      platform::files::writeFileAtomically(file, *png);
    platform::Bundle::setResourceRoot(root_);
  }
  ~ExtraPicture() {
    platform::Bundle::setResourceRoot(original_);
    std::filesystem::remove_all(root_);
  }
  ExtraPicture(const ExtraPicture&) = delete;
  ExtraPicture& operator=(const ExtraPicture&) = delete;

 private:
  std::filesystem::path original_;
  std::filesystem::path root_;
};

inline vantaline::BloodPressureVitalDataModel bloodPressureReading(const std::string& startDate) {
  vantaline::BloodPressureVitalDataModel reading;
  reading.startDate = startDate;
  reading.systolicBloodPressure = vantaline::DataMeasurement{int64_t{120}, int64_t{0}, {}, {}};
  reading.diastolicBloodPressure = vantaline::DataMeasurement{int64_t{80}, int64_t{0}, {}, {}};
  return reading;
}

}  // namespace apptest
