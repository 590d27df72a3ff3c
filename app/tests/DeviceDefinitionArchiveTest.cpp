// The device-definition archive: the shipped archive unpacked at first use, the model folders,
// and archives whose entries would leave their folder or that are damaged.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/DeviceDefinitionFileManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"

namespace {

namespace fs = std::filesystem;
using vantaline::DeviceDefinitionFileManager;

// The tests work on a real temporary folder that holds both the sandbox and, for tests that bring
// their own archive, the resource folder. A test that sets no resource root reads the shipped
// archive.
class DeviceDefinitionArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // State left by an earlier test is dropped before this test's own sandbox root is put in
    // place.
    platform::testing::resetAll();
    root_ = platform::files::makeTemporaryDirectory("definition-archive");
    platform::Sandbox::setRoot(root_ / "sandbox");
    // Read after setRoot, because the Documents path follows from the sandbox root.
    documents_ = platform::Sandbox::documents();
  }
  void TearDown() override {
    platform::testing::resetAll();
    fs::remove_all(root_);
  }

  // Writes DeviceDefinitionFile.zip with the entries (name, content; a name ending in "/" is a
  // folder) into a resource folder of its own and makes it the app's resources.
  void useArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    const fs::path resources = root_ / "resources";
    fs::create_directories(resources);
    // Mode 0 creates the zip afresh, so a later call in the same test overwrites the earlier
    // archive instead of adding to it.
    zipFile zip = zipOpen64((resources / "DeviceDefinitionFile.zip").c_str(), 0);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
      // The name is stored as given, with no check by minizip, which is what lets a test write an
      // entry such as "../x".
      ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                ZIP_OK);
      // A folder entry has empty content, so this writes zero bytes for it.
      ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())),
                ZIP_OK);
      ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the zip's central directory. Until then the file can't be read as an archive,
    // so the resource root is switched only afterwards.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    platform::Bundle::setResourceRoot(resources);
  }

  // An earlier unpacking's folder.
  void placeOldFolder() {
    ASSERT_TRUE(platform::files::writeTextAtomically(
        documents_ / "DeviceDefinitionFile" / "0x0000" / "OLD" / "old.sys", "old"));
  }

  // Names in Documents other than the definition folder (leftovers of an unpacking).
  std::vector<std::string> otherDocuments() const {
    std::vector<std::string> other;
    // The listing is dereferenced directly, so Documents must exist by the time this is called.
    const auto names = platform::files::list(documents_);
    for (const auto& name : *names)
      if (name != "DeviceDefinitionFile")
        other.push_back(name);
    return other;
  }

  fs::path root_;
  fs::path documents_;
};

TEST_F(DeviceDefinitionArchiveTest, TheShippedArchiveIsUnpackedAtFirstUse) {
  EXPECT_FALSE(fs::exists(documents_ / "DeviceDefinitionFile"));
  // The returned manager is not needed here: asking for it is what unpacks the archive into the
  // still empty sandbox.
  vantaline::ConnectivityManager::shared().deviceDefinitionFileManager();
  for (const char* model : {"0x0000/VBP-200/VBP-200.sys", "0x0001/VSC-400/VSC-400.sys",
                            "0x0003/VWT-10/VWT-10.sys", "0x0000/VBP-200/OtherInfo.json"})
    EXPECT_TRUE(fs::is_regular_file(documents_ / "DeviceDefinitionFile" / model)) << model;
  EXPECT_EQ(DeviceDefinitionFileManager::deviceDefinitionFolderPath(0, "VBP-200"),
            (documents_ / "DeviceDefinitionFile/0x0000/VBP-200").string());
  EXPECT_TRUE(
      fs::is_directory(DeviceDefinitionFileManager::deviceDefinitionFolderPath(0, "VBP-200")));
  EXPECT_TRUE(otherDocuments().empty());
  // The same manager on later reads.
  EXPECT_EQ(&vantaline::ConnectivityManager::shared().deviceDefinitionFileManager(),
            &vantaline::ConnectivityManager::shared().deviceDefinitionFileManager());
}

TEST_F(DeviceDefinitionArchiveTest, CategoryFoldersAndModelPaths) {
  // The folder isn't simply the category printed in hex: 2 gives 0x0003, while 3 itself falls back
  // to 0x0000. Among these cases only 1, 2 and 6 leave 0x0000, and the negative and larger numbers
  // share the fallback.
  const struct {
    int64_t category;
    const char* folder;
  } cases[] = {{0, "0x0000"}, {19, "0x0000"}, {-1, "0x0000"}, {3, "0x0000"}, {4, "0x0000"},
               {5, "0x0000"}, {1, "0x0001"},  {2, "0x0003"},  {6, "0x0006"}, {7, "0x0000"}};
  for (const auto& c : cases)
    EXPECT_EQ(DeviceDefinitionFileManager::categoryFolderName(c.category), c.folder) << c.category;
  const std::string root = DeviceDefinitionFileManager::deviceDefinitionFolderPath();
  EXPECT_EQ(root, (documents_ / "DeviceDefinitionFile").string());
  EXPECT_EQ(DeviceDefinitionFileManager::deviceDefinitionFolderPath(2, "VWT-10"),
            root + "/0x0003/VWT-10");
  // An empty model still leaves the slash after the category folder, the same form that a refused
  // model name gives below.
  EXPECT_EQ(DeviceDefinitionFileManager::deviceDefinitionFolderPath(6, ""), root + "/0x0006/");
  // A name that would climb out is dropped whole, so the result ends at "/0x0000/" and no "x" is
  // left of it.
  EXPECT_EQ(DeviceDefinitionFileManager::deviceDefinitionFolderPath(0, "../x"), root + "/0x0000/");
  // The bare ".." has no slash in it, so a check that looked only for separators would let it
  // through.
  EXPECT_EQ(DeviceDefinitionFileManager::deviceDefinitionFolderPath(0, ".."), root + "/0x0000/");
}

