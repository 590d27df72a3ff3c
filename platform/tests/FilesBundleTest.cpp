#include <gtest/gtest.h>
#include <sys/utsname.h>

#include "platform/app/CellularProvider.h"
#include "platform/app/Device.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UUID.h"
#include "platform/testing/Reset.h"

using namespace platform;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    root_ = files::makeTemporaryDirectory();
    Sandbox::setRoot(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(FilesTest, SandboxHasTheStandardFolders) {
  for (const auto& dir :
       {Sandbox::documents(), Sandbox::library(), Sandbox::caches(), Sandbox::tmp()}) {
    EXPECT_TRUE(files::isDirectory(dir)) << dir;
    EXPECT_EQ(dir.string().rfind(root_.string(), 0), 0u) << dir;
  }
}

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  fs::path file = Sandbox::documents() / "a" / "b.txt";
  ASSERT_TRUE(files::writeTextAtomically(file, "first"));
  ASSERT_TRUE(files::writeTextAtomically(file, "second"));
  EXPECT_EQ(*files::readText(file), "second");
  EXPECT_EQ(*files::list(file.parent_path()), std::vector<std::string>{"b.txt"});
}

TEST_F(FilesTest, ErrorsAreReportedNotThrown) {
  auto missing = files::readFile(root_ / "nope");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().domain(), FileErrorDomain);
  EXPECT_EQ(missing.error().code(), ENOENT);
  EXPECT_FALSE(files::list(root_ / "nope"));
  EXPECT_TRUE(files::remove(root_ / "nope"));  // removing what is not there succeeds
}

TEST_F(FilesTest, ListRecursiveIsSortedAndRelative) {
  ASSERT_TRUE(files::writeTextAtomically(root_ / "x/2.txt", "2"));
  ASSERT_TRUE(files::writeTextAtomically(root_ / "x/1.txt", "1"));
  auto listing = files::listRecursive(root_ / "x");
  ASSERT_TRUE(listing);
  EXPECT_EQ(*listing, (std::vector<fs::path>{"1.txt", "2.txt"}));
}

TEST_F(FilesTest, BundleFindsResourcesByNameAndTypeOnly) {
  ASSERT_TRUE(files::writeTextAtomically(root_ / "res/Tables/ErrorCodes.plist", "<plist/>"));
  Bundle::setResourceRoot(root_ / "res");
  auto& bundle = Bundle::main();
  EXPECT_EQ(bundle.bundleIdentifier(), "com.vantaline.app");
  EXPECT_FALSE(bundle.version().empty());
  EXPECT_EQ(bundle.pathForResource("ErrorCodes", "plist", "Tables"),
            root_ / "res/Tables/ErrorCodes.plist");
  EXPECT_EQ(bundle.pathForResource("ErrorCodes", "json", "Tables"), std::nullopt);
  EXPECT_EQ(bundle.pathForResource("../res/Tables/ErrorCodes", "plist"), std::nullopt);
  EXPECT_EQ(bundle.pathForResource("ErrorCodes", "plist", "../res/Tables"), std::nullopt);
}

TEST_F(FilesTest, VendorIdentifierIsMadeOnceAndKept) {
  auto first = platform::Device::identifierForVendor();
  ASSERT_TRUE(first);
  EXPECT_TRUE(UUID::fromString(*first));
  platform::testing::resetAll();  // as a new process would
  EXPECT_EQ(platform::Device::identifierForVendor(), first);
}

TEST_F(FilesTest, MachineIdentifierComesFromTheKernelUnlessATestSetsOne) {
  struct utsname names {};
  ASSERT_EQ(::uname(&names), 0);
  EXPECT_EQ(platform::Device::machineIdentifier(), names.machine);
  EXPECT_EQ(platform::Device::systemVersion(), names.release);
  EXPECT_EQ(platform::Device::systemBuild(), names.version);

  platform::Device::setMachineIdentifier("iPhone12,1");
  EXPECT_EQ(platform::Device::machineIdentifier(), "iPhone12,1");
  platform::Device::setMachineIdentifier(std::nullopt);
  EXPECT_EQ(platform::Device::machineIdentifier(), names.machine);
  platform::Device::setMachineIdentifier("iPhone13,2");
  platform::testing::resetAll();
  EXPECT_EQ(platform::Device::machineIdentifier(), names.machine);
}

