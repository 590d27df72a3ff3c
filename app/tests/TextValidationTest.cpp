#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/Device.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "ui/CustomLineLabel.h"
#include "ui/DeviceModelNames.h"
#include "ui/SharedConstants.h"
#include "ui/TextValidation.h"
#include "ui/Utilities.h"
#include "ui/ViewClasses.h"

namespace apptest::textvalidationtest {
namespace {

using namespace vantaline;

class TextValidationTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override {
    unsetenv("SIMULATOR_MODEL_IDENTIFIER");
    platform::testing::resetAll();
  }
};

TEST_F(TextValidationTest, PasswordsFollowTheRuleInForce) {
  struct Case {
    const char* password;
    bool standard;
    bool passphrase;
  };
  const Case cases[] = {
      {"aB3$efgh", true, false},
      {"Abcdef1!", true, false},
      {"abcdef1!", false, false},  // no upper-case letter
      {"ABCDEF1!", false, false},  // no lower-case letter
      {"Abcdefg!", false, false},  // no digit
      {"Abcdefg1", false, false},  // no punctuation
      {"aB3$efg", false, false},   // 7 characters
      {"aB3$efghijklmnopqrst", true, true},
      {"aB3$efghijklmnopqrstu", false, true},  // 21 characters
      {"aB3$ efgh", false, false},             // a space
      {"aB3$\xC3\xA9"
       "fgh",
       false, false},                 // an accented letter
      {"aB3\"[\\]`{}", true, false},  // the escaped punctuation counts
      {"aB3,-.'xyz", true, false},
      {"abcdefghijkl", false, true},     // 12 letters pass the pass-phrase rule
      {"abcdefghijk", false, false},     // 11 do not
      {"abcdef\nghijkl", false, false},  // nor a line break
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    EXPECT_EQ(isValidPassword(c.password, false), c.standard);
    EXPECT_EQ(isValidPassword(c.password, true), c.passphrase);
  }
  EXPECT_EQ(passphraseRulePattern(), "^.{12,128}$");
  EXPECT_EQ(rawValue(AppRootCode::TDM), "TDM");
  EXPECT_EQ(appRootCode("ZQ"), AppRootCode::ZQ);
  EXPECT_EQ(appRootCode("tdm"), std::nullopt);
}

TEST_F(TextValidationTest, AddressesAndTextsAreCheckedAndRead) {
  struct EmailCase {
    const char* address;
    bool valid;
  };
  const EmailCase emails[] = {
      {"jane.doe2@example.com", true},
      {"j@ex.co", true},
      {"jane.@example.com", false},
      {"jane@ex..com", false},
      {"jane@example.c", false},
      {"ja ne@example.com", false},
      {"jane@example", false},
      {"@example.com", false},
      {"jane+tag@mail.example.de", true},
  };
  for (const auto& c : emails)
    EXPECT_EQ(isValidEmail(c.address), c.valid) << c.address;

  EXPECT_TRUE(containsLetterAndNumber("abc1"));
  EXPECT_TRUE(containsLetterAndNumber("\xD8\xB3\xD9\xA3"));  // Arabic letter and digit
  EXPECT_FALSE(containsLetterAndNumber("abc"));
  EXPECT_FALSE(containsLetterAndNumber("123"));
  EXPECT_EQ(digitsOnly("+1 (555) 010-2030"), "15550102030");
  EXPECT_TRUE(isOneFlag("1"));
  EXPECT_FALSE(isOneFlag("01"));
  EXPECT_EQ(slice("a=1&b=2", "=", "&"), "2");
  EXPECT_EQ(slice("code=XYZ&state=1", "code=", "&"), "XYZ");
  EXPECT_EQ(slice("plain", "=", "&"), "plain");
}

TEST_F(TextValidationTest, NumbersAreReadInThePhonesLocaleWithEitherSeparator) {
  struct Case {
    const char* locale;
    const char* text;
    std::optional<double> number;
  };
  const Case cases[] = {
      {"en_US", "72.5", 72.5},
      {"en_US", "72,5", 72.5},
      {"de_DE", "72,5", 72.5},
      {"de_DE", "72.5", 72.5},
      {"en_US", "", {}},
      {"en_US", "abc", {}},
      {"en_US", "120", 120},
      {"en_US", "1.2.3", {}},
      // The formatter's words for what is no number, or no finite one, are no typed value.
      {"en_US", "NaN", {}},
      {"en_US", "nan", {}},
      {"de_DE", "NaN", {}},
      {"en_US", "\u221e", {}},
      {"en_US", "-\u221e", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.text);
    platform::Locale::setCurrent(platform::Locale(c.locale));
    EXPECT_EQ(optionalDecimalDoubleValue(c.text), c.number);
    EXPECT_EQ(decimalDoubleValue(c.text), c.number.value_or(0));
  }

  struct Shown {
    const char* text;
    const char* shown;
  };
  const Shown shown[] = {
      {"1234.5", "1,234.5"},
      {"0.12345", "0.123"},
      {"abc", "0"},
      {" 42kg", "42"},
      {"-3.5", "-3.5"},
      {"1e3", "1,000"},
      {"16777217", "16,777,216"},
  };
  for (const auto& c : shown)
    EXPECT_EQ(decimalFormatted(c.text), c.shown) << c.text;
}

TEST_F(TextValidationTest, VersionsCompareByTheirNumbers) {
  EXPECT_TRUE(isVersionGreaterThan("7.20.1", "7.18.0"));
  EXPECT_TRUE(isVersionGreaterThan("7.10.0", "7.9.1"));
  EXPECT_FALSE(isVersionGreaterThan("7.18.0", "7.18.0"));
  EXPECT_FALSE(isVersionLessThan("7.18.0", "7.18.0"));
  EXPECT_TRUE(isVersionLessThan("7.9.9", "7.18.0"));
  EXPECT_FALSE(isVersionGreaterThan("", "1.0"));
  EXPECT_FALSE(isVersionLessThan("1.0", ""));
  EXPECT_TRUE(isVersionGreaterThan("7.018.0", "7.9.0"));
}

TEST_F(TextValidationTest, ClassesAreFoundByNameThroughTheInformationDictionary) {
  registerViewClasses(platform::ui::ClassRegistry::shared());
  auto found = classNamed("CustomLineLabel");
  ASSERT_TRUE(found);
  EXPECT_TRUE(std::dynamic_pointer_cast<CustomLineLabel>(found->instantiate()));
  EXPECT_FALSE(classNamed("NoSuchViewController"));

  auto root = platform::files::makeTemporaryDirectory("no-executable");
  ASSERT_TRUE(platform::files::writeTextAtomically(root / "Info.plist",
                                                   "<plist><dict><key>CFBundleVersion</key>"
                                                   "<string>1</string></dict></plist>"));
  platform::Bundle::setResourceRoot(root);
  EXPECT_FALSE(classNamed("CustomLineLabel"));
  platform::Bundle::setResourceRoot(root / "empty");
  EXPECT_DEATH(classNamed("CustomLineLabel"), "information dictionary");
  std::filesystem::remove_all(root);
}

TEST_F(TextValidationTest, ModelNamesComeFromTheTableOrAsTheyAre) {
  struct Case {
    const char* identifier;
    const char* name;
  };
  const Case cases[] = {
      {"iPhone10,6", "iPhone X"},       {"iPad6,12", "iPad 5"},
      {"iPhone15,2", "iPhone15,2"},     {"iphone10,6", "iphone10,6"},
      {"AudioAccessory1,1", "HomePod"}, {"iPad8,8", "iPad Pro (12.9-inch) (3rd generation)"},
      {"x86_64", "Simulator iOS"},      {"i386", "Simulator iOS"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(modelName(c.identifier), c.name) << c.identifier;
  setenv("SIMULATOR_MODEL_IDENTIFIER", "iPhone10,3", 1);
  EXPECT_EQ(modelName("x86_64"), "Simulator iPhone X");
  setenv("SIMULATOR_MODEL_IDENTIFIER", "x86_64", 1);
  EXPECT_EQ(modelName("x86_64"), "Simulator x86_64");
  platform::Device::setMachineIdentifier("iPhone11,8");
  EXPECT_EQ(deviceModelName(), "iPhone XR");
}

TEST_F(TextValidationTest, TheScreenOnTopAndTheScreenBelowIt) {
  platform::ui::AppHarness harness;
  auto tabs = std::make_shared<platform::ui::TabBarController>();
  auto first = std::make_shared<platform::ui::ViewController>();
  auto pushed = std::make_shared<platform::ui::ViewController>();
  auto middle = std::make_shared<platform::ui::ViewController>();
  auto navigation = platform::ui::NavigationController::create(first);
  tabs->setViewControllers({navigation, std::make_shared<platform::ui::ViewController>()}, false);
  harness.show(tabs);
  EXPECT_EQ(topMostViewController(tabs), first);
  EXPECT_EQ(topViewController(tabs), first);
  EXPECT_EQ(previousViewController(*first), nullptr);
  navigation->pushViewController(middle, false);
  navigation->pushViewController(pushed, false);
  harness.settle();
  // The second from the top, whichever screen of the stack asks.
  for (auto& vc : {first, middle, pushed})
    EXPECT_EQ(previousViewController(*vc), middle);
  EXPECT_EQ(previousViewController(*std::make_shared<platform::ui::ViewController>()), nullptr);

  auto alert = platform::ui::AlertController::create("Title", "Message",
                                                     platform::ui::AlertControllerStyle::alert);
  // An alert presented by the pushed screen.
  pushed->present(alert, false);
  harness.settle();
  EXPECT_EQ(topMostViewController(tabs), alert);
  alert->dismiss(false);
  harness.settle();
  EXPECT_EQ(topMostViewController(tabs), pushed);
  // A pop-up presented by the navigation controller of the selected tab.
  auto popUp = std::make_shared<platform::ui::ViewController>();
  navigation->present(popUp, false);
  harness.settle();
  EXPECT_EQ(topViewController(tabs), popUp);
  EXPECT_EQ(topMostViewController(tabs), popUp);
  EXPECT_EQ(topViewController(nullptr), nullptr);
  EXPECT_EQ(topMostViewController(nullptr), nullptr);
  auto empty = std::make_shared<platform::ui::NavigationController>();
  EXPECT_EQ(topMostViewController(empty), empty);
  EXPECT_EQ(topViewController(empty), nullptr);
}

}  // namespace
}  // namespace apptest::textvalidationtest
