// The device catalogue, the telehealth and other lists, unlink instructions and the lookups over
// them and the user's records: kit lists, app marker, the cloud's device list.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "medication/SmartCapDevice.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/AttributedString.h"
#include "tests/DeviceRegistryTestSupport.h"

namespace {

using apptest::kDuetra337;
using apptest::kOximeter;
using apptest::kSampleMonitor;
using apptest::kScale272;
using apptest::kTeleBP;
using apptest::kWatch80;
using apptest::RegistryTest;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::PairDeviceModel;

// Checks how the registry turns property lists into device models, and what it then answers about
// them and about the stored device records. Tests first set the supported pairs and the region on
// the fixture's services, then ask the registry. Calls such as deviceConfigList() build a list
// once and keep it, while the load calls build a fresh one from the current settings and leave the
// kept one alone. A test that changes a setting must therefore call a load method, or assign its
// result, to see the effect. The lookup tests add records through store() and read results back
// from the database.
class DeviceCatalogueTest : public RegistryTest {
 protected:
  // Keeps order and duplicates, so comparing the result checks the sequence and the number of
  // entries as well as the names. It reads name, which the region does not alter, rather than
  // displayName.
  static std::vector<std::string> modelNames(
      const vantaline::ConnectedDeviceManager::PairDeviceModelList& list) {
    std::vector<std::string> out;
    for (const auto& model : list)
      out.push_back(model->name);
    return out;
  }
};

TEST_F(DeviceCatalogueTest, EntriesComeInPairThenFileOrderAndDuplicatesStay) {
  services_->supported = {{"0", "512"}, {"0", "80"}};
  EXPECT_EQ(modelNames(registry().deviceConfigList()),
            (std::vector<std::string>{"VBP-200", "Monitor B", "Watch 80"}));
  // A pair is a set of texts; two pairs matching the same dictionaries give them twice.
  services_->supported = {{"0", "512"}, {"512", "0"}};
  // Uses the load method because deviceConfigList() has already kept the three-entry list from the
  // first pairs and would return that again.
  EXPECT_EQ(modelNames(registry().loadDeviceConfigList()),
            (std::vector<std::string>{"VBP-200", "Monitor B", "VBP-200", "Monitor B"}));
  services_->supported = {};
  EXPECT_TRUE(registry().loadDeviceConfigList().empty());
  // The complete list is not filtered by the supported pairs: all ten entries remain although no
  // pair is supported at this point.
  EXPECT_EQ(registry().completeDeviceConfigList().size(), 10u);
}

TEST_F(DeviceCatalogueTest, TheListIsKeptUntilAReloadIsAssigned) {
  services_->supported = {{"0", "512"}};
  EXPECT_EQ(registry().deviceConfigList().size(), 2u);
  services_->supported = {{"0", "80"}};
  // The supported pair is now 0/80, yet the answer is still the two entries built for 0/512;
  // changing the services does not invalidate the kept list.
  EXPECT_EQ(registry().deviceConfigList().size(), 2u);
  // Rereading the complete list comes first, then the filtered list is loaded and assigned.
  // Loading alone would return the new entries without replacing what deviceConfigList() hands
  // out.
  registry().setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
  registry().setDeviceConfigList(registry().loadDeviceConfigList());
  EXPECT_EQ(modelNames(registry().deviceConfigList()), (std::vector<std::string>{"Watch 80"}));
}

// The order of calls matters here: both lists are first built while emea is true. The catalogue is
// later rebuilt with emea false, whereas the other devices are only asked for again and so show
// what was kept.
TEST_F(DeviceCatalogueTest, InEMEATheTradeMarkLeavesTheCatalogueButNotTheOtherDevices) {
  services_->supported = {{"0", "512"}};
  services_->emea = true;
  auto list = registry().deviceConfigList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->displayName, "Monitor A");
  EXPECT_EQ(list[0]->userDisplayName, "<Monitor A>");
  EXPECT_EQ(list[1]->displayName, "Monitor B Plus");
  EXPECT_EQ(list[1]->userDisplayName, "<Monitor B Plus>");  // D: the display name in EMEA
  auto others = registry().otherDevicesConfigList();
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0]->displayName, "Smart Cap\u2122");
  EXPECT_EQ(others[0]->userDisplayName, "<Smart Cap\u2122>");

  services_->emea = false;
  list = registry().loadDeviceConfigList();
  EXPECT_EQ(list[0]->displayName, "Monitor A\u2122");
  EXPECT_EQ(list[0]->userDisplayName, "<Monitor A\u2122>");  // primary category 0
  EXPECT_EQ(list[1]->userDisplayName, "<Monitor B>");        // its name
  // The other devices keep the names of their first build.
  EXPECT_EQ(registry().otherDevicesConfigList()[0]->userDisplayName, "<Smart Cap\u2122>");
}