TEST_F(DeviceDefinitionArchiveTest, ANewArchiveReplacesTheOldFolderWhole) {
  placeOldFolder();
  // Only the top folder has an entry of its own. 0x0001, NEW and sub appear just inside file
  // names, so unpacking has to create them on the way.
  useArchive({{"DeviceDefinitionFile/", ""},
              {"DeviceDefinitionFile/0x0001/NEW/NEW.sys", "new"},
              {"DeviceDefinitionFile/0x0001/NEW/sub/deep.json", "{}"}});
  // A manager made on the spot unpacks when told to, without going through the shared one's first
  // use.
  EXPECT_TRUE(DeviceDefinitionFileManager().unzipDeviceDefinitionFile());
  EXPECT_EQ(*platform::files::readText(documents_ / "DeviceDefinitionFile/0x0001/NEW/NEW.sys"),
            "new");
  EXPECT_TRUE(fs::exists(documents_ / "DeviceDefinitionFile/0x0001/NEW/sub/deep.json"));
  // OLD isn't in the new archive, so its absence shows that the folder was replaced and not
  // merged.
  EXPECT_FALSE(fs::exists(documents_ / "DeviceDefinitionFile/0x0000/OLD"));
  EXPECT_TRUE(otherDocuments().empty());
}

TEST_F(DeviceDefinitionArchiveTest, EntriesThatLeaveTheirFolderWriteNothing) {
  // The cases are a climb at the start, a climb behind a proper prefix
  // ("DeviceDefinitionFile/../../x" comes to "../x"), an absolute path, and a "." part, which is
  // refused although it would stay inside. In the first two a good entry comes first, so a late
  // refusal must still leave nothing of it.
  const std::vector<std::vector<std::pair<std::string, std::string>>> archives = {
      {{"DeviceDefinitionFile/0x0000/NEW/a.sys", "a"}, {"../x", "escaped"}},
      {{"DeviceDefinitionFile/0x0000/NEW/a.sys", "a"}, {"DeviceDefinitionFile/../../x", "escaped"}},
      {{"/tmp/definition-archive-absolute", "escaped"}},
      {{"DeviceDefinitionFile/./a.sys", "a"}},
  };
  for (const auto& entries : archives) {
    placeOldFolder();
    useArchive(entries);
    // The last entry of each archive is the offending one, so its name identifies the failing
    // case.
    EXPECT_FALSE(DeviceDefinitionFileManager().unzipDeviceDefinitionFile()) << entries.back().first;
    EXPECT_TRUE(fs::exists(documents_ / "DeviceDefinitionFile/0x0000/OLD/old.sys"));
    EXPECT_FALSE(fs::exists(documents_ / "DeviceDefinitionFile/0x0000/NEW"));
    // "../x" taken from Documents would land here; the next check looks at the top of the
    // temporary folder.
    EXPECT_FALSE(fs::exists(documents_.parent_path() / "x"));
    EXPECT_FALSE(fs::exists(root_ / "x"));
    // This path lies outside the temporary folder, so TearDown doesn't clear it and it must not
    // exist before the run either.
    EXPECT_FALSE(fs::exists("/tmp/definition-archive-absolute"));
    EXPECT_TRUE(otherDocuments().empty());
  }
}

TEST_F(DeviceDefinitionArchiveTest, ADamagedOrMissingArchiveKeepsTheOldFolder) {
  placeOldFolder();
  const fs::path resources = root_ / "resources";
  // The text begins with the signature of a zip entry, so looking at the first bytes alone would
  // accept it; the failure has to come from reading the archive.
  ASSERT_TRUE(platform::files::writeTextAtomically(resources / "DeviceDefinitionFile.zip",
                                                   "PK\x03\x04 not really an archive"));
  platform::Bundle::setResourceRoot(resources);
  EXPECT_FALSE(DeviceDefinitionFileManager().unzipDeviceDefinitionFile());
  EXPECT_TRUE(fs::exists(documents_ / "DeviceDefinitionFile/0x0000/OLD/old.sys"));

  // The resource root stays as it is and only the zip goes, which turns the damaged case into the
  // missing one.
  fs::remove(resources / "DeviceDefinitionFile.zip");
  EXPECT_FALSE(DeviceDefinitionFileManager().unzipDeviceDefinitionFile());
  EXPECT_TRUE(fs::exists(documents_ / "DeviceDefinitionFile/0x0000/OLD/old.sys"));
  EXPECT_TRUE(otherDocuments().empty());
}

}  // namespace
