// The terms options model: the shipped option lists per region family, the consent-platform
// layout (tags, order, ids, state rule), the submit tests, purpose texts and the pulse-wave
// consent text.
#include "account/PPWConsentViewModel.h"
#include "account/TermsViewModel.h"
#include "legal/ConsentManager.h"
#include "platform/foundation/UserDefaults.h"
#include "region/FeatureManager.h"
#include "region/PolicyAccepted.h"
#include "region/RegionSettingsManager.h"
#include "tests/RegionTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using vantaline::ConsentErrorCode;
using vantaline::TermsGroup;
using vantaline::TermsInfo;
using vantaline::TermsViewModel;
using Type = TermsGroup::TermsGroupType;
using Flow = vantaline::TermsAndConditionScreenFlow;

class RecordingDelegate : public vantaline::RefreshDataDelegate {
 public:
  void refreshData() override { ++refreshes; }
  int refreshes = 0;
};

vantaline::UserConsent consent(const std::string& id, bool status, const std::string& tags) {
  vantaline::UserConsent made;
  made.purpose.id = id;
  made.purpose.label = "Label " + id;
  made.purpose.attributes.tdFeature = std::vector<std::string>{tags};
  made.purpose.attributes.urlMap = std::vector<std::string>{"https://example.com/" + id + ",x"};
  made.status = status;
  return made;
}

std::vector<Type> types(const std::vector<std::shared_ptr<TermsGroup>>& groups) {
  std::vector<Type> out;
  for (const auto& group : groups)
    out.push_back(group->type);
  return out;
}

std::vector<int64_t> ids(const std::shared_ptr<TermsGroup>& group) {
  std::vector<int64_t> out;
  for (const auto& option : group->termsInfoList)
    out.push_back(option->id.value_or(-1));
  return out;
}

class TermsViewModelTest : public RegionTest {
 protected:
  void SetUp() override {
    platform::Bundle::setResourceRoot({});
    shipped_ = platform::Bundle::main().resourcePath();
    RegionTest::SetUp();
    for (const char* name : {"TermsAndConditionsUSOptions.plist",
                             "TermsAndConditionsEuropeOptions.plist", "OneTrust_Offline_US.json"})
      std::filesystem::copy_file(shipped_ / name, resources_ / name);
    writeCountries({country("DE", "EU"), country("US", "NA", false, R"(["CA", "NY"])")});
    model_ = std::make_shared<TermsViewModel>();
    delegate_ = std::make_shared<RecordingDelegate>();
    model_->delegate = delegate_;
  }
  void useRegion(const std::string& code, bool accountOptIn, bool consentPlatform) {
    const std::string configuration =
        std::string(R"({"DISPLAY_CONFIGURATION": {"ACCOUNT_OPT_IN": )") +
        (accountOptIn ? "true" : "false") + R"(}, "IS_ONETRUST_ENABLED": )" +
        (consentPlatform ? "true" : "false") +
        R"(, "ONETRUST_CONFIGURATION": {"PROD": {"CDN_LOCATION": "cdn.example",
        "DOMAIN_IDENTIFIER": "d"}}})";
    write("EUDefaultConfiguration.json", configuration);
    write("NADefaultConfiguration.json", configuration);
    platform::UserDefaults::standard()->setBool(consentPlatform, "onetrustenabled");
    auto& regions = vantaline::RegionSettingsManager::shared();
    regions.saveCountrySelection(code);
    regions.setSelectedCountry(code);
    regions.loadRegionSettings(code);
  }

  std::filesystem::path shipped_;
  std::shared_ptr<TermsViewModel> model_;
  std::shared_ptr<RecordingDelegate> delegate_;
};

TEST_F(TermsViewModelTest, TheShippedListsGiveMandatoryAndOptionalSectionsPerRegionFamily) {
  const struct {
    const char* country;
    bool accountOptIn;
    std::vector<int64_t> mandatory;
    std::vector<int64_t> optional;
  } cases[] = {
      {"US", true, {1, 2, 3}, {4, 5}},
      {"US", false, {1, 2, 3}, {}},
      {"DE", true, {1, 3}, {4, 5, 6}},
      {"DE", false, {1, 3}, {6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.country) + (c.accountOptIn ? " with opt-in" : " without"));
    useRegion(c.country, c.accountOptIn, false);
    model_->loadTerms(std::nullopt, Flow::signIn, true);
    ASSERT_TRUE(model_->termsGroups);
    const auto& groups = *model_->termsGroups;
    std::vector<Type> expected{Type::termsBoldMessage, Type::hintMessageForAllUser,
                               Type::mandatory};
    if (!c.optional.empty())
      expected.push_back(Type::optional);
    ASSERT_EQ(types(groups), expected);
    EXPECT_EQ(groups[0]->title,
              vantaline::localized("terms_and_conditions_privacy_policy_eula_label"));
    EXPECT_EQ(ids(groups[2]), c.mandatory);
    if (!c.optional.empty()) {
      EXPECT_EQ(ids(groups[3]), c.optional);
    }
    EXPECT_FALSE(model_->allMandatoryAccepted());                // shipped unticked
    EXPECT_TRUE(groups[2]->termsInfoList[0]->link.has_value());  // the EULA page
  }
  EXPECT_EQ(delegate_->refreshes, 4);
}