// Rule as the cases show it: category 2 takes the display name and category 1 the name, whatever
// the country or primary flag. Category 0 takes the display name in EMEA, and elsewhere only for a
// primary device. Category 5 takes the display name in EMEA and the name elsewhere, even when
// primary. Without a category, outside EMEA, the primary flag decides, as for category 0.
TEST(DeviceNameRuleTest, CategoryCountryAndPrimaryChooseTheName) {
  const struct {
    std::optional<int64_t> category;
    bool emea;
    std::optional<bool> primary;
    const char* expected;
  } cases[] = {
      {2, false, false, "display"},
      {2, true, std::nullopt, "display"},
      {1, true, true, "name"},
      {1, false, true, "name"},
      {0, true, false, "display"},
      {0, false, true, "display"},
      {0, false, false, "name"},
      {5, true, false, "display"},
      {5, false, true, "name"},
      {std::nullopt, false, true, "display"},
      {std::nullopt, false, std::nullopt, "name"},
  };
  for (const auto& c : cases) {
    Dictionary dictionary{{"name", "name"}, {"displayName", "display"}};
    // Tests whether the case holds a category, not its value, so 0 is still written as a key and
    // only nullopt leaves the key out.
    if (c.category)
      dictionary.set("category", *c.category);
    // Likewise a primary flag of false is stored as false; nullopt is the separate case of a
    // missing key.
    if (c.primary)
      dictionary.set("isPrimary", *c.primary);
    EXPECT_EQ(PairDeviceModel::deviceName(dictionary, c.emea), c.expected)
        << c.category.value_or(-1) << " " << c.emea << " " << c.primary.value_or(false);
  }
  // A missing text gives an empty string: category 2 asks for the display name, and this
  // dictionary has none.
  EXPECT_EQ(PairDeviceModel::deviceName(Dictionary{{"category", 2}}, false), "");
  // A category that is not an integer counts as absent.
  EXPECT_EQ(PairDeviceModel::deviceName(
                Dictionary{{"name", "n"}, {"displayName", "d"}, {"category", "2"}}, false),
            "n");
}

