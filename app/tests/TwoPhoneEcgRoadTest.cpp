// ECG recordings and their files between two phones signed into one account at the web-service
// stand-in, the app started on each as `vantaline` starts it (one phone after the other: the
// second starts on an empty sandbox). The first phone records through the app's recording
// service (the kit's two files in its folder, the trace image drawn), uploads, then the user acts
// on each recording as the app's screens do: a note, tags, the star, the other filter, a
// deletion. The stand-in then holds every recording field by field with the files it was sent;
// the second phone signs in and holds the same recordings and the same file bytes, and the
// deleted one stays away after it signs out and in again. A note waiting on the second phone
// survives a download that brings the other phone's note and deletion, which are stored as well.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "RitmovaKitLite.h"
#include "account/ProfileViewController.h"
#include "analytics/SessionState.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGFileObject.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/HistoryEKGViewModel.h"
#include "ecg/reading/EKGReadingGraphViewModel.h"
#include "platform/db/Database.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "shell/AppEKGRecordingServices.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "ui/CustomAlertView.h"

namespace apptest::twophoneecg {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::EKGRecord;

constexpr const char* kTwoPhoneEcgPath = "/v2/sync/ekg-readings";
// The fixture's now (BPDashboardAppTest::kNow), in milliseconds.
constexpr int64_t kTwoPhoneEcgNowMs = 1'700'470'800'000;

std::string twoPhoneEcgUuid(int index) {
  return "two-phone-ecg-" + std::to_string(index);
}

// Recordings this morning, an hour apart.
int64_t twoPhoneEcgMeasured(int index) {
  return kTwoPhoneEcgNowMs - 6 * 3'600'000 + index * 3'600'000;
}

std::optional<EKGRecord> storedTwoPhoneEcg(int index) {
  auto database = refreshedDatabase();
  if (!database)
    return std::nullopt;
  auto found = EKGRecord::find(twoPhoneEcgUuid(index), *database);
  return found ? std::optional<EKGRecord>(EKGRecord(found->detachedCopy())) : std::nullopt;
}

bool twoPhoneEcgDeleted(const std::optional<EKGRecord>& record) {
  return record && record->isDeleted();
}

// What both phones and the cloud share of a recording: its upload form without what only one
// phone knows (where its files lie, its voice note's path, the phone that sent it, the health
// store flag). A place the recording does not name is none on the phone that recorded it and
// empty text in the cloud's form.
Dictionary twoPhoneEcgShared(const EKGRecord& record) {
  Dictionary shared = record.uploadDictionary();
  for (const char* local :
       {"originalPath", "enhancedPath", "voiceNotes", "phoneIdentifier", "isHealthAppSynced"})
    shared.erase(local);
  for (const char* place : {"latitude", "longitude", "zipCode"})
    if (shared.get(place) == Value(""))
      shared.erase(place);
  return shared;
}

std::string twoPhoneEcgBytes(const std::string& path) {
  auto bytes = platform::files::readFile(path);
  return bytes ? bytes->toString() : std::string("<unreadable " + path + ">");
}

// The bytes of a recording's two files.
struct TwoPhoneEcgFiles {
  std::string original;
  std::string enhanced;
};

// The user's actions on a stored recording, each as the app's screen writes it.
struct TwoPhoneEcgAction {
  const char* name;
  std::function<bool(const std::string& uuid)> act;
};

std::vector<TwoPhoneEcgAction> twoPhoneEcgActions() {
  return {
      // The history's note editor: the note on the stored recording, then an upload.
      {"note",
       [](const std::string& uuid) {
         auto database = refreshedDatabase();
         if (!database)
           return false;
         bool noted = false;
         auto written = database->writeSilently([&] {
           if (auto stored = EKGRecord::find(uuid, *database)) {
             stored->updateNotes("after the stairs", *database);
             noted = true;
           }
         });
         if (!written || !noted)
           return false;
         vantaline::SynchronizationManager::shared().syncVitalData(
             {vantaline::VitalDataCategory::ekg}, vantaline::HTTPMethod::post);
         return true;
       }},
      // The symptoms and other options screen's tags.
      {"tags",
       [](const std::string& uuid) {
         vantaline::EKGCategoryData dizzy;
         dizzy.setDisplayName("Dizziness");
         vantaline::EKGCategoryData climbing;
         climbing.setDisplayName("Climbing stairs");
         climbing.setIsManual(true);
         vantaline::EKGCategories tags;
         tags.setList(vantaline::EKGCategories::kSymptoms, {dizzy});
         tags.setList(vantaline::EKGCategories::kActivities, {climbing});
         vantaline::EKGDataManager::shared().setCategories(tags, uuid);
         auto database = refreshedDatabase();
         auto stored = database ? EKGRecord::find(uuid, *database) : std::nullopt;
         return stored && stored->categories() && stored->categories()->symptoms().size() == 1;
       }},
      // The history row's star.
      {"star",
       [](const std::string& uuid) {
         auto database = refreshedDatabase();
         auto stored = database ? database->object<EKGRecord>(Value(uuid)) : std::nullopt;
         return stored && database->write([&] { stored->toggleStarred(); }).has_value();
       }},
      // The full graph's filter switch: the recording as recorded.
      {"filter",
       [](const std::string& uuid) {
         vantaline::EKGReadingGraphViewModel graph;
         auto database = refreshedDatabase();
         graph.ekgRecord = database ? EKGRecord::find(uuid, *database) : std::nullopt;
         if (!graph.ekgRecord)
           return false;
         graph.setOriginalFilter(true);
         auto stored = EKGRecord::find(uuid, *refreshedDatabase());
         return stored && stored->config() && stored->config()->filterType() == 2;
       }},
      // The full graph's inversion switch.
      {"inverted",
       [](const std::string& uuid) {
         vantaline::EKGReadingGraphViewModel graph;
         auto database = refreshedDatabase();
         graph.ekgRecord = database ? EKGRecord::find(uuid, *database) : std::nullopt;
         if (!graph.ekgRecord)
           return false;
         graph.setInverted(true);
         auto stored = EKGRecord::find(uuid, *refreshedDatabase());
         return stored && stored->evaluationResult() && stored->evaluationResult()->isInverted();
       }},
      // The history's deletion, confirmed.
      {"delete",
       [](const std::string& uuid) {
         auto database = refreshedDatabase();
         auto stored = database ? EKGRecord::find(uuid, *database) : std::nullopt;
         vantaline::HistoryEKGViewModel history;
         return stored && history.deleteEKGReading(*stored);
       }},
  };
}

class TwoPhoneEcgRoadTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    ritmova::KVQManager::sharedInstance().setEcgFilesDirectory(std::nullopt);
    BPDashboardAppTest::TearDown();
  }

  // The folder the splash gave the kit for its recordings.
  static std::filesystem::path kitFolder() {
    auto folder = ritmova::KVQManager::sharedInstance().ecgFilesDirectory();
    EXPECT_TRUE(folder && !folder->empty()) << "the kit has its folder";
    return folder ? std::filesystem::path(*folder) : std::filesystem::path();
  }

  // A finished recording as the monitor screen stores it: the kit's two files (a synthesised
  // rhythm, a rate of its own each) in its folder, the record made by the app's recording
  // service, its trace image drawn.
  static void record(int index) {
    const auto kit = kitFolder();
    ASSERT_TRUE(platform::files::createDirectories(kit));
    const std::string uuid = twoPhoneEcgUuid(index);
    const std::string original =
        writeSyntheticRecording(kit / ("ecg-" + uuid + ".jkw"), 60 + index, false, index + 1);
    const std::string enhanced = writeSyntheticRecording(kit / ("ecg-enhanced-" + uuid + ".jkw"),
                                                         60 + index, false, index + 11);
    const Dictionary finished{{"uuid", uuid},
                              {"originalPath", original},
                              {"enhancedPath", enhanced},
                              {"measurementDate", twoPhoneEcgMeasured(index)},
                              {"timeZone", "3600"},
                              {"timeZoneOffset", "3600"},
                              {"duration", int64_t{30}},
                              {"device", Dictionary{{"deviceType", "KVQDeviceTypeMobile"}}},
                              {"config", Dictionary{{"deviceType", "KVQDeviceTypeMobile"},
                                                    {"leadsConfig", int64_t{1}},
                                                    {"filterType", int64_t{1}},
                                                    {"maxDuration", int64_t{30}},
                                                    {"frequency", int64_t{50}}}},
                              {"evaluationResult", Dictionary{{"paiResult", "normal"},
                                                              {"averageHeartRate", 60.0 + index}}}};
    auto stored = vantaline::EKGRecordingServices::shared()->makeRecord(finished);
    ASSERT_TRUE(stored) << index;
    ASSERT_TRUE(vantaline::EKGDataManager::shared().makeTraceImage(*stored)) << index;
  }

  void sync(vantaline::HTTPMethod method) {
    vantaline::SynchronizationManager::shared().syncVitalData({vantaline::VitalDataCategory::ekg},
                                                              method);
    settleRunLoop(app(), 30);
  }

  // The stand-in's recordings by uuid.
  std::map<std::string, Dictionary> cloud() const {
    std::map<std::string, Dictionary> found;
    for (const auto& record : standIn_->records(kEmail, kTwoPhoneEcgPath))
      found[record.get("uuid").stringOr("")] = record;
    return found;
  }

  // The files that went up for a recording measured then, decoded, by the body's member.
  std::map<std::string, std::string> sentFiles(int64_t measured) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : standIn_->journal()) {
      if (entry.method != "POST" || entry.path != "/ekg-doc" || entry.status != 200)
        continue;
      auto body = platform::Json::parse(entry.body);
      if (!body || (*body)["measurementDate"] != Value(static_cast<double>(measured)))
        continue;
      for (const char* member : {"jkwFile", "enhancedJkwFile", "ekgImage"})
        if (auto bytes = platform::Base64::decode((*body)[member].stringOr("")))
          files[member] = bytes->toString();
    }
    return files;
  }

  // The recording is held as `want` holds it, field by field, and its two files hold the bytes
  // recorded.
  static void expectSameRecording(int index,
                                  const Dictionary& want,
                                  const TwoPhoneEcgFiles& files) {
    auto held = storedTwoPhoneEcg(index);
    ASSERT_TRUE(held) << "the recording is held";
    EXPECT_FALSE(held->isDeleted());
    const Dictionary got = twoPhoneEcgShared(*held);
    for (const auto& key : want.keys())
      EXPECT_EQ(got.get(key), want.get(key)) << key;
    EXPECT_EQ(got.keys().size(), want.keys().size());
    EXPECT_TRUE(twoPhoneEcgBytes(held->originalPath()) == files.original)
        << "the file as recorded, at " << held->originalPath();
    EXPECT_TRUE(twoPhoneEcgBytes(held->enhancedPath()) == files.enhanced)
        << "the enhanced file, at " << held->enhancedPath();
  }

  static TwoPhoneEcgFiles filesOf(const EKGRecord& record) {
    return {twoPhoneEcgBytes(record.originalPath()), twoPhoneEcgBytes(record.enhancedPath())};
  }

  // Signed out, then in again on the sign-in screen.
  void signOutAndIn() {
    signOutOnTheProfile(app());
    standIn_->clearJournal();
    ASSERT_TRUE(signInOnTheSignInScreen(app(), kEmail, kPassword));
    settleRunLoop(app(), 30);
    bool signedIn = false;
    for (const auto& entry : standIn_->journal())
      signedIn = signedIn || (entry.path == "/login" && entry.status == 200);
    ASSERT_TRUE(signedIn) << "signed in again at the cloud";
  }
};

