// SimulatedTandryWrapper: the older app's data framework as tests and benchmarks install it
// (VitalDataHelper::setBackend). It reads the older app's two stores in the sandbox's Documents
// folder, "MBRT_DEVICE.db" (table device: deviceType) and "MBRT_VITAL.db" (table vital_data, one
// row per measured value), on its own serial worker queue and answers there, as the framework
// answers on a thread of its own. writeDatabases() writes both stores for a test.
//
// Knobs: refuse every request; answer with an error; answer a page without a list; report a count
// other than the rows; answer only so many pages (later page requests are accepted and never
// answered, as when the app ends while copying). Every accepted request is recorded.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "migration/TandryWrapper.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Value.h"

namespace sim {

class SimulatedTandryWrapper : public vantaline::VitalDataBackend {
 public:
  static constexpr const char* vitalStore = "MBRT_VITAL.db";
  static constexpr const char* deviceStore = "MBRT_DEVICE.db";
  // The result of a refused request.
  static constexpr int refused = 7;

  enum class RequestKind { device, count, page };
  struct Request {
    RequestKind kind;
    vantaline::Condition condition;
  };
  struct Knobs {
    bool refuse = false;
    // Answers carry an error of this code (none for 0).
    int64_t errorCode = 0;
    // Page answers carry no list at all.
    bool pageWithoutList = false;
    // Added to every count.
    int64_t countDifference = 0;
    // Page requests answered before the framework falls silent (later ones are held until
    // answerMorePages()); negative: all.
    int64_t pagesAnswered = -1;
  };

  SimulatedTandryWrapper() : queue_(platform::DispatchQueue::create("sim.olderapp.framework")) {}

  static std::shared_ptr<SimulatedTandryWrapper> install() {
    auto made = std::make_shared<SimulatedTandryWrapper>();
    vantaline::VitalDataHelper::setBackend(made);
    return made;
  }

  void setKnobs(const Knobs& knobs) {
    std::lock_guard guard(mutex_);
    knobs_ = knobs;
  }
  // Called on the requesting thread whenever a page request is held (the copy has gone as far
  // as the framework lets it).
  void setWhenPageHeld(std::function<void()> handler) {
    std::lock_guard guard(mutex_);
    whenPageHeld_ = std::move(handler);
  }
  std::vector<Request> requests() const {
    std::lock_guard guard(mutex_);
    return requests_;
  }
  // The offsets of the page requests, in order.
  std::vector<int64_t> pageOffsets() const {
    std::vector<int64_t> out;
    for (const auto& request : requests())
      if (request.kind == RequestKind::page)
        out.push_back(request.condition.offset());
    return out;
  }
  // Waits until every answer queued so far has been given.
  void drain() const {
    queue_->sync([] {});
  }