TEST_F(DeviceCatalogueTest, AnEntryFromItsDictionary) {
  services_->supported = {{"0", "512"}, {"0", "80"}};
  auto list = registry().deviceConfigList();
  // A reference into the model held by list, so list must not be reassigned while monitor is in
  // use.
  const PairDeviceModel& monitor = *list[0];
  EXPECT_EQ(monitor.identifier, "VBP-200");
  EXPECT_EQ(monitor.noOfUsers, 2);
  EXPECT_EQ(monitor.priorityOfTransfer, 3);
  EXPECT_TRUE(monitor.isPrimary);
  // The device name is enclosed in the characters U+2066 and U+2069, a left-to-right isolate, each
  // time it is filled in. The comparisons must include these invisible characters. The app name in
  // the introduction text is filled in without them.
  EXPECT_EQ(monitor.pairingMessage, "Pairing \u2066Monitor A\u2122\u2069");
  EXPECT_EQ(monitor.searchingMessage,
            "Find \u2066Monitor A\u2122\u2069, keep \u2066Monitor A\u2122\u2069 close");
  EXPECT_EQ(monitor.introductionMessage, "Use \u2066Monitor A\u2122\u2069 with Tandry and Tandry");
  EXPECT_EQ(monitor.reconnectingMessage, "plain_text");  // a key without a text stays
  EXPECT_EQ(monitor.unPairMessage, "");                  // an absent key
  // Two Bluetooth placeholders give two images.
  const auto& runs = monitor.descriptionMessage.runs();
  // Two images split the sentence into text, image, text, image, text. The count is asserted, not
  // just expected, because the lines below index runs up to 4.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "Turn on ");
  ASSERT_NE(runs[1].attributes.attachment, nullptr);
  EXPECT_EQ(runs[1].attributes.attachment->bounds, platform::graphics::Rect(0, -10, 30, 30));
  EXPECT_EQ(
      runs[1].attributes.attachment->accessibilityLabel,
      platform::Bundle::main().localizedString("def_connection", std::string("Connection text")));
  EXPECT_EQ(runs[2].text, ", then ");
  EXPECT_NE(runs[3].attributes.attachment, nullptr);
  EXPECT_EQ(runs[4].text, " on \u2066Monitor A\u2122\u2069");
  EXPECT_TRUE(monitor.pairingTipMessage.empty());
  // Each map holds one pair, with the first text under key 0 and the second under key 1. A plain
  // entry has just one such map.
  EXPECT_EQ(monitor.filterIds, (std::vector<std::map<int, std::string>>{{{0, "0"}, {1, "512"}}}));

  // The included group 80 with a secondary group: the main pair, the secondary pair, the three
  // watch pairs (the main pair again among them).
  EXPECT_EQ(list[2]->filterIds, (std::vector<std::map<int, std::string>>{{{0, "0"}, {1, "80"}},
                                                                         {{0, "0"}, {1, "81"}},
                                                                         {{0, "0"}, {1, "336"}},
                                                                         {{0, "0"}, {1, "592"}},
                                                                         {{0, "0"}, {1, "80"}}}));
}

// A device's name put into a right-to-left sentence reads as one left-to-right run: its trade mark
// sign stays after its last word, on its own side, instead of going over to the sentence's side,
// and every letter is drawn.
TEST_F(DeviceCatalogueTest, ANameInARightToLeftSentenceKeepsItsTradeMarkAtItsEnd) {
  const std::string mark = "\u2122";
  // The second constructor argument is the name put in for each %@, so this sentence contains the
  // name twice.
  PairDeviceModel cap(Dictionary{{"repairMessage",
                                  "\u0644\u0625\u0642\u0631\u0627\u0646 %@ \u0645\u0631\u0629 "
                                  "\u0623\u062e\u0631\u0649\u060c "
                                  "\u0623\u0632\u0644 %@ \u0623\u0648\u0644\u064b\u0627"}},
                      "Vantaline Smart Cap" + mark);
  const std::string& text = cap.repairMessage;
  const platform::graphics::AttributedString drawn(text);
  EXPECT_EQ(drawn.missingGlyphCount(), 0);
  const platform::graphics::Size box{600, 40};
  int names = 0;
  // Visits each inserted name. Searching on from at + 1 finds the next one, and the searches for
  // "Cap" and the mark start at the current name so that they do not pick up the other one's
  // letters.
  for (size_t at = text.find("Vantaline"); at != std::string::npos;
       at = text.find("Vantaline", at + 1)) {
    SCOPED_TRACE(names);
    const auto first = drawn.characterRect(at, box);
    const auto last = drawn.characterRect(text.find("Cap", at), box);
    const auto sign = drawn.characterRect(text.find(mark, at), box);
    ASSERT_TRUE(first && last && sign);
    // Comparing horizontal positions only makes sense while a name stays on one line, so a
    // narrower box or a longer sentence could upset these checks.
    EXPECT_LT(first->minX(), last->minX()) << "the name reads from the left";
    EXPECT_GT(sign->minX(), last->minX()) << "the trade mark stands after the name";
    ++names;
  }
  // Guards against the loop passing without checking anything: if the name were missing from the
  // text, the body would never run.
  EXPECT_EQ(names, 2);
}