TEST_F(TermsViewModelTest, ConsentOptionsFollowTheirTagsInTheConsentLayout) {
  useRegion("DE", true, true);
  signIn("user@example.com", std::string("DE"));
  auto& consents = vantaline::ConsentManager::shared().consents;
  consents = {consent("m", true, "general"), consent("c", false, "general,cloudOptOut"),
              consent("p", true, "ppw"), consent("s", true, "general, cloudOptOut"),
              consent("k", false, "marketingOptIn")};
  TermsViewModel::TermsInfoList options;
  model_->makeConsentTermsInfo(ConsentErrorCode::policyNotAccepted, "en-US",
                               [&](auto list, auto) { options = std::move(list); });
  ASSERT_EQ(options.size(), 5u);
  EXPECT_EQ(options[1]->id, 2);
  EXPECT_EQ(options[1]->purposeId, "c");
  EXPECT_EQ(options[1]->key, "oneTrust");
  EXPECT_EQ(options[1]->link, "https://example.com/c");
  EXPECT_EQ(options[1]->title, "Label c");
  EXPECT_TRUE(options[1]->isMandatory);
  EXPECT_EQ(options[1]->feature.type, TermsInfo::FeatureType::cloud);
  EXPECT_EQ(options[2]->feature.type, TermsInfo::FeatureType::ppw);
  EXPECT_EQ(options[3]->feature.type, TermsInfo::FeatureType::general);  // " cloudOptOut"
  EXPECT_EQ(options[4]->feature.type, TermsInfo::FeatureType::marketing);

  auto groups = model_->makeTermsGroups(options, false, std::string("DE"), std::nullopt,
                                        Flow::signIn, true, std::string("BY"));
  ASSERT_EQ(types(groups),
            (std::vector<Type>{Type::termsBoldMessage, Type::hintMessageForAllUser, Type::mandatory,
                               Type::nonMandatory, Type::cloudOpt}));
  EXPECT_EQ(ids(groups[2]), (std::vector<int64_t>{1, 4}));
  EXPECT_EQ(ids(groups[3]), (std::vector<int64_t>{5}));
  EXPECT_EQ(ids(groups[4]), (std::vector<int64_t>{2}));
  EXPECT_EQ(groups[4]->title, vantaline::localized("cloud_opt_out_label"));

  model_->makeConsentTermsInfo(ConsentErrorCode::unknownError, "en-US",
                               [&](auto list, auto) { options = std::move(list); });
  EXPECT_TRUE(options.empty());

  std::string text;
  model_->ppwConsentText(std::nullopt, "en-US", [&](const std::string& t) { text = t; });
  EXPECT_EQ(text, "Label p");
  model_->ppwConsentText(ConsentErrorCode::unknownError, "en-US",
                         [&](const std::string& t) { text = t; });
  EXPECT_EQ(text, vantaline::localized("i_read_the_before_use_directions"));
}

TEST_F(TermsViewModelTest, ASignInWithoutAStateWaitsForTheStateBeforeAnySection) {
  useRegion("US", true, true);
  signIn("user@example.com", std::string("US"));
  EXPECT_TRUE(model_->allMandatoryAccepted());  // nothing loaded yet
  model_->loadTerms(std::nullopt, Flow::signIn, true);
  EXPECT_TRUE(model_->termsGroups && model_->termsGroups->empty());  // while the client is asked
  platform::RunLoop::main().runUntilIdle();
  ASSERT_TRUE(model_->stateFieldTermGroup);
  EXPECT_EQ(model_->stateFieldTermGroup->type, Type::none);
  ASSERT_TRUE(model_->termsGroups);
  EXPECT_TRUE(model_->termsGroups->empty());
  EXPECT_FALSE(model_->allMandatoryAccepted());
  EXPECT_EQ(delegate_->refreshes, 1);

  // A state picked: the consent data is asked afresh and the layout is built.
  model_->loadTerms(std::string("CA"), Flow::signIn, false);
  platform::RunLoop::main().runUntilIdle();
  ASSERT_TRUE(model_->termsGroups);
  ASSERT_GE(model_->termsGroups->size(), 3u);
  EXPECT_EQ((*model_->termsGroups)[2]->type, Type::mandatory);
  EXPECT_EQ(vantaline::ConsentClientStandIn::shared()->startCalls().back().parameters.regionCode,
            "CA");
  EXPECT_TRUE(model_->allMandatoryAccepted());  // the shipped data reads the policies as given
  EXPECT_FALSE(model_->hasConsentChanges());
  (*model_->termsGroups)[2]->termsInfoList[0]->selected.reset();
  EXPECT_TRUE(model_->hasConsentChanges());

  // The profile flow gives no state section.
  auto profileModel = std::make_shared<TermsViewModel>();
  profileModel->makeTermsGroups({std::make_shared<TermsInfo>()}, false, std::string("US"),
                                std::nullopt, Flow::profile, true, std::nullopt);
  EXPECT_FALSE(profileModel->stateFieldTermGroup);
}