TEST_F(FilesTest, TheInformationDictionaryIsTheBundlesInfoPlist) {
  Bundle::setResourceRoot(root_ / "res");
  EXPECT_FALSE(Bundle::main().infoDictionary().has_value());
  EXPECT_TRUE(Bundle::main().objectForInfoDictionaryKey("CFBundleVersion").isAbsent());
  ASSERT_TRUE(files::writeTextAtomically(
      root_ / "res/Info.plist",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      "<key>CFBundleVersion</key><string>7</string><key>Count</key><integer>3</integer>"
      "</dict></plist>"));
  // Read once: a new root reads again.
  Bundle::setResourceRoot(root_ / "res");
  auto info = Bundle::main().infoDictionary();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("CFBundleVersion"), Value("7"));
  EXPECT_EQ(Bundle::main().objectForInfoDictionaryKey("Count"), Value(int64_t(3)));
  ASSERT_TRUE(files::writeTextAtomically(root_ / "res/Info.plist", "<plist><array/></plist>"));
  Bundle::setResourceRoot(root_ / "res");
  EXPECT_FALSE(Bundle::main().infoDictionary().has_value());
}

TEST_F(FilesTest, FileSystemAttributesAnswerSizeAndFreeSpace) {
  auto attributes = files::fileSystemAttributes(Sandbox::library());
  ASSERT_TRUE(attributes) << attributes.error();
  EXPECT_GT(attributes->systemSize, 0u);
  EXPECT_LE(attributes->systemFreeSize, attributes->systemSize);
  auto missing = files::fileSystemAttributes(root_ / "no/such/folder");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code(), ENOENT);

  files::setFileSystemAttributesOverride(files::FileSystemAttributes{1000, 400});
  EXPECT_EQ(files::fileSystemAttributes(Sandbox::library())->systemFreeSize, 400u);
  EXPECT_FALSE(files::fileSystemAttributes(root_ / "no/such/folder"));
  platform::testing::resetAll();
  EXPECT_NE(files::fileSystemAttributes(root_)->systemSize, 1000u);
}

TEST_F(FilesTest, SystemNameAndCellularProviderAreDeviceFacts) {
  struct utsname names {};
  ASSERT_EQ(::uname(&names), 0);
  EXPECT_EQ(platform::Device::systemName(), names.sysname);
  platform::Device::setSystem(std::make_pair("iOS", "17.4"));
  EXPECT_EQ(platform::Device::systemName(), "iOS");
  EXPECT_EQ(platform::Device::systemVersion(), "17.4");
  platform::testing::resetAll();
  EXPECT_EQ(platform::Device::systemVersion(), names.release);
  EXPECT_FALSE(platform::CellularProvider::subscriberCellularProvider().has_value());
  platform::CellularProvider::setSubscriberCellularProvider(
      platform::CellularProvider::Carrier{"Carrier", "262", "01", "de"});
  EXPECT_EQ(platform::CellularProvider::subscriberCellularProvider()->mobileNetworkCode, "01");
  platform::testing::resetAll();
  EXPECT_FALSE(platform::CellularProvider::subscriberCellularProvider().has_value());
}

TEST_F(FilesTest, TextCaseFollowsUnicode) {
  EXPECT_EQ(platform::lowercased("Morning label"), "morning label");
  EXPECT_EQ(platform::lowercased("\xC3\x84"
                                 "BEND"),
            "\xC3\xA4"
            "bend");
  EXPECT_EQ(platform::uppercased("stra\xC3\x9F"
                                 "e"),
            "STRASSE");
  EXPECT_EQ(platform::lowercased("\xD8\xB5\xD8\xA8\xD8\xA7\xD8\xAD"),
            "\xD8\xB5\xD8\xA8\xD8\xA7\xD8\xAD");
}