// The two differences are the transfer button, which gets a default text when built from a
// dictionary, and the user's display name, which comes from the second argument. That argument
// does not fill displayName, which stays equal to that of the default entry.
TEST_F(DeviceCatalogueTest, AnEmptyDictionaryGivesTheEmptyEntryWithTwoDifferences) {
  PairDeviceModel empty;
  PairDeviceModel built(Dictionary(), "D");
  EXPECT_EQ(empty.dataTransferButton, "");
  EXPECT_EQ(built.dataTransferButton, "transfer");
  EXPECT_EQ(built.userDisplayName, "<D>");
  built.dataTransferButton = "";
  built.userDisplayName = "";
  EXPECT_EQ(Value(Dictionary{{"n", built.name}, {"d", built.displayName}}),
            Value(Dictionary{{"n", empty.name}, {"d", empty.displayName}}));
  EXPECT_EQ(built.noOfUsers, 1);
  EXPECT_EQ(built.category, 0);
  EXPECT_EQ(built.priorityOfTransfer, 1);
  EXPECT_EQ(built.deviceSeries, "other");
  EXPECT_FALSE(built.enabled || built.isPrimary || built.isLegacy);
  EXPECT_TRUE(built.filterIds.empty());
  EXPECT_TRUE(built.descriptionMessage.empty() && built.transferTipMessage.empty());
  EXPECT_EQ(built.searchingMessage, "");
  // Values of another kind count as absent.
  PairDeviceModel odd(Dictionary{{"noOfUsers", "3"}, {"enabled", 1}, {"name", 5}}, "D");
  // The text "3" is not converted to a number, so the default of 1 applies; in the same way the
  // integer 1 does not count as true for enabled.
  EXPECT_EQ(odd.noOfUsers, 1);
  EXPECT_FALSE(odd.enabled);
  EXPECT_EQ(odd.name, "");
  EXPECT_FALSE(PairDeviceModel().displayImage().has_value());
}

// Four supported pairs give four entries. The result follows the category (0, 0, 1, 2), not the
// order of the pairs. 0/768 and 768/0 are the same pair of texts, which is why Tele BP comes
// twice.
TEST_F(DeviceCatalogueTest, TelehealthEntriesOnePerPairSortedByCategory) {
  services_->supported = {{"1", "784"}, {"0", "768"}, {"6", "3"}, {"768", "0"}};
  auto list = registry().teleHealthDeviceConfigList();
  std::vector<std::pair<std::string, int64_t>> entries;
  for (const auto& model : list)
    entries.push_back({model->name, model->category});
  // The earlier of two dictionaries of one pair; a pair twice gives its entry twice.
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, int64_t>>{
                         {"Tele BP", 0}, {"Tele BP", 0}, {"Tele Oxi", 1}, {"Tele Scale", 2}}));
  EXPECT_EQ(list[0]->userDisplayName, "<Tele BP\u2122>");
  EXPECT_EQ(list[0]->priorityOfTransfer, 11);
  // A telehealth entry without a priority gets 100, while a catalogue entry built from an empty
  // dictionary gets 1, so the two defaults must not be merged.
  EXPECT_EQ(list[2]->priorityOfTransfer, 100);  // absent

  services_->emea = true;
  EXPECT_EQ(registry().loadTeleHealthDeviceConfigList()[0]->userDisplayName, "<Tele BP>");
  services_->supported = {};
  EXPECT_TRUE(registry().loadTeleHealthDeviceConfigList().empty());
}

// Missing resources are reported in two ways: the unlink instructions give nullopt, the device
// lists come back empty. The instructions were read successfully before the root moved and are
// gone afterwards, so they are not kept between calls.
TEST_F(DeviceCatalogueTest, UnlinkInstructionsAndMissingFiles) {
  auto pages = registry().unlinkDeviceInstructions();
  ASSERT_TRUE(pages.has_value());
  ASSERT_EQ(pages->size(), 3u);
  EXPECT_EQ((*pages)[1]["title"], Value("unlink_2"));
  EXPECT_FALSE((*pages)[1].contains("id"));

  auto empty = platform::files::makeTemporaryDirectory("no-resources");
  platform::Bundle::setResourceRoot(empty);
  EXPECT_FALSE(registry().unlinkDeviceInstructions().has_value());
  EXPECT_TRUE(vantaline::ConnectedDeviceManager::readDeviceModelsList().empty());
  EXPECT_TRUE(registry().loadOtherDevicesConfigList().empty());
  EXPECT_TRUE(registry().loadTeleHealthDeviceConfigList().empty());
  // A root that is not an array of dictionaries counts as missing.
  ASSERT_TRUE(platform::files::writeTextAtomically(
      empty / "DeviceModels.plist",
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict/><string>x</string></array>"
      "</plist>"));
  // One string among the dictionaries rejects the whole file; the valid dictionary before it is
  // not kept.
  EXPECT_TRUE(vantaline::ConnectedDeviceManager::readDeviceModelsList().empty());
  std::filesystem::remove_all(empty);
}