TEST_F(TermsViewModelTest, PurposeTextsFallBackFromTheLanguageToItsBaseToUSEnglishToTheLabel) {
  vantaline::OneTrustPurpose purpose;
  purpose.label = "Label";
  auto language = [](const std::string& code, const std::string& text) {
    return vantaline::OneTrustPurpose::OneTrustLanguage{"n", text, code, false};
  };
  purpose.languages = {language("en-us", "<p class=\"x\">English <a href=\"u\">link</a></p>"),
                       language("DE", "<p>Deutsch</p>")};
  EXPECT_EQ(TermsViewModel::purposeText(purpose, "de-AT", "en-US"), "Deutsch");
  EXPECT_EQ(TermsViewModel::purposeText(purpose, "fr-FR", "en-US"),
            "English <a href=\"u\">link</a>");
  purpose.languages.erase(purpose.languages.begin());
  EXPECT_EQ(TermsViewModel::purposeText(purpose, "fr-FR", "en-US"), "Label");
}

TEST_F(TermsViewModelTest, ThePulseWaveConsentComesFromTheServiceOnlyWhereItHandlesIt) {
  auto options =
      TermsViewModel::TermsInfoList{std::make_shared<TermsInfo>(), std::make_shared<TermsInfo>()};
  options[0]->feature = {TermsInfo::FeatureType::ppw, true};
  options[1]->feature = {TermsInfo::FeatureType::ppw, true};
  options[1]->title = "later";
  std::string text;
  vantaline::PPWConsentViewModel::consentText(options, [&](const std::string& t) { text = t; });
  EXPECT_EQ(text, vantaline::localized("i_read_the_before_use_directions"));

  auto ppw = std::dynamic_pointer_cast<vantaline::PPWConsentAccepted>(
      vantaline::FeatureManager::shared().feature<vantaline::PPWConsentAccepted>());
  ASSERT_TRUE(ppw);
  ppw->isPPWConsentAcceptedFromOneTrust = true;
  EXPECT_FALSE(vantaline::PPWConsentViewModel::isPPWConsentAccepted());  // no ppw monitor stored
  ppw->ppwConsentRequired = true;
  ppw->isOneTrustRegionEnabled = true;
  ppw->forceUpdate(true);
  EXPECT_TRUE(vantaline::PPWConsentViewModel::isPPWConsentAccepted());
  ppw->isPPWConsentAcceptedFromOneTrust = false;
  EXPECT_FALSE(vantaline::PPWConsentViewModel::isPPWConsentAccepted());
}

class TextReceiver : public vantaline::PPWConsentTextReceiver {
 public:
  void showConsentText(const std::string& shown) override { text = shown; }
  std::optional<std::string> text;
};

TEST_F(TermsViewModelTest, ThePulseWaveConsentTextComesFromTheStartedConsents) {
  useRegion("DE", true, true);
  signIn("user@example.com", std::string("DE"), "de-DE");
  auto receiver = std::make_shared<TextReceiver>();
  vantaline::PPWConsentViewModel model;
  model.loadConsentText(receiver);  // the service does not handle it here
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(receiver->text, vantaline::localized("i_read_the_before_use_directions"));

  auto ppw = std::dynamic_pointer_cast<vantaline::PPWConsentAccepted>(
      vantaline::FeatureManager::shared().feature<vantaline::PPWConsentAccepted>());
  ppw->ppwConsentRequired = true;
  ppw->isOneTrustRegionEnabled = true;
  ppw->forceUpdate(true);
  vantaline::ConsentClientStandIn::shared()->queueAnswer(
      {true, std::string(R"({"culture": {"MobileData": {"ucPurposesData": {"purposes": [
       {"id": "g", "status": "CONSENT_GIVEN", "label": "Terms", "languages": [],
        "attributes": {"tdFeature": ["general"]}},
       {"id": "p", "status": "NO_CONSENT", "label": "Pulse", "languages": [{"name": "n",
        "description": "<p>Pulswellendaten</p>", "language": "de", "default": true}],
        "attributes": {"tdFeature": ["ppw"]}}]}}}})"),
       std::nullopt});
  receiver->text.reset();
  model.loadConsentText(receiver);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(receiver->text, "Pulswellendaten");
  EXPECT_FALSE(vantaline::PPWConsentViewModel::isPPWConsentAccepted());

  // Initialised: the text comes from the held consents.
  receiver->text.reset();
  model.loadConsentText(receiver);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(receiver->text, "Pulswellendaten");
}

}  // namespace
}  // namespace apptest
