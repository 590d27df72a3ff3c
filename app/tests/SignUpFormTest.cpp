// The sign-up screen's form on the screen harness: the country picker view, the country and state
// pickers of the form with what a chosen country changes (password rule, state row, privacy
// notice, disclaimer), the password-rule bubble, show/hide, Back, and the local-only account of a
// full-offline country. The form in the United States, the form with its bubble and the country
// picker are drawn to build/app/gallery/SignUp-Form-US.png, SignUp-Form.png and
// SignUp-CountryPicker.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/CountryView.h"
#include "account/SignUpViewController.h"
#include "account/TellUsAboutYourSelfViewController.h"
#include "account/UserAccount.h"
#include "base/Authentication.h"
#include "data/UserProfile.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomPickerView.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using vantaline::Country;
using vantaline::localized;
using vantaline::RegionSettingsManager;
using vantaline::SignUpViewController;

// The sign-up screen with the local-only continuation recorded.
class RecordingSignUpViewController : public SignUpViewController {
 public:
  std::vector<std::shared_ptr<vantaline::UserAccount>> continued;

 protected:
  void continueAfterLocalOnlySignUp(
      const std::shared_ptr<vantaline::UserAccount>& account) override {
    continued.push_back(account);
  }
};

class CountryReportRecorder : public vantaline::CountryViewDelegate {
 public:
  std::vector<std::string> reports;
  void didSelectCountryName(const std::string& key) override { reports.push_back("name " + key); }
  void didSelectCountryCode(const std::string& code) override { reports.push_back("code " + code); }
  void didSelectCountryRow(int row) override { reports.push_back("row " + std::to_string(row)); }
};

class SignUpFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
    platform::Bundle::setResourceRoot({});
    standIn_ = startStandIn();
    vantaline::registerAppClasses();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::TimeZone::setDefault(std::nullopt);
    standIn_.reset();
    harness_.reset();
  }

  void show(const std::shared_ptr<SignUpViewController>& screen) {
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({screen}, false);
    harness_->show(navigation);
    harness_->settle();
  }
  std::shared_ptr<SignUpViewController> openSignUp(const std::string& country) {
    RegionSettingsManager::shared().setSelectedCountry(country);
    auto screen = platform::ui::Storyboard::named("Account")->instantiate<SignUpViewController>(
        "SignUpViewController");
    EXPECT_TRUE(screen);
    show(screen);
    return screen;
  }
  // Opens the country picker from the form and picks the country.
  void chooseCountry(SignUpViewController& screen, const std::string& code) {
    ASSERT_TRUE(harness_->tap(screen.showPickerButton));
    auto picker = std::dynamic_pointer_cast<vantaline::CountryView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(picker);
    const auto& countries = picker->countries;
    auto found = std::find_if(countries.begin(), countries.end(),
                              [&](const Country& c) { return c.countryCode == code; });
    ASSERT_NE(found, countries.end());
    ASSERT_TRUE(
        harness_->pickRow(picker->countryPicker, static_cast<int>(found - countries.begin())));
    // A tap on the dimmed screen above the picker's panel closes it.
    ASSERT_TRUE(harness_->tapAt(picker->backgroundArea, {20, 80}));
    harness_->settle();
    EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("SignUp-" + name + ".png");
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> seen;
    for (const auto& entry : standIn_->journal())
      seen.push_back(entry.method + " " + entry.path);
    return seen;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(SignUpFormTest, CountryViewReportsNameCodeAndRowUntilItsBackgroundIsTapped) {
  auto picker = vantaline::CountryView::create();
  auto recorder = std::make_shared<CountryReportRecorder>();
  // The North American countries in the order the app lists them.
  std::vector<Country> northAmerica;
  for (const auto& country : *RegionSettingsManager::shared().enableCountries())
    if (country.regionCode == "NA")
      northAmerica.push_back(country);
  ASSERT_EQ(northAmerica.size(), 2u);
  const Country& second = northAmerica[1];
  picker->countries = northAmerica;
  picker->delegate = recorder;
  harness_->show(std::make_shared<platform::ui::ViewController>());
  vantaline::SwiftCustomMessage::show(picker);
  harness_->settle();
  EXPECT_EQ(picker->titleForRow(*picker->countryPicker, 1, 0), localized(second.countryName));
  ASSERT_TRUE(harness_->pickRow(picker->countryPicker, 1));
  EXPECT_EQ(recorder->reports, (std::vector<std::string>{"name " + second.countryName,
                                                         "code " + second.countryCode, "row 1"}));
  // A row the list does not have reports nothing; the view stays open after a pick.
  picker->didSelectRow(*picker->countryPicker, 2, 0);
  EXPECT_EQ(recorder->reports.size(), 3u);
  EXPECT_EQ(platform::ui::MessagePresenter::shared().current(), picker);
  auto written = platform::ui::snapshot(gallery("CountryPicker"));
  EXPECT_TRUE(written) << written.error().description();
  picker->backgroundAction();
  harness_->settle();
  EXPECT_NE(platform::ui::MessagePresenter::shared().current(), picker);
}

TEST_F(SignUpFormTest, ChosenCountrySetsTheRuleTheStateRowAndTheNotices) {
  auto screen = openSignUp("US");
  struct CountryCase {
    std::string code;
    bool notice;
    bool stateRow;
    bool disclaimer;
    std::string lengthRule;
  };
  const std::vector<CountryCase> cases{
      {"FR", false, false, true, "def_password_limit"},
      {"US", true, true, false, "def_password_limit_us_ca"},
      {"CA", false, true, false, "def_password_limit_us_ca"},
      {"JP", false, false, true, "def_password_limit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    chooseCountry(*screen, c.code);
    EXPECT_EQ(RegionSettingsManager::shared().selectedCountry(), c.code);
    EXPECT_EQ(screen->signupViewModel->userAccount->selectedCountry, c.code);
    EXPECT_EQ(screen->ccpaNoticeLabel->isHidden(), !c.notice);
    EXPECT_EQ(screen->stateView->isHidden(), !c.stateRow);
    EXPECT_EQ(screen->disclaimerView->isHidden(), !c.disclaimer);
    EXPECT_EQ(screen->countConditionLabel->text(), localized(c.lengthRule));
    EXPECT_EQ(harness_->isShowingText(localized("sign_up_ccpa_notice")), c.notice);
    if (c.code == "US") {
      auto written = platform::ui::snapshot(gallery("Form-US"));
      EXPECT_TRUE(written) << written.error().description();
      // The notice opens the region's page.
      platform::ui::Application::shared().setOpenableSchemes({"https"});
      ASSERT_TRUE(harness_->tap(screen->ccpaNoticeLabel));
      const auto& opened = platform::ui::Application::shared().openedURLs();
      ASSERT_FALSE(opened.empty());
      EXPECT_NE(opened.back().find("ccpa-notice"), std::string::npos);
    }
  }
}

// The country and state boxes open lists: each shows an arrow at its trailing end, clear of the
// country or the state prompt, on the left in Arabic. Every box's text stands inside its grey
// fill, at the reading side, never against the box's edge.
TEST_F(SignUpFormTest, TheCountryAndStateBoxesShowAnArrowAtTheirTrailingEnds) {
  for (const std::string language : {"en", "ar"}) {
    SCOPED_TRACE(language);
    RegionSettingsManager::shared().setAppLanguage(language);
    RegionSettingsManager::applyLayoutDirection();
    auto screen = openSignUp("US");
    ASSERT_FALSE(screen->stateView->isHidden());
    for (const auto& field :
         {screen->nameTextField, screen->emailTextField, screen->passwordTextField,
          screen->confirmPasswordTextField, screen->countryTextField, screen->stateTextField}) {
      SCOPED_TRACE(field->placeholder());
      const auto text = field->textRect();
      const double start = language == "ar" ? field->bounds().maxX() - text.maxX() : text.minX();
      EXPECT_GE(start, 8) << "the text starts against the box's edge";
    }
    for (const auto& [field, arrow] : {std::pair{screen->countryTextField, screen->countryArrow},
                                       std::pair{screen->stateTextField, screen->stateArrow}}) {
      SCOPED_TRACE(field->text().empty() ? field->placeholder() : field->text());
      EXPECT_EQ(dropDownArrowFault(*field, arrow, *field, language == "ar"), std::nullopt);
    }
    if (language == "ar") {
      auto written = platform::ui::snapshot(gallery("Form-US-ar"));
      EXPECT_TRUE(written) << written.error().description();
    }
  }
}

// Every empty field's placeholder reads at 3:1 or more on its box and lighter than the typed
// text, so a field still to fill stands apart from a filled one (the country, typed in).
TEST_F(SignUpFormTest, PlaceholdersReadGreyOnTheirBoxesApartFromTypedText) {
  auto screen = openSignUp("US");
  ASSERT_FALSE(screen->countryTextField->text().empty());
  for (const auto& field :
       {screen->nameTextField, screen->emailTextField, screen->passwordTextField,
        screen->confirmPasswordTextField, screen->countryTextField, screen->stateTextField}) {
    ASSERT_TRUE(field->attributedPlaceholder);
    SCOPED_TRACE(field->attributedPlaceholder->string());
    ASSERT_FALSE(field->attributedPlaceholder->runs().empty());
    const auto box = field->backgroundColor().value_or(platform::graphics::Color::whiteColor());
    const auto grey = field->attributedPlaceholder->runs().front().attributes.foregroundColor;
    ASSERT_TRUE(grey);
    EXPECT_GE(platform::ui::contrastRatio(*grey, box), 3);
    EXPECT_LT(platform::ui::contrastRatio(*grey, box),
              platform::ui::contrastRatio(field->textColor, box));
  }
}

TEST_F(SignUpFormTest, StatePickerFillsTheStateAndAnotherCountryClearsIt) {
  auto screen = openSignUp("US");
  EXPECT_EQ(screen->stateTextField->placeholder(), localized("def_select_state_us"));
  ASSERT_TRUE(harness_->tap(screen->statePickerButton));
  auto picker = std::dynamic_pointer_cast<vantaline::CustomPickerView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->tag(), SignUpViewController::statePickerTag);
  ASSERT_GT(picker->items.size(), 3u);
  ASSERT_TRUE(harness_->pickRow(picker->pickerView, 3));
  const platform::Value& entry = picker->items[3];
  EXPECT_EQ(screen->signupViewModel->userAccount->selectedState, *entry["KEY"].asString());
  EXPECT_EQ(screen->stateTextField->text(), *entry["LABEL"].asString());
  EXPECT_EQ(screen->stateIndex, 3);
  picker->backgroundAction();
  harness_->settle();

  // Opening the country picker applies the country row again, which clears the state.
  chooseCountry(*screen, "CA");
  EXPECT_FALSE(screen->signupViewModel->userAccount->selectedState);
  EXPECT_EQ(screen->stateTextField->text(), "");
  EXPECT_EQ(screen->stateIndex, 0);
  EXPECT_EQ(screen->stateTextField->placeholder(), localized("def_select_state_ca"));
}

TEST_F(SignUpFormTest, PasswordBubbleFollowsTheRuleAndTheTypedText) {
  // Canada: the pass-phrase rule lists only the length.
  auto screen = openSignUp("CA");
  EXPECT_EQ(screen->countryTextField->text(), localized("country_name_ca"));
  EXPECT_EQ(screen->passwordBubbleImageName, "PasswordBubbleSmall");
  EXPECT_TRUE(screen->numberStackView->isHidden());
  EXPECT_FALSE(screen->countStackView->isHidden());
  EXPECT_EQ(screen->countConditionLabel->text(), localized("def_password_limit_us_ca"));

  // France: the password rule with its five conditions, met as they are typed.
  chooseCountry(*screen, "FR");
  ASSERT_TRUE(harness_->type(screen->passwordTextField, "aB1"));
  EXPECT_FALSE(screen->passwordInstructionView->isHidden());
  EXPECT_EQ(screen->passwordBubbleImageName, "PasswordBubble");
  EXPECT_FALSE(screen->specialCaseStackView->isHidden());
  EXPECT_FALSE(screen->lowercaseImageView->isHidden());
  EXPECT_FALSE(screen->uppercaseImageView->isHidden());
  EXPECT_FALSE(screen->numberImageView->isHidden());
  EXPECT_TRUE(screen->specialCaseImageView->isHidden());
  EXPECT_TRUE(screen->countImageView->isHidden());
  // The bubble's picture is drawn in the panel's navy under the white conditions, not as a
  // white callout over them.
  EXPECT_TRUE(screen->passwordInstructionImgView->image());
  EXPECT_TRUE(screen->passwordInstructionImgView->drawsTemplate());
  EXPECT_EQ(screen->passwordInstructionImgView->tintColor(),
            vantaline::colorFromHexString("#0A1F44", 1));
  // The conditions cover nothing: the confirmation field and the rows after it stand below them.
  screen->view()->layoutIfNeeded();
  const double bubbleBottom = screen->passwordInstructionView->frame().maxY();
  for (const auto& row : screen->scrollView->subviews()) {
    if (row != screen->passwordInstructionView && !row->isHidden() &&
        row->frame().minY() > screen->passwordTextField->frame().minY()) {
      EXPECT_GE(row->frame().minY(), bubbleBottom) << row->className();
    }
  }
  auto written = platform::ui::snapshot(gallery("Form"));
  EXPECT_TRUE(written) << written.error().description();
  ASSERT_TRUE(harness_->type("!cdef"));
  EXPECT_FALSE(screen->specialCaseImageView->isHidden());
  EXPECT_FALSE(screen->countImageView->isHidden());
  EXPECT_TRUE(screen->passwordInstructionView->isHidden());
  EXPECT_EQ(screen->scrollView->contentOffset().y, 0);
}

// Next with a password short of the rule: the bubble goes away and the form is back at its top,
// where the first message stands; the password's message is under its field.
TEST_F(SignUpFormTest, NextHidesThePasswordBubbleAndScrollsToTheTop) {
  auto screen = openSignUp("FR");
  ASSERT_TRUE(harness_->type(screen->passwordTextField, "aB1"));
  ASSERT_FALSE(screen->passwordInstructionView->isHidden());
  ASSERT_TRUE(harness_->tap(screen->nextButton));
  harness_->settle();
  EXPECT_TRUE(screen->passwordInstructionView->isHidden());
  EXPECT_EQ(screen->scrollView->contentOffset().y, 0);
  EXPECT_FALSE(screen->passwordErrorview->isHidden());
  EXPECT_EQ(screen->passwordErrorview->errorLabel->text(),
            localized("error_codes_invalid_password_format"));
}

// An Arabic form reads from the right: Show lies over the left end of its field, clear of the
// placeholder at the right, and each password condition has its tick at the right before its
// text.
TEST_F(SignUpFormTest, InArabicShowAndTheConditionTicksStandOnTheLeadingSides) {
  RegionSettingsManager::shared().setAppLanguage("ar");
  RegionSettingsManager::applyLayoutDirection();
  auto screen = openSignUp("FR");
  for (const auto& [field, toggle] :
       {std::pair{screen->passwordTextField, screen->showPasswordButton},
        std::pair{screen->confirmPasswordTextField, screen->showConfirmPasswordButton}}) {
    SCOPED_TRACE(field->placeholder());
    EXPECT_NEAR(toggle->frame().minX(), field->frame().minX(), 0.5);
    platform::graphics::RecordingContext ink({field->bounds().width(), field->bounds().height()});
    field->draw(ink, field->bounds());
    const auto texts = ink.operations(platform::graphics::OperationKind::drawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_GE(field->frame().minX() + texts[0].bounds.minX(), toggle->frame().maxX() + 4)
        << "the placeholder stays clear of Show";
  }
  ASSERT_TRUE(harness_->type(screen->passwordTextField, "aB1"));
  ASSERT_FALSE(screen->passwordInstructionView->isHidden());
  for (const auto& [label, check] :
       {std::pair{screen->numberConditionLabel, screen->numberImageView},
        std::pair{screen->uppercaseConditionLabel, screen->uppercaseImageView},
        std::pair{screen->lowercaseConditionLabel, screen->lowercaseImageView}}) {
    SCOPED_TRACE(label->text());
    EXPECT_GE(check->frame().minX(), label->frame().maxX());
  }
  auto written = platform::ui::snapshot(gallery("Form-ar"));
  EXPECT_TRUE(written) << written.error().description();

  // A field's message in Arabic is read whole: its red bar is as tall as the line needs. Next
  // shows the messages with the form back at its top, its first field whole under the bar.
  screen->emailTextField->setText("ada@example");
  ASSERT_TRUE(harness_->tap(screen->nextButton));
  harness_->settle();
  EXPECT_EQ(screen->scrollView->contentOffset().y, 0);
  auto error = screen->emailErrorview;
  ASSERT_FALSE(error->isHidden());
  error->layoutIfNeeded();
  const auto line = error->errorLabel->frame();
  const double needed = error->errorLabel->sizeThatFits({line.width(), 10000}).height;
  EXPECT_GE(line.height(), needed - 0.5) << error->errorLabel->text();
  EXPECT_LE(line.maxY(), error->bounds().height());
  EXPECT_LE(error->frame().maxY(), screen->passwordTextField->frame().minY());
  written = platform::ui::snapshot(gallery("Form-ar-error"));
  EXPECT_TRUE(written) << written.error().description();
}

TEST_F(SignUpFormTest, ShowOrHideSwitchesThePasswordAndItsLabel) {
  auto screen = openSignUp("US");
  ASSERT_TRUE(harness_->type(screen->passwordTextField, "Secret#Phrase-1"));
  ASSERT_TRUE(harness_->tap(screen->showPasswordButton));
  EXPECT_FALSE(screen->passwordTextField->isSecureTextEntry);
  EXPECT_TRUE(screen->showPasswordButton->isSelected());
  EXPECT_EQ(screen->showPasswordButton->accessibilityLabel,
            localized("def_hide_password") + " " + localized("def_button_selected"));
  EXPECT_EQ(screen->passwordTextField->text(), "Secret#Phrase-1");
  ASSERT_TRUE(harness_->tap(screen->showPasswordButton));
  EXPECT_TRUE(screen->passwordTextField->isSecureTextEntry);
  EXPECT_EQ(screen->showPasswordButton->accessibilityLabel,
            localized("def_show_password") + " " + localized("def_button_selected"));
}

TEST_F(SignUpFormTest, ComingBackEmptiesThePasswordsAndBackRestoresTheSavedCountry) {
  RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
  auto screen = openSignUp("US");
  ASSERT_TRUE(harness_->type(screen->nameTextField, "Ada"));
  ASSERT_TRUE(harness_->type(screen->passwordTextField, "Secret#Phrase-1"));
  screen->view()->endEditing(true);
  EXPECT_EQ(screen->signupViewModel->userAccount->name, std::string("Ada"));
  auto next = std::make_shared<platform::ui::ViewController>();
  screen->navigationController()->pushViewController(next, false);
  harness_->settle();
  screen->navigationController()->popViewController(false);
  harness_->settle();
  EXPECT_EQ(screen->passwordTextField->text(), "");
  EXPECT_EQ(screen->nameTextField->text(), "Ada");

  // Another root screen underneath, so Back has somewhere to go.
  auto root = std::make_shared<platform::ui::ViewController>();
  screen->navigationController()->setViewControllers({root, screen}, false);
  harness_->settle();
  chooseCountry(*screen, "FR");
  EXPECT_EQ(RegionSettingsManager::shared().selectedCountry(), std::string("FR"));
  screen->backAction();
  harness_->settle();
  EXPECT_EQ(RegionSettingsManager::shared().selectedCountry(), std::string("US"));
  EXPECT_EQ(harness_->navigationStack().size(), 1u);
}

TEST_F(SignUpFormTest, FullOfflineCountrySetsUpALocalOnlyAccountWithoutSignUp) {
  auto screen = std::make_shared<RecordingSignUpViewController>();
  RegionSettingsManager::shared().setSelectedCountry(std::string("DE"));
  show(screen);
  // A full-offline country is not offered by the picker; the form arrives with it selected.
  RegionSettingsManager::shared().setSelectedCountry(std::string("NL"));
  screen->nameTextField->setText("Ada");
  screen->emailTextField->setText("ada@example.com");
  screen->passwordTextField->setText("Abcdef1!");
  screen->confirmPasswordTextField->setText("Abcdef1!");
  screen->verifyemail();
  settleRunLoop(*harness_);

  EXPECT_EQ(paths(), (std::vector<std::string>{"GET /force-update"}));
  const auto& account = screen->signupViewModel->userAccount;
  const auto id = vantaline::Authentication::idTokenOffline();
  ASSERT_TRUE(id);
  EXPECT_EQ(id->size(), 32u);
  EXPECT_TRUE(std::all_of(id->begin(), id->end(),
                          [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }));
  EXPECT_EQ(vantaline::Authentication::saltKeyOffline().value_or("").size(), 32u);
  auto defaults = platform::UserDefaults::standard();
  // The identity and its salt live in the keychain only.
  EXPECT_FALSE(defaults->stringForKey("idTokenOffline"));
  EXPECT_FALSE(defaults->stringForKey("saltKeyOffline"));
  EXPECT_EQ(vantaline::UserProfileManager::currentUserEmail(), *id);
  EXPECT_EQ(account->email, *id);
  EXPECT_EQ(account->selectedCountry, std::string("NL"));
  EXPECT_EQ(defaults->stringForKey("countrySelection"), std::string("NL"));
  EXPECT_TRUE(defaults->boolForKey("isUserLoggedIn"));
  EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
  auto profile = vantaline::UserProfile::fetch(*id);
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->isFullOffline());
  EXPECT_FALSE(profile->cloudOpt());
  EXPECT_EQ(profile->country(), std::string("NL"));

  // The profile questions come first; finishing them goes on with the account.
  auto questions = std::dynamic_pointer_cast<vantaline::TellUsAboutYourSelfViewController>(
      harness_->topViewController());
  ASSERT_TRUE(questions);
  EXPECT_TRUE(screen->continued.empty());
  ASSERT_TRUE(questions->callBackFromSignInView);
  questions->callBackFromSignInView();
  ASSERT_EQ(screen->continued.size(), 1u);
  EXPECT_EQ(screen->continued[0], account);
}

TEST_F(SignUpFormTest, LocalOnlySetUpWithoutCountryOrAccount) {
  using vantaline::UserProfileManager;
  RegionSettingsManager::shared().setSelectedCountry(std::nullopt);
  RegionSettingsManager::shared().saveCountrySelection(std::string("FR"));
  auto account = std::make_shared<vantaline::UserAccount>();
  UserProfileManager::signInAsOfflineUser(account);
  EXPECT_EQ(account->selectedCountry, std::string("US"));
  EXPECT_EQ(RegionSettingsManager::shared().savedCountrySelection(), std::string("FR"));
  const auto first = vantaline::Authentication::idTokenOffline();
  ASSERT_TRUE(first);
  // 32 lower-case letters or digits; the initial profile is stored as a downloaded one.
  EXPECT_EQ(first->size(), 32u);
  EXPECT_EQ(first->find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
  auto profile = vantaline::UserProfile::fetch(*first);
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->isFullOffline());
  EXPECT_FALSE(profile->cloudOpt());
  EXPECT_EQ(profile->appRoot(), "TDM");
  EXPECT_TRUE(profile->isSynced());

  // Without an account: a new identity, signed in, but no profile.
  UserProfileManager::signInAsOfflineUser(nullptr);
  const auto second = vantaline::Authentication::idTokenOffline();
  ASSERT_TRUE(second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(UserProfileManager::currentUserEmail(), *second);
  EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(vantaline::UserProfile::fetch(*second));
  EXPECT_EQ(UserProfileManager::randomString(0, "ab"), "");
  EXPECT_EQ(UserProfileManager::randomString(5, "x"), "xxxxx");
}

}  // namespace
}  // namespace apptest