// Both lists are built before the thread starts, so only reading and assigning the kept list
// overlap. Their sizes are 2 (VBP-200 and Monitor B) and 1 (Watch 80); any other size seen by the
// reader would mean a half-replaced list.
TEST_F(DeviceCatalogueTest, ReadersOnOtherThreadsSeeWholeLists) {
  services_->supported = {{"0", "512"}};
  auto two = registry().loadDeviceConfigList();
  services_->supported = {{"0", "80"}};
  auto one = registry().loadDeviceConfigList();
  // Assigned before the reader starts, so that its first call finds a kept list instead of
  // building one.
  registry().setDeviceConfigList(two);
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!done) {
      const size_t size = registry().deviceConfigList().size();
      if (size != 1 && size != 2)
        ++torn;
    }
  });
  for (int i = 0; i < 2000; ++i)
    registry().setDeviceConfigList(i % 2 ? two : one);
  // Must come before join(), since the reader loops until it sees this flag.
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
}

// --- Lookups ---

TEST_F(DeviceCatalogueTest, ModelsOfLocalNames) {
  // A local name carries its pair as two groups of four hexadecimal digits: 00000200 is 0000 and
  // 0200, that is pair 0/512, which leads to VBP-200.
  auto monitor = registry().pairDeviceModel(kSampleMonitor);
  ASSERT_TRUE(monitor);
  EXPECT_EQ(monitor->identifier, "VBP-200");
  EXPECT_EQ(monitor->category, 0);
  // 0051 is 81 in decimal, the secondary pair of Watch 80, so a secondary pair leads to the same
  // model as the main one.
  EXPECT_EQ(registry().pairDeviceModel("Nodarvix_00000051z")->name, "Watch 80");  // secondary
  // 0201 is 513, which no entry covers; a name without digits gives no model either.
  EXPECT_FALSE(registry().pairDeviceModel("Nodarvix_00000201z"));
  EXPECT_FALSE(registry().pairDeviceModel("no digits"));

  auto info = registry().thermometerDeviceInfo();
  ASSERT_TRUE(info);
  // The thermometer has no separate uuid here: its local name is used for both keys.
  EXPECT_EQ(*info, (Dictionary{{"deviceLocalName", "model_tq_415d_k"},
                               {"displayName", "Sound Thermometer"},
                               {"identifier", "TQ-415D"},
                               {"uuid", "model_tq_415d_k"}}));

  EXPECT_EQ(registry().deviceModelName(kTeleBP), "Tele BP");
  EXPECT_EQ(registry().deviceModelName(kSampleMonitor), "VBP-200");
  services_->emea = true;  // the kept list: its display name as built
  // In EMEA the lookup answers with the display name instead of the name. The trade mark is still
  // there because the kept list was built before emea was set.
  EXPECT_EQ(registry().deviceModelName(kSampleMonitor), "Monitor A\u2122");
  EXPECT_EQ(registry().deviceModelName("Nodarvix_12345678z"), std::nullopt);

  // Without a primary thermometer entry: the first entry without identifier, here none.
  services_->supported = {{"0", "512"}};
  // The narrowed list has to be assigned, because the thermometer lookups use the kept one.
  registry().setDeviceConfigList(registry().loadDeviceConfigList());
  EXPECT_FALSE(registry().thermometerDeviceModel());
  EXPECT_FALSE(registry().thermometerDeviceInfo());
}

