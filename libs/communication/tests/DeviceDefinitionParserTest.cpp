#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "MemoryMapTestSupport.h"
#include "memorymap/DeviceDefinitionParser.h"
#include "memorymap/QMVJsonParser.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using platform::Value;

void writeFile(const fs::path& p, std::string_view text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

TEST(DeviceDefinitionParserTest, LinesSectionsAndEntries) {
  auto d = DeviceDefinitionParser::parseDefinitionText(
      "x=dropped\r\n"
      "; comment=1\n"
      "[model]\r"
      "key = value\n"
      "a=b=c\n"
      "empty=\n"
      "=noKey\n"
      " [notASection]\n"
      " ;x=1\n"
      "command_list=00,01,,02\n"
      "plain line\n"
      "[]\n"
      "lost=1\n"
      "[b]\n"
      "k=1\n"
      "k=2\n");
  ASSERT_EQ(d.size(), 2u);
  Value model = d.get("model");
  EXPECT_EQ(model["key "], Value(" value"));
  EXPECT_EQ(model["a"], Value("b"));
  EXPECT_EQ(model["empty"], Value(""));
  EXPECT_EQ(model[""], Value("noKey"));
  EXPECT_EQ(model[" ;x"], Value("1"));
  EXPECT_FALSE(model.contains(" [notASection]"));
  EXPECT_EQ(model["command_list"], Value(platform::Array{"00", "01", "", "02"}));
  EXPECT_FALSE(model.contains("x"));
  EXPECT_EQ(d.get("b")["k"], Value("2"));
  EXPECT_FALSE(d.contains(""));
}

TEST(DeviceDefinitionParserTest, LaterSectionOfTheSameNameReplacesTheEarlier) {
  auto d = DeviceDefinitionParser::parseDefinitionText("[s]\na=1\n[s]\nb=2\n");
  EXPECT_FALSE(d.get("s").contains("a"));
  EXPECT_EQ(d.get("s")["b"], Value("2"));
}

class DefinitionFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = platform::files::makeTemporaryDirectory("defs"); }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(DefinitionFolderTest, FindsRegularFilesOnlySortedAndInSubfolders) {
  DeviceDefinitionParser parser;
  EXPECT_FALSE(parser.getFilePath(root_.string()));
  EXPECT_TRUE(parser.getModelDefinitionWithFolderPath(root_.string()).empty());
  EXPECT_TRUE(parser.getModelDefinitionWithFolderPath("").empty());
  EXPECT_FALSE(parser.getFilePath((root_ / "missing").string()));

  writeFile(root_ / "sub" / "model.sys", "[model]\nk=sub\n");
  EXPECT_EQ(parser.getFilePath(root_.string()), (root_ / "sub" / "model.sys").string());

  // A backup copy that merely contains ".sys" matches too; the sorted order picks "a.sys.bak".
  writeFile(root_ / "a.sys.bak", "[model]\nk=bak\n");
  EXPECT_EQ(parser.getModelDefinitionWithFolderPath(root_.string()).get("model")["k"],
            Value("bak"));
}

TEST_F(DefinitionFolderTest, LinksAreNotFollowedOutOfTheFolder) {
  fs::path outside = platform::files::makeTemporaryDirectory("outside");
  writeFile(outside / "secret.sys", "[model]\nk=outside\n");
  fs::create_directories(root_ / "model");
  fs::create_symlink(outside / "secret.sys", root_ / "model" / "0.sys");
  fs::create_directory_symlink(outside, root_ / "linkedDir");
  DeviceDefinitionParser parser;
  EXPECT_FALSE(parser.getFilePath((root_ / "model").string()));
  EXPECT_FALSE(parser.getFilePath(root_.string()));
  fs::remove_all(outside);
}

// A file saved with a UTF-8 byte order mark keeps its first section.
TEST_F(DefinitionFolderTest, ByteOrderMarkIsNotPartOfTheFirstLine) {
  writeFile(root_ / "m.sys",
            std::string("\xEF\xBB\xBF[model]\r\nk=v\r\n[zkm_parameter]\nzkmMtuSize=185\n"));
  auto definition = DeviceDefinitionParser().getModelDefinitionWithFolderPath(root_.string());
  EXPECT_EQ(definition.get("model")["k"], Value("v"));
  EXPECT_EQ(definition.get("zkm_parameter")["zkmMtuSize"], Value("185"));
}