TEST_F(TwoPhoneEcgRoadTest, WhatOnePhoneRecordsAndChangesTheOtherHoldsWithItsFiles) {
  const auto actions = twoPhoneEcgActions();
  // One recording per action, and one the user leaves alone.
  const int count = static_cast<int>(actions.size()) + 1;
  launch("US", true);
  for (int i = 0; i < count; ++i)
    record(i);
  sync(vantaline::HTTPMethod::post);
  for (int i = 0; i < count; ++i) {
    auto stored = storedTwoPhoneEcg(i);
    ASSERT_TRUE(stored && stored->originalFile() && stored->enhancedFile() && stored->ekgImage())
        << "the files of recording " << i << " are in the cloud";
  }

  // Later the user acts on each but the last.
  setWallTime(kNow + 600);
  int deleted = -1;
  for (size_t i = 0; i < actions.size(); ++i) {
    ASSERT_TRUE(actions[i].act(twoPhoneEcgUuid(static_cast<int>(i)))) << actions[i].name;
    if (std::string(actions[i].name) == "delete")
      deleted = static_cast<int>(i);
    settleRunLoop(app(), 5);
  }
  ASSERT_GE(deleted, 0);
  sync(vantaline::HTTPMethod::post);

  // The cloud holds what the first phone holds, with the bytes of the files it was sent.
  std::map<int, Dictionary> first;
  std::map<int, TwoPhoneEcgFiles> files;
  auto held = cloud();
  ASSERT_EQ(held.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i < static_cast<int>(actions.size()) ? actions[i].name : "left alone");
    auto stored = storedTwoPhoneEcg(i);
    ASSERT_TRUE(stored);
    first[i] = twoPhoneEcgShared(*stored);
    files[i] = filesOf(*stored);
    EXPECT_GT(stored->syncTimestamp(), 0) << "marked uploaded";
    const Dictionary& up = held[twoPhoneEcgUuid(i)];
    // Over-reads are written in the cloud, never sent by a phone.
    for (const auto& key : first[i].keys()) {
      if (key != "overReads") {
        EXPECT_EQ(up.get(key), first[i].get(key)) << key;
      }
    }
    const auto sent = sentFiles(stored->measurementDate());
    EXPECT_TRUE(sent.count("jkwFile") && sent.at("jkwFile") == files[i].original);
    EXPECT_TRUE(sent.count("enhancedJkwFile") && sent.at("enhancedJkwFile") == files[i].enhanced);
    const auto image =
        platform::files::readFile(platform::Sandbox::documents() / "ecgfiles-images" /
                                  ("ecg-" + twoPhoneEcgUuid(i) + ".png"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(sent.count("ekgImage") && sent.at("ekgImage") == image->toString());
  }
  EXPECT_EQ(held[twoPhoneEcgUuid(0)].get("notes"), Value("after the stairs"));
  EXPECT_EQ(held[twoPhoneEcgUuid(1)].get("categories")["symptoms"][0]["displayName"],
            Value("Dizziness"));
  EXPECT_EQ(held[twoPhoneEcgUuid(2)].get("starredByUser"), Value(int64_t{1}));
  EXPECT_EQ(held[twoPhoneEcgUuid(3)].get("config")["filterType"], Value(int64_t{2}));
  EXPECT_EQ(held[twoPhoneEcgUuid(4)].get("evaluationResult")["isInverted"], Value(int64_t{1}));
  EXPECT_EQ(held[twoPhoneEcgUuid(deleted)].get("deleteFlag"), Value(int64_t{1}));

  // The second phone signs in: the same recordings, and their files in its kit's folder.
  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 30);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "after the sign-in" : "after signing out and in again");
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      if (i == deleted) {
        const auto gone = storedTwoPhoneEcg(i);
        EXPECT_TRUE(!gone || twoPhoneEcgDeleted(gone)) << "the deleted recording came back";
        continue;
      }
      expectSameRecording(i, first[i], files[i]);
      auto held = storedTwoPhoneEcg(i);
      ASSERT_TRUE(held);
      EXPECT_EQ(held->originalPath().rfind(kitFolder().string(), 0), 0u) << held->originalPath();
    }
    if (pass == 0)
      signOutAndIn();
  }
}