// Kit names are translated to identifiers in kit order. "Unknown" matches no model and takes up no
// index, so the scale, third in the kit, stands at index 1.
TEST_F(DeviceCatalogueTest, AKitOfThreeDevices) {
  registry().rpmKitEligibleDevicesList = {{"Kit Monitor", "Unknown", "Kit Scale", "Kit Oximeter"}};
  EXPECT_EQ(registry().rpmDeviceIdentifiers(),
            (std::vector<std::string>{"VBP-200", "VSC-400", "VPO-62"}));
  EXPECT_EQ(registry().nextRPMDeviceIndex("VBP-200"), 1);
  EXPECT_EQ(registry().nextRPMDeviceIndex("VSC-400"), 2);
  EXPECT_EQ(registry().nextRPMDeviceIndex("VPO-62"), std::nullopt);
  EXPECT_EQ(registry().nextRPMDeviceIndex("VWT-10"), std::nullopt);

  store(kSampleMonitor);
  EXPECT_EQ(registry().unpairedRPMDeviceIdentifiers(),
            (std::vector<std::string>{"VSC-400", "VPO-62"}));
  // The same identifier gave 1 before the monitor was stored and gives 0 now, so an index obtained
  // before a pairing must not be reused after it.
  EXPECT_EQ(registry().nextRPMDeviceIndex("VBP-200"), 0);
  EXPECT_EQ(registry().nextRPMDeviceIndex("VSC-400"), std::nullopt);

  registry().rpmKitEligibleDevicesList.reset();
  EXPECT_TRUE(registry().rpmDeviceIdentifiers().empty());
  EXPECT_EQ(registry().nextRPMDeviceIndex("VBP-200"), std::nullopt);
}

// No records at all gives nullopt, while records that are all left out give an empty list; callers
// can tell the two apart.
TEST_F(DeviceCatalogueTest, DevicesForTransferLeaveOutTheThermometerAndGroupSixTwo) {
  EXPECT_EQ(registry().devicesForTransfer(-1), std::nullopt);
  store("model_tq_415d_k");
  store(kOximeter);
  auto devices = registry().devicesForTransfer(-1);
  ASSERT_TRUE(devices.has_value());
  EXPECT_TRUE(devices->empty());

  store(kSampleMonitor, {{"updatedTimestamp", 1}, {"autoSync", 0}});
  store(kScale272, {{"updatedTimestamp", 2}});
  // The device with the later updatedTimestamp comes first: the scale with 2 before the monitor
  // with 1.
  EXPECT_EQ(names(registry().devicesForTransfer(-1)),
            (std::vector<std::string>{"nodarvix_00010110s1", "nodarvix_00000200a1"}));
  // The argument selects by autoSync: 1 drops the monitor, which was stored with 0, while -1
  // accepts either value.
  EXPECT_EQ(names(registry().devicesForTransfer(1)),
            (std::vector<std::string>{"nodarvix_00010110s1"}));
  EXPECT_TRUE(registry().containsDuetraDevice({store(kDuetra337)}));
  EXPECT_FALSE(registry().containsDuetraDevice({}));
}

TEST_F(DeviceCatalogueTest, DevicesOfTheOlderAppToMigrate) {
  EXPECT_EQ(registry().legacyDevicesToMigrate(), std::nullopt);
  store(kSampleMonitor, {{"app", "TD"}});
  store(kScale272, {{"app", "TD"}});
  store(kOximeter, {{"app", "TD"}});
  store(kWatch80);
  // Four devices are stored and two qualify: the watch lacks the "TD" marker, and the oximeter is
  // left out although it has it.
  EXPECT_EQ(names(registry().legacyDevicesToMigrate()).size(), 2u);
  registry().skippedMigratedDevices = {"nodarvix_00000200a1"};
  EXPECT_EQ(names(registry().legacyDevicesToMigrate()),
            (std::vector<std::string>{"nodarvix_00010110s1"}));
  registry().skippedMigratedDevices.push_back("nodarvix_00010110s1");
  // With every candidate skipped the list is empty but present, unlike the nullopt given before
  // anything was stored.
  auto none = registry().legacyDevicesToMigrate();
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}