// One byte that is not UTF-8 drops the file, and the log names it as an error.
TEST_F(DefinitionFolderTest, InvalidUtf8GivesAnEmptyDefinitionAndAnError) {
  writeFile(root_ / "m.sys", std::string("[model]\nk=\xC3\x28\n"));
  testsupport::LogRecorder log;
  EXPECT_TRUE(DeviceDefinitionParser().getModelDefinitionWithFolderPath(root_.string()).empty());
  EXPECT_TRUE(log.contains("The device definition file is not valid UTF-8 and is not used: " +
                           (root_ / "m.sys").string()));
}

TEST_F(DefinitionFolderTest, JsonDocumentsByFolder) {
  writeFile(root_ / "OtherInfo.json", R"({"version":"1.2","formatVersion":2})");
  writeFile(root_ / "SettingReadIndex.json", "{not json");
  writeFile(root_ / "SettingWriteIndex.json", "[1,2]");
  writeFile(root_ / "VitalDataIndexes.json", "{}");
  std::string folder = root_.string();
  EXPECT_EQ(QMVJsonParser::getProtocolFileWithFolderPath(folder, 3)["formatVersion"], Value(2));
  EXPECT_FALSE(QMVJsonParser::getProtocolFileWithFolderPath(folder, 0).isPresent());
  EXPECT_TRUE(QMVJsonParser::getProtocolFileWithFolderPath(folder, 1).isArray());
  EXPECT_TRUE(QMVJsonParser::getProtocolFileWithFolderPath(folder, 2).isDictionary());
  EXPECT_FALSE(QMVJsonParser::getProtocolFileWithFolderPath(folder, 4).isPresent());
  EXPECT_FALSE(QMVJsonParser::getProtocolFileWithFolderPath(folder, -1).isPresent());

  // The analyzer keeps only objects: the array and the broken document leave it not ready.
  MBRTMemoryMapAnalyzer a;
  a.setConvertFormatWithFolderPath(folder);
  EXPECT_FALSE(a.isReady());
  EXPECT_EQ(a.formatVersion(), 2);
}

// A memory map saved with a UTF-8 byte order mark is read as the document after it.
TEST_F(DefinitionFolderTest, JsonDocumentWithAByteOrderMark) {
  writeFile(root_ / "OtherInfo.json", "\xEF\xBB\xBF{\"version\":\"1.2\",\"formatVersion\":2}");
  EXPECT_EQ(QMVJsonParser::getProtocolFileWithFolderPath(root_.string(), 3)["formatVersion"],
            Value(2));
}

// A document read again follows its file: each rewrite (the same size included) is what the
// next read gives, a broken one gives nothing, and the analyzer takes the new document.
TEST_F(DefinitionFolderTest, JsonDocumentReadAgainFollowsItsFile) {
  const std::string folder = root_.string();
  const struct {
    const char* text;
    std::optional<int64_t> formatVersion;  // std::nullopt: no document
  } steps[] = {
      {R"({"formatVersion":1})", 1}, {R"({"formatVersion":1})", 1}, {R"({"formatVersion":3})", 3},
      {"{broken", std::nullopt},     {R"({"formatVersion":1})", 1},
  };
  for (const auto& step : steps) {
    writeFile(root_ / "OtherInfo.json", step.text);
    Value document = QMVJsonParser::getProtocolFileWithFolderPath(folder, 3);
    if (!step.formatVersion) {
      EXPECT_FALSE(document.isPresent()) << step.text;
      continue;
    }
    EXPECT_EQ(document["formatVersion"], Value(*step.formatVersion)) << step.text;
    MBRTMemoryMapAnalyzer a;
    a.setConvertFormatWithFolderPath(folder);
    EXPECT_EQ(a.formatVersion(), *step.formatVersion) << step.text;
  }
}

TEST_F(DefinitionFolderTest, ResourceFormRefusesNamesThatLeaveTheFolder) {
  writeFile(root_ / "memoryMapJson" / "M1" / "M1_OtherInfo.json", R"({"byteOrder":1})");
  writeFile(root_ / "memoryMapJson" / "OtherInfo.json", R"({"escaped":1})");
  platform::Bundle::setResourceRoot(root_);
  EXPECT_EQ(QMVJsonParser::getProtocolFileWithEquipmentName("M1", 3)["byteOrder"], Value(1));
  for (const char* bad : {"", "..", "../memoryMapJson", "M1/..", "a/b"})
    EXPECT_FALSE(QMVJsonParser::getProtocolFileWithEquipmentName(bad, 3).isPresent()) << bad;
  EXPECT_FALSE(QMVJsonParser::getProtocolFileWithEquipmentName("M1", 0).isPresent());
  platform::Bundle::setResourceRoot({});
}

}  // namespace
}  // namespace velmo