// A note and a deletion wait on the second phone while the other phone notes and deletes too,
// the deleted recording of this phone among them: what waits here is kept (a deletion never comes
// back), the rest of what comes down is stored, and the cloud ends with both phones' changes.
TEST_F(TwoPhoneEcgRoadTest, ChangesWaitingOnOnePhoneSurviveTheOtherPhonesChangesComingDown) {
  const auto actions = twoPhoneEcgActions();
  auto act = [&](const std::string& name, int index) {
    for (const auto& action : actions)
      if (name == action.name)
        return action.act(twoPhoneEcgUuid(index));
    return false;
  };
  launch("US", true);
  for (int i = 0; i < 4; ++i)
    record(i);
  sync(vantaline::HTTPMethod::post);
  ASSERT_EQ(cloud().size(), 4u);

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 30);
  std::map<int, TwoPhoneEcgFiles> files;
  for (int i = 0; i < 4; ++i) {
    auto held = storedTwoPhoneEcg(i);
    ASSERT_TRUE(held) << i;
    EXPECT_GT(held->syncTimestamp(), 0) << "untouched here, nothing waits: " << i;
    files[i] = filesOf(*held);
  }
  // A note and a deletion here while the upload is refused for now.
  standIn_->addFault(kTwoPhoneEcgPath,
                     sim::WebServiceStandIn::Fault::withStatus(503).repeating(-1));
  ASSERT_TRUE(act("note", 0));
  ASSERT_TRUE(act("delete", 3));
  sync(vantaline::HTTPMethod::post);
  standIn_->clearFaults();
  ASSERT_EQ(storedTwoPhoneEcg(0)->syncTimestamp(), 0) << "the note waits";
  ASSERT_EQ(storedTwoPhoneEcg(3)->syncTimestamp(), 0) << "the deletion waits";

  // Meanwhile the other phone noted the second and the fourth recording and deleted the third.
  setWallTime(kNow + 7200);
  const Value changedAt(static_cast<int64_t>((kNow + 7200) * 1000));
  auto there = cloud();
  std::vector<Dictionary> changedThere;
  for (auto [index, member, value] :
       {std::tuple{1, "notes", Value("theirs")}, std::tuple{2, "deleteFlag", Value(int64_t{1})},
        std::tuple{3, "notes", Value("theirs too")}}) {
    Dictionary record = there[twoPhoneEcgUuid(index)];
    record.set(member, value);
    record.set("modifiedDate", changedAt);
    changedThere.push_back(record);
  }
  standIn_->storeRecords(kEmail, kTwoPhoneEcgPath, changedThere);
  sync(vantaline::HTTPMethod::get);

  auto kept = storedTwoPhoneEcg(0);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->notes(), "after the stairs") << "the note not yet sent is kept";
  EXPECT_TRUE(twoPhoneEcgBytes(kept->originalPath()) == files[0].original) << "with its files";
  EXPECT_TRUE(twoPhoneEcgDeleted(storedTwoPhoneEcg(3))) << "the deletion not yet sent is kept";
  auto came = storedTwoPhoneEcg(1);
  ASSERT_TRUE(came);
  EXPECT_EQ(came->notes(), "theirs") << "the other phone's note is stored";
  EXPECT_TRUE(twoPhoneEcgBytes(came->originalPath()) == files[1].original) << "its files stay";
  EXPECT_TRUE(twoPhoneEcgBytes(came->enhancedPath()) == files[1].enhanced);
  EXPECT_TRUE(twoPhoneEcgDeleted(storedTwoPhoneEcg(2))) << "the other phone's deletion is kept";

  // What waited here goes up, and the cloud holds each recording once, as the phones left it,
  // the files of each still described.
  sync(vantaline::HTTPMethod::post);
  auto held = cloud();
  EXPECT_EQ(standIn_->records(kEmail, kTwoPhoneEcgPath).size(), 4u);
  EXPECT_EQ(held[twoPhoneEcgUuid(0)].get("notes"), Value("after the stairs"));
  EXPECT_EQ(held[twoPhoneEcgUuid(1)].get("notes"), Value("theirs"));
  EXPECT_EQ(held[twoPhoneEcgUuid(2)].get("deleteFlag"), Value(int64_t{1}));
  EXPECT_EQ(held[twoPhoneEcgUuid(3)].get("deleteFlag"), Value(int64_t{1}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(held[twoPhoneEcgUuid(i)].get("jkwFile")["key"],
              Value(twoPhoneEcgUuid(i) + "-jkwFile"))
        << i;
  }
}