TEST_F(DeviceCatalogueTest, TheAppMarkerOfADeviceRecord) {
  const std::string key = "VELMODeviceInformationLocalNameKey";
  EXPECT_EQ(registry().appMarker(Dictionary{}), "TDM");
  EXPECT_EQ(registry().appMarker(Dictionary{{key, kSampleMonitor}}), "TDM");
  // "TD" is matched as a whole item of the comma-separated text: a stored "TDM" also begins with
  // these letters but stays "TDM". A text that already holds both markers is not extended again.
  const struct {
    const char* stored;
    const char* marker;
  } cases[] = {{"TD", "TD,TDM"}, {"TD,TDM", "TD,TDM"}, {"TDM", "TDM"}, {"", "TDM"}};
  for (const auto& c : cases) {
    store(kSampleMonitor, {{"app", c.stored}});
    // The name is given in capitals although the record is kept in lower case, so the lookup must
    // ignore case.
    EXPECT_EQ(registry().appMarker(Dictionary{{key, "NODARVIX_00000200A1"}}), c.marker) << c.stored;
  }
}

// One device of the cloud's list: its attributes.
Dictionary cloudListDevice(const std::string& localName, Dictionary attributes = {}) {
  // Set after the caller's attributes, so a local name or uuid passed among them is overwritten.
  // The capitals in the uuid prefix let a test see whether it is lowered on saving.
  attributes.set("deviceLocalName", localName);
  attributes.set("uuid", "CLOUD-" + localName);
  return Dictionary{{"attributes", attributes}};
}

// Of the seven items only the monitor is saved. Its pair 0/512 is supported, whereas 0050 in the
// watch's name is 80, and 0/80 is not. The 6/2 device does have a supported pair, but is refused
// because the older app registered it.
TEST_F(DeviceCatalogueTest, TheCloudListOfAnOlderAppUserKeepsSupportedPairsAndTheThermometer) {
  services_->appRoot = "TD";
  services_->supported = {{"0", "512"}, {"6", "2"}};
  store(kSampleMonitor, {{"userNumberInDevice", 1}, {"userNumberList", Array{Value(1)}}});
  registry().saveCloudDeviceList(Array{
      Value(cloudListDevice("nodarvix_00000200a1", {{"userNumberInDevice", 2}, {"app", "TDM"}})),
      Value(cloudListDevice("nodarvix_00000050w1")),                   // pair not supported
      Value(cloudListDevice("nodarvix_00060002x1", {{"app", "TD"}})),  // group 6/2 of the older app
      Value(cloudListDevice("model_tq_415d_k", {{"app", "TD"}})),  // thermometer of the older app
      Value(Dictionary{{"attributes", "none"}}),                   // malformed
      Value("not a dictionary"),
      Value(cloudListDevice("smartcap_1")),  // no supported pair
  });
  auto monitor = ConnectedDevice::device(kSampleMonitor, false, *database_);
  // The cloud's number 2 is added to the stored number 1 rather than replacing it, which makes the
  // device one with several users, while userNumberInDevice takes the cloud's value.
  EXPECT_EQ(monitor->userNumbers(), (std::vector<int64_t>{1, 2}));
  EXPECT_TRUE(monitor->devicePairedWithMultiUsers());
  EXPECT_EQ(monitor->userNumberInDevice(), 2);
  EXPECT_TRUE(monitor->isSynced());
  EXPECT_EQ(database_->objects<ConnectedDevice>().count(), 1u);
  EXPECT_EQ(database_->objects<vantaline::SmartCapDevice>().count(), 0u);

  // The thermometer is kept outside the supported pairs when the older app did not register it.
  registry().saveCloudDeviceList(
      Array{Value(cloudListDevice("model_tq_415d_k", {{"app", "TDM"}}))});
  auto thermometer = ConnectedDevice::device("model_tq_415d_k", false, *database_);
  ASSERT_TRUE(thermometer);
  EXPECT_EQ(thermometer->autoSync(), 0);
  // The cloud sent no user number, so the thermometer starts with user 1, and with automatic sync
  // off.
  EXPECT_EQ(thermometer->userNumbers(), (std::vector<int64_t>{1}));
}