  // Writes both stores into `folder` (the sandbox's Documents by default), replacing any there.
  static void writeDatabases(const std::vector<std::string>& deviceTypes,
                             const std::vector<vantaline::VitalDataForMigration>& values,
                             std::filesystem::path folder = {}) {
    if (folder.empty())
      folder = platform::Sandbox::documents();
    std::filesystem::create_directories(folder);
    const auto devices = folder / deviceStore;
    const auto vitals = folder / vitalStore;
    std::filesystem::remove(devices);
    std::filesystem::remove(vitals);
    {
      Connection db(devices);
      db.exec("CREATE TABLE device (id INTEGER PRIMARY KEY, deviceType TEXT NOT NULL)");
      sqlite3_stmt* insert = db.prepare("INSERT INTO device (deviceType) VALUES (?)");
      for (const auto& type : deviceTypes) {
        sqlite3_bind_text(insert, 1, type.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
      sqlite3_finalize(insert);
    }
    Connection db(vitals);
    db.exec(
        "CREATE TABLE vital_data (id INTEGER PRIMARY KEY, startDate REAL NOT NULL, deviceType "
        "TEXT NOT NULL, serialId TEXT, sequenceNo INTEGER NOT NULL, timeZone TEXT NOT NULL, "
        "indexId INTEGER NOT NULL, measurement INTEGER NOT NULL, exponent INTEGER NOT NULL, unit "
        "INTEGER NOT NULL)");
    db.exec("BEGIN");
    sqlite3_stmt* insert = db.prepare(
        "INSERT INTO vital_data (startDate, deviceType, serialId, sequenceNo, timeZone, indexId, "
        "measurement, exponent, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& value : values) {
      sqlite3_bind_double(insert, 1, value.startDate);
      sqlite3_bind_text(insert, 2, value.deviceType.c_str(), -1, SQLITE_TRANSIENT);
      if (value.serialId)
        sqlite3_bind_text(insert, 3, value.serialId->c_str(), -1, SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(insert, 3);
      sqlite3_bind_int64(insert, 4, value.sequenceNo);
      sqlite3_bind_text(insert, 5, value.timeZone.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 6, value.indexId);
      sqlite3_bind_int64(insert, 7, value.measurement);
      sqlite3_bind_int64(insert, 8, value.exponent);
      sqlite3_bind_int64(insert, 9, value.unit);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    db.exec("COMMIT");
  }

  int getDeviceData(
      const std::string&,
      std::weak_ptr<vantaline::MBRTOnGetVitalDataCompletedDelegate> receiver) override {
    const auto knobs = accept({RequestKind::device, {}});
    if (!knobs)
      return refused;
    queue_->async([knobs = *knobs, receiver] {
      auto target = receiver.lock();
      if (!target)
        return;
      if (knobs.errorCode != 0) {
        target->onGetDeviceDataCompleted(platform::Value(), errorOf(knobs));
        return;
      }
      platform::Array list;
      for (auto& type : readDeviceTypes())
        list.push_back(
            platform::Value::objectOrNull(std::make_shared<vantaline::DeviceData>(type)));
      target->onGetDeviceDataCompleted(platform::Value(std::move(list)), std::nullopt);
    });
    return 0;
  }

  int getVitalDataCount(
      const std::string&,
      const vantaline::Condition& condition,
      std::weak_ptr<vantaline::MBRTOnGetVitalDataCompletedDelegate> receiver) override {
    const auto knobs = accept({RequestKind::count, condition});
    if (!knobs)
      return refused;
    queue_->async([knobs = *knobs, condition, receiver] {
      auto target = receiver.lock();
      if (!target)
        return;
      if (knobs.errorCode != 0) {
        target->onGetVitalDataCountForMigrationCompleted(0, errorOf(knobs));
        return;
      }
      const int64_t count =
          static_cast<int64_t>(readValues(condition, true).size()) + knobs.countDifference;
      target->onGetVitalDataCountForMigrationCompleted(count, std::nullopt);
    });
    return 0;
  }

  int getVitalData(
      const std::string&,
      const vantaline::Condition& condition,
      std::weak_ptr<vantaline::MBRTOnGetVitalDataCompletedDelegate> receiver) override {
    const auto knobs = accept({RequestKind::page, condition});
    if (!knobs)
      return refused;
    bool holding = false;
    std::function<void()> whenHeld;
    {
      std::lock_guard guard(mutex_);
      holding = knobs->pagesAnswered >= 0 && pagesGiven_ >= knobs->pagesAnswered;
      if (holding) {
        held_.push_back({condition, std::move(receiver)});
        whenHeld = whenPageHeld_;
      } else {
        ++pagesGiven_;
      }
    }
    if (holding) {
      if (whenHeld)
        whenHeld();
      return 0;
    }
    answerPage(*knobs, condition, std::move(receiver));
    return 0;
  }

  // Lets `more` further page requests be answered, the held ones first.
  void answerMorePages(int64_t more) {
    std::vector<std::pair<vantaline::Condition,
                          std::weak_ptr<vantaline::MBRTOnGetVitalDataCompletedDelegate>>>
        release;
    Knobs knobs;
    {
      std::lock_guard guard(mutex_);
      knobs_.pagesAnswered += more;
      knobs = knobs_;
      while (!held_.empty() && pagesGiven_ < knobs_.pagesAnswered) {
        release.push_back(std::move(held_.front()));
        held_.erase(held_.begin());
        ++pagesGiven_;
      }
    }
    for (auto& [condition, receiver] : release)
      answerPage(knobs, condition, std::move(receiver));
  }

 private:
  void answerPage(const Knobs& knobs,
                  const vantaline::Condition& condition,
                  std::weak_ptr<vantaline::MBRTOnGetVitalDataCompletedDelegate> receiver) {
    queue_->async([knobs, condition, receiver] {
      auto target = receiver.lock();
      if (!target)
        return;
      if (knobs.errorCode != 0) {
        target->onGetVitalDataForMigrationCompleted(std::nullopt, errorOf(knobs));
        return;
      }
      if (knobs.pageWithoutList) {
        target->onGetVitalDataForMigrationCompleted(std::nullopt, std::nullopt);
        return;
      }
      target->onGetVitalDataForMigrationCompleted(readValues(condition, false), std::nullopt);
    });
  }

  class Connection {
   public:
    explicit Connection(const std::filesystem::path& path) {
      if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
      }
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    explicit operator bool() const { return db_ != nullptr; }
    void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* prepare(const std::string& sql) {
      sqlite3_stmt* statement = nullptr;
      if (db_)
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
      return statement;
    }

   private:
    sqlite3* db_ = nullptr;
  };

  static platform::Error errorOf(const Knobs& knobs) {
    return platform::Error("MBRTErrorDomain", knobs.errorCode);
  }

  std::optional<Knobs> accept(Request request) {
    std::lock_guard guard(mutex_);
    if (knobs_.refuse)
      return std::nullopt;
    requests_.push_back(std::move(request));
    return knobs_;
  }

  static std::string text(sqlite3_stmt* statement, int column) {
    const unsigned char* value = sqlite3_column_text(statement, column);
    return value ? reinterpret_cast<const char*>(value) : "";
  }

  static std::vector<std::string> readDeviceTypes() {
    std::vector<std::string> out;
    const auto path = platform::Sandbox::documents() / deviceStore;
    if (!std::filesystem::exists(path))
      return out;
    Connection db(path);
    sqlite3_stmt* query = db.prepare("SELECT deviceType FROM device ORDER BY id");
    while (query && sqlite3_step(query) == SQLITE_ROW)
      out.push_back(text(query, 0));
    sqlite3_finalize(query);
    return out;
  }

  // The values of the condition's device types (and, for a count, of its index ids), oldest
  // first; a page skips `offset` values and holds at most `limit`.
  static std::vector<vantaline::VitalDataForMigration> readValues(
      const vantaline::Condition& condition,
      bool counting) {
    std::vector<vantaline::VitalDataForMigration> out;
    const auto path = platform::Sandbox::documents() / vitalStore;
    if (!std::filesystem::exists(path) || condition.deviceTypes().empty())
      return out;
    Connection db(path);
    std::string sql =
        "SELECT startDate, deviceType, serialId, sequenceNo, timeZone, indexId, measurement, "
        "exponent, unit FROM vital_data WHERE deviceType IN (";
    for (size_t i = 0; i < condition.deviceTypes().size(); ++i)
      sql += i ? ", ?" : "?";
    sql += ")";
    if (counting && !condition.indexes().empty()) {
      sql += " AND indexId IN (";
      for (size_t i = 0; i < condition.indexes().size(); ++i)
        sql += i ? ", ?" : "?";
      sql += ")";
    }
    sql += condition.sortOrder() == 1 || counting ? " ORDER BY startDate, id"
                                                  : " ORDER BY startDate DESC, id";
    if (!counting)
      sql += " LIMIT ? OFFSET ?";
    sqlite3_stmt* query = db.prepare(sql);
    if (!query)
      return out;
    int at = 1;
    for (const auto& type : condition.deviceTypes())
      sqlite3_bind_text(query, at++, type.c_str(), -1, SQLITE_TRANSIENT);
    if (counting)
      for (uint32_t index : condition.indexes())
        sqlite3_bind_int64(query, at++, index);
    if (!counting) {
      sqlite3_bind_int64(query, at++, condition.limit());
      sqlite3_bind_int64(query, at++, condition.offset());
    }
    while (sqlite3_step(query) == SQLITE_ROW) {
      vantaline::VitalDataForMigration value;
      value.startDate = sqlite3_column_double(query, 0);
      value.deviceType = text(query, 1);
      if (sqlite3_column_type(query, 2) != SQLITE_NULL)
        value.serialId = text(query, 2);
      value.sequenceNo = sqlite3_column_int64(query, 3);
      value.timeZone = text(query, 4);
      value.indexId = static_cast<uint32_t>(sqlite3_column_int64(query, 5));
      value.measurement = sqlite3_column_int64(query, 6);
      value.exponent = static_cast<int32_t>(sqlite3_column_int64(query, 7));
      value.unit = static_cast<uint32_t>(sqlite3_column_int64(query, 8));
      out.push_back(std::move(value));
    }
    sqlite3_finalize(query);
    return out;
  }

  std::shared_ptr<platform::DispatchQueue> queue_;
  mutable std::mutex mutex_;
  Knobs knobs_;
  std::vector<Request> requests_;
  int64_t pagesGiven_ = 0;
  std::function<void()> whenPageHeld_;
  std::vector<std::pair<vantaline::Condition,
                        std::weak_ptr<vantaline::MBRTOnGetVitalDataCompletedDelegate>>>
      held_;
};

}  // namespace sim