// A recording whose files never reached the cloud, noted on the second phone (which has no files
// of it to send): the note goes up and the recording no longer waits, so that the other phone's
// later note comes down over it.
TEST_F(TwoPhoneEcgRoadTest, ARecordingWithoutFilesInTheCloudChangedHereTakesTheOtherPhonesChange) {
  const auto actions = twoPhoneEcgActions();
  launch("US", true);
  record(0);
  // The recording goes up; its files are refused.
  standIn_->addFault("/ekg-doc", sim::WebServiceStandIn::Fault::withStatus(503).repeating(-1));
  sync(vantaline::HTTPMethod::post);
  standIn_->clearFaults();
  ASSERT_EQ(cloud().size(), 1u);
  ASSERT_FALSE(cloud()[twoPhoneEcgUuid(0)].contains("jkwFile")) << "no files in the cloud";

  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 30);
  auto held = storedTwoPhoneEcg(0);
  ASSERT_TRUE(held);
  ASSERT_TRUE(held->originalPath().empty() && !held->originalFile()) << "no files here either";
  ASSERT_EQ(actions[0].name, std::string("note"));
  ASSERT_TRUE(actions[0].act(twoPhoneEcgUuid(0)));
  settleRunLoop(app(), 30);
  EXPECT_EQ(cloud()[twoPhoneEcgUuid(0)].get("notes"), Value("after the stairs"));
  auto sent = storedTwoPhoneEcg(0);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->notes(), "after the stairs");
  EXPECT_GT(sent->syncTimestamp(), 0) << "the note went up: nothing waits";

  // Later the other phone notes it too: the note comes down.
  setWallTime(kNow + 7200);
  Dictionary theirs = cloud()[twoPhoneEcgUuid(0)];
  theirs.set("notes", Value("theirs"));
  theirs.set("modifiedDate", Value(static_cast<int64_t>((kNow + 7200) * 1000)));
  standIn_->storeRecords(kEmail, kTwoPhoneEcgPath, {theirs});
  sync(vantaline::HTTPMethod::get);
  auto came = storedTwoPhoneEcg(0);
  ASSERT_TRUE(came);
  EXPECT_EQ(came->notes(), "theirs") << "the other phone's later note is stored";
  EXPECT_FALSE(came->isDeleted());
  EXPECT_EQ(came->measurementDate(), twoPhoneEcgMeasured(0));
}