TEST_F(DeviceCatalogueTest, TheCloudListStoresModelsTelehealthAndSmartCapsSilently) {
  auto devices = database_->objects<ConnectedDevice>();
  auto caps = database_->objects<vantaline::SmartCapDevice>();
  int reports = 0;
  auto deviceToken =
      devices.observe([&](const auto&) { ++reports; }, platform::DispatchQueue::main());
  auto capToken = caps.observe([&](const auto&) { ++reports; }, platform::DispatchQueue::main());
  // Delivers the initial report of each of the two observers, which gives the baseline of 2 that
  // the later check relies on.
  platform::RunLoop::main().runUntilIdle();
  ASSERT_EQ(reports, 2);

  registry().saveCloudDeviceList(Array{
      Value(cloudListDevice("Nodarvix_00000050W1", {{"userNumberList", Array{Value(1)}}})),
      Value(cloudListDevice("nodarvix_00000300t1")),  // telehealth: no user-number step
      Value(cloudListDevice("nodarvix_12345678x1")),  // no model: skipped
      Value(cloudListDevice("SmartCap_1", {{"deviceModel", "CAP"}, {"isActive", 1}})),
  });
  // Gives any report caused by the save a chance to arrive; without this, a queued one would go
  // unnoticed and the check would prove nothing.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(reports, 2);
  // The watch and the telehealth monitor. The smart cap is stored under its own type, and the name
  // without a model adds no record.
  EXPECT_EQ(names(devices.toVector()).size(), 2u);
  auto watch = ConnectedDevice::device(kWatch80, false, *database_);
  EXPECT_EQ(watch->userNumbers(), (std::vector<int64_t>{1}));
  EXPECT_FALSE(watch->devicePairedWithMultiUsers());
  auto teleHealth = ConnectedDevice::device(kTeleBP, false, *database_);
  EXPECT_TRUE(teleHealth->isTeleHealth());
  EXPECT_TRUE(teleHealth->userNumbers().empty());
  auto cap = vantaline::SmartCapDevice::cap("SMARTCAP_1", *database_);
  ASSERT_TRUE(cap);
  EXPECT_EQ(cap->deviceModel(), "CAP");
  // The cloud's isActive of 1 does not mark the cap as connected on this device.
  EXPECT_EQ(cap->connectedStatus(), 0);
  EXPECT_TRUE(cap->isSynced());
  EXPECT_EQ(cap->deviceLocalName(), "smartcap_1");
  EXPECT_EQ(cap->uuid(), "cloud-smartcap_1") << "kept in lower case, as it is looked up";
  EXPECT_TRUE(vantaline::SmartCapDevice::capWithUuid("CLOUD-SmartCap_1", *database_));
}

// Each query must answer as if there were no records, without failing. The stored "TD" makes this
// visible: a readable record would give the marker "TD,TDM", so plain "TDM" shows that it was not
// read.
TEST_F(DeviceCatalogueTest, ADatabaseThatDoesNotOpenFindsNothingAndDeletesNothing) {
  store(kSampleMonitor, {{"app", "TD"}});
  auto configuration = platform::db::Configuration::defaultConfiguration();
  const auto file = configuration.fileURL;
  // Releases the test's own handle before the default configuration gets another key, so that the
  // calls below have to open the file with that key.
  database_.reset();
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 'a'));
  platform::db::Configuration::setDefaultConfiguration(configuration);

  EXPECT_EQ(registry().devicesForTransfer(-1), std::nullopt);
  EXPECT_EQ(registry().legacyDevicesToMigrate(), std::nullopt);
  EXPECT_EQ(
      registry().appMarker(Dictionary{{"VELMODeviceInformationLocalNameKey", kSampleMonitor}}),
      "TDM");
  EXPECT_TRUE(ConnectedDevice::unsyncedDevices().empty());
  EXPECT_FALSE(registry().deleteDeviceFromDatabase(kSampleMonitor));
  registry().saveCloudDeviceList(Array{Value(cloudListDevice(kSampleMonitor))});
  // Failing to open must not lead to the file being removed or started afresh, as the user's
  // records are still in it under the earlier configuration.
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