// The second phone signs in while the address of a recording's file is refused (it expired, and
// the web service answers with its refusal page): the refusal is not kept as the recording, and
// when the history shows the recording its file is asked for again and arrives as recorded.
TEST_F(TwoPhoneEcgRoadTest, AFileAddressRefusedOnTheOtherPhoneIsAskedForAgainNotStored) {
  launch("US", true);
  record(0);
  sync(vantaline::HTTPMethod::post);
  auto recorded = storedTwoPhoneEcg(0);
  ASSERT_TRUE(recorded && recorded->originalFile() && recorded->enhancedFile());
  const TwoPhoneEcgFiles files = filesOf(*recorded);

  startOnANewPhone(kNow + 3600);
  const std::string refusal =
      "<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code>"
      "<Message>Request has expired</Message></Error>";
  standIn_->addFault("/files/" + twoPhoneEcgUuid(0) + "-jkwFile",
                     sim::WebServiceStandIn::Fault::withStatus(403, refusal));
  signInOnTheStartedApp();
  settleRunLoop(app(), 30);
  const std::string refusedPath = "/files/" + twoPhoneEcgUuid(0) + "-jkwFile";
  bool refused = false;
  for (const auto& entry : standIn_->journal())
    refused = refused || (entry.path == refusedPath && entry.status == 403);
  ASSERT_TRUE(refused) << "the phone asked for the file and was refused";
  auto held = storedTwoPhoneEcg(0);
  ASSERT_TRUE(held) << "the recording came down";
  // No file, or (asked for again when the dashboard showed it) the file as recorded.
  EXPECT_TRUE(held->originalPath().empty() ||
              twoPhoneEcgBytes(held->originalPath()) == files.original)
      << "the file at " << held->originalPath() << " holds "
      << twoPhoneEcgBytes(held->originalPath());
  EXPECT_TRUE(twoPhoneEcgBytes(held->enhancedPath()) == files.enhanced) << "the other file came";
  for (const auto& entry : std::filesystem::directory_iterator(kitFolder()))
    EXPECT_EQ(twoPhoneEcgBytes(entry.path().string()).find("AccessDenied"), std::string::npos)
        << "the refusal is kept as " << entry.path();

  // The history shows the recording: the file is asked for again, and now it comes.
  vantaline::EKGDataManager::shared().prepareEKGFiles(*held);
  settleRunLoop(app(), 30);
  held = storedTwoPhoneEcg(0);
  ASSERT_TRUE(held);
  EXPECT_TRUE(twoPhoneEcgBytes(held->originalPath()) == files.original)
      << "the file as recorded, at " << held->originalPath();
}

// The second phone's full reset (the account deleted there, or another user signing in) takes the
// recordings' files out of the kit's folder with the database.
TEST_F(TwoPhoneEcgRoadTest, TheFullResetOfThePhoneLeavesNoneOfTheRecordingFiles) {
  launch("US", true);
  record(0);
  sync(vantaline::HTTPMethod::post);
  startOnANewPhone(kNow + 3600);
  signInOnTheStartedApp();
  settleRunLoop(app(), 30);
  auto held = storedTwoPhoneEcg(0);
  ASSERT_TRUE(held && !held->originalPath().empty()) << "the recording came down with its files";
  const std::string file = held->originalPath();
  ASSERT_TRUE(platform::files::exists(file));

  // As deleting the account does: the full reset, then the signed-out start.
  vantaline::DataManager::shared().clearAllUserData(false);
  vantaline::clearLoginState();
  settleRunLoop(app());
  EXPECT_FALSE(platform::files::exists(file)) << "the recording's file in the kit's folder";
  EXPECT_TRUE(platform::files::exists(kitFolder())) << "the folder stays";
}

}  // namespace
}  // namespace apptest::twophoneecg
