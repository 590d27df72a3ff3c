// The screen names of screen views: the table walked by WQAnalytics::screenName, the dashboard
// tiles of trackDashboardScreen and what a base screen records as it appears.
#include <array>
#include <string_view>

#include "analytics/WQAnalytics.h"

namespace vantaline {

namespace screennames {

struct Row {
  std::string_view screen;
  // Empty: any previous screen.
  std::string_view previous;
  std::string_view name;
};

constexpr std::string_view kUnknownScreen = "BP_DASHBOARD_LATEST_READING_SCREEN";
constexpr std::string_view kTeleHealthComplete = "TeleHealthPairingCompleteViewController";

// Rows with a previous screen come before the plain row of the same screen; the first match wins.
constexpr Row kRows[] = {
    {"ShareReportViewController", "HistoryBPViewController", "HISTORY_BP_SHARE_REPORT"},
    {"ShareReportViewController", "HistoryActivityViewController", "HISTORY_ACTIVITY_SHARE_REPORT"},
    {"ShareReportViewController", "HistorySleepViewController", "HISTORY_SLEEP_SHARE_REPORT"},
    {"ShareReportViewController", "HistoryWeightViewController", "HISTORY_WEIGHT_SHARE_REPORT"},
    {"ShareReportViewController", "", "SHARE_REPORT"},
    {"GoalsViewController", "ProfileViewController", "SET_GOALS"},
    {"GoalsViewController", "", "SET_GOALS"},
    {"PersonalDetailsViewController", "ProfileViewController", "PERSONAL_DETAILS"},
    {"PersonalDetailsViewController", "", "PERSONAL_DETAILS"},
    // Telehealth.
    {"TeleHealthPairingViewController", "", "TELEHEALTH_PAIR_SCREEN"},
    {"TeleHealthPairingIntroViewController", "", "TELEHEALTH_GET_READY_TO_PAIR_SCREEN"},
    {"TeleHealthInstructionsStep1ViewController", "",
     "TELEHEALTH_DEVICE_STEP_1_REMOVE_BATTERIES_SCREEN"},
    {"TeleHealthInstructionsStep2ViewController", "", "TELEHEALTH_DEVICE_START_STOP_SCREEN"},
    {"TeleHealthInstructionsStep3ViewController", "",
     "TELEHEALTH_DEVICE_INSERT_THE_BATTERIES_BACK_IN_SCREEN"},
    {"TeleHealthPairingDeviceSelectionViewController", "", "TELEHEALTH_DEVICE_SELECTION_SCREEN"},
    {"TelehealthMigrationInstructionViewController", "",
     "TELEHEALTH_DEVICE_MIGRATION_INSTRUCTION_TAKE_READING_SCREEN"},
    {"HalvernDevicesListViewController", "", "HALVERN_DEVICES_LIST_SCREEN"},
    {kTeleHealthComplete, "", ""},  // decided by isSuccessfulTeleHealthPairing
    // Account.
    {"SignInViewController", "", "SIGN_IN"},
    {"PasswordResetViewController", "", "PASSWORD_RESET"},
    {"SignUpViewController", "", "CREATE_ACCOUNT"},
    {"TermsAndConditionsViewController", "", "CREATE_ACCOUNT_TERMS_AND_CONDITIONS"},
    {"EmailVerificationViewController", "", "CREATE_ACCOUNT_EMAIL_VERIFICATION"},
    {"EULAViewController", "", "CREATE_ACCOUNT_EULA"},
    {"PrivacyPolicyViewController", "", "CREATE_ACCOUNT_PRIVACY_POLICY"},
    // Readings and history.
    {"DashboardViewController", "", "BP_DASHBOARD_LATEST_READING_SCREEN"},
    {"DailyReportViewController", "", "DAILY_REPORT"},
    {"HistoryViewController", "", "HISTORY_OPTIONS"},
    {"HistorySleepViewController", "", "HISTORY_SLEEP"},
    {"HistoryActivityViewController", "", "HISTORY_ACTIVITY"},
    {"HistoryBPViewController", "", "HISTORY_BP"},
    {"HistoryWeightViewController", "", "HISTORY_WEIGHT"},
    {"HistoryEKGViewController", "", ""},
    {"AddReadingViewController", "", "BP_ADD_MANUAL_READINGS"},
    {"AddWeightViewController", "", "WEIGHT_ADD_MANUAL_READINGS"},
    {"AutoSleepViewController", "", "AUTO_SLEEP"},
    {"TellUsAboutYourViewController", "", "BP_SET_DAILY_TAGS"},
    {"UnderstandAHABPReadingsViewController", "", "BP_UNDERSTAND_READING"},
    {"UnderstandESHBPReadingsViewController", "", "UNDERSTAND_ESH_BP_READINGS_SCREEN"},
    {"UnderstandJSHBPReadingsViewController", "", "UNDERSTAND_JSH_BP_READINGS_SCREEN"},
    {"UnderstandWeightReadingsViewController", "", "UNDERSTAND_YOUR_WEIGHT_READING_SCREEN"},
    {"InsightsViewController", "", "INSIGHTS_SCREEN"},
    {"HistoricInsightViewController", "", "HISTORIC_INSIGHT_SCREEN"},
    {"ActivityGoalAchievedViewController", "", "SET_GOALS"},
    {"HistoryDataMigrateViewController", "", "HISTORY_DATA_MIGRATE_SCREEN"},
    // Reminders, medication and reports.
    {"RemindersViewController", "", "REMINDER"},
    {"RemindersEditViewController", "", "EDIT_REMINDER"},
    {"MedicationViewController", "", "MEDICATION_SCREEN"},
    {"AddMedicineViewController", "", "ADD_MEDICATION_DETAILS_SCREEN"},
    {"DayMedicationViewController", "", "DAY_MEDICATION_DETAILS_SCREEN"},
    {"SearchMedicationViewController", "", "SEARCH_MEDICATION_SCREEN"},
    {"MedicationReportViewController", "", "MEDICATION_REPORT_SCREEN"},
    {"ShareReportOptionsViewController", "", "SHARE_REPORT_OPTION_SCREEN"},
    {"ReportHistoryViewController", "", "REPORTS_HISTORY_SCREEN"},
    {"CareTeamViewController", "", "CARE_TEAM_MEMBER_LISTING_SCREEN"},
    {"PremiumReportInfoViewController", "", "PREMIUM_REPORT_INFO_SCREEN"},
    {"PremiumReportMandatoryFieldViewController", "", "PREMIUM_REPORT_MANDATORY_INFO_SCREEN"},
    {"PremiumReportNonMandatoryFieldViewController", "",
     "PREMIUM_REPORT_NON_MANDATORY_INFO_SCREEN"},
    {"PremiumReportSelectDateViewController", "", "PREMIUM_REPORT_SELECT_PERIOD_SCREEN"},
    {"RandomQuestionsViewController", "", "PREMIUM_REPORT_RANDOM_QUESTIONS_SCREEN"},
    // Smart medication cap.
    {"CapwellPairingIntroViewController", "", "CAPWELL_PAIRING_INTRO_SCREEN"},
    {"CapwellPairingViewController", "", "CAPWELL_PAIRING_SCREEN"},
    {"CapwellPairingCompleteViewController", "", "CAPWELL_PAIRING_COMPLETE_SCREEN"},
    // Device pairing.
    {"PairingIntroViewController", "", "DEVICE_PAIRING"},
    {"PairingViewController", "", "DEVICE_SEARCHING_AND_PAIRING_SCREEN"},
    {"PairingAuthorizationErrorViewController", "", ""},
    {"PairingCompleteViewController", "", "PAIRING_COMPLETE_SCREEN"},
    {"PairingScanViewController", "", "PAIRING_DEVICE_SCAN_SCREEN"},
    {"PairingDeviceSelectionViewController", "", "PAIRING_DEVICE_SELECTION_SCREEN"},
    {"OtherDevicesPairingInstructionViewController", "",
     "OTHER_DEVICES_PAIRING_INSTRUCTION_SCREEN"},
    {"LegacyDevicesPairingInstructionViewController", "",
     "LEGACY_DEVICES_PAIRING_INSTRUCTION_SCREEN"},
    {"FindPairButtonViewController", "", "FIND_DEVICE_PAIR_BUTTON_SCREEN"},
    {"CompatibleDevicesViewController", "", "COMPATIBLE_DEVICES_DISPLAY_SCREEN"},
    {"PairingMigratedDevicesViewController", "", "PAIRING_MIGRATE_DEVICE_SCREEN"},
    {"PairingUserSelectionViewController", "", "PAIRING_USER_SELECTION_SCREEN"},
    {"PairingErrorViewController", "", "PAIRING_ERROR_SCREEN"},
    {"FindingDeviceSeriesViewController", "", "FINDING_DEVICES_SERIES_SCREEN"},
    {"DataTransferInstructionViewController", "", "DATA_TRANSFER_INSTRUCTION_SCREEN"},
    {"DataSyncResultViewController", "", "DATA_SYNC_RESULT_SCREEN"},
    // ECG.
    {"PulsorMobileViewController", "", "EKG_DEVICE_INTRO_SCREEN"},
    {"EKGVelmoDuetraIntroViewController", "", "EKG_DEVICE_INTRO_SCREEN"},
    {"EKGReadingViewController", "", "EKG_DEVICE_LIST_SCREEN"},
    {"EKGResultsViewController", "", "EKG_RESULT_PULSORMOBILE_SCREEN"},
    {"VelmoDuetraResultViewController", "", "EKG_RESULT_VELMO_DUETRA_SCREEN"},
    {"EKGBaseKVQEcgMonitorViewController", "", "EKG_MONITOR_SCREEN"},
    {"EKGReadingGraphViewController", "", "EKG_READING_GRAPH_SCREEN"},
    {"EKGSettingViewController", "", "SETTINGS_EKG_SCREEN"},
    {"EKGRecordingIntroViewController", "", "RECORD_EKG_INTRO_SCREEN"},
    {"LumetricViewController", "", "EKG_LUMETRIC_SCREEN"},
    {"EKGSymptomsAndOtherOptionsViewController", "", "EKG_SYMPTOM_OTHER_OPTION_SCREEN"},
    {"LearnMoreViewController", "", "HALVERN_LEARN_MORE_SCREEN"},
    // Migration from the older app.
    {"TDMigratedPrivacyViewController", "", "TD_MIGRATION_PRIVACY_SCREEN"},
    {"TDMigratedOnboardingViewController", "", "TD_MIGRATION_ONBOARDING_SCREEN"},
    {"TDMigratedDevicesDataTransferViewController", "", "TD_MIGRATED_DEVICES_DATA_TRANSFER_SCREEN"},
    {"TDMigratedDevicesListViewController", "", "TD_MIGRATE_DEVICE_LIST_SCREEN"},
    // Profile, settings and help.
    {"ProfileViewController", "", "PROFILE"},
    {"AccountSettingsViewController", "", "PROFILE_ACCOUNT_SETTINGS"},
    {"AppAndWatchSettingsViewController", "", "PROFILE_APP_WATCH_SETTINGS"},
    {"WatchSettingsViewController", "", "PROFILE_WATCH_SETTINGS"},
    {"LinkedAppsViewController", "", "PROFILE_APP_SETTINGS_LINK_HEALTH_APP"},
    {"MedicalConditionsViewController", "", "PROFILE_MEDICAL_CONDITIONS"},
    {"ConnectedDeviceViewController", "", "PROFILE_CONNECTED_DEVICES"},
    {"EventsViewController", "", "PROFILE_EVENTS"},
    {"PersonalDetailsForBodyCompositionViewController", "", "PERSONAL_DETAILS_SCREEN"},
    {"HelpViewController", "", "HELP"},
    {"FAQViewController", "", "HELP_FAQS_SCREEN"},
    {"ContactUsViewController", "", "HELP_CONTACTS_US"},
    {"TutorialsViewController", "", "HELP_TUTORIALS_THUMBNAILS"},
    {"TutorialDetailsViewController", "", "HELP_TUTORIALS_FULL_SCREEN"},
    {"HelpTermsAndConditionsViewController", "", "HELP_TERMS"},
    {"AboutViewController", "", "ABOUT_APP_SCREEN"},
    {"VideoPlayerViewController", "", "VIDEO_PLAYING_SCREEN"},
    {"VideoPlayListViewController", "", ""},
    {"ProductIntroVideoViewController", "", "PRODUCT_INTRO_VIDEO_SCREEN"},
    {"PilotStudyViewController", "", "PILOT_STUDY_SCREEN"},
    // Rewards.
    {"RewardsBenefitsIntroductionViewController", "", "REWARDS_INTRODUCTION_1_SCREEN"},
    {"RewardsBenefitsUnderstandingViewController", "", "REWARDS_INTRODUCTION_2_SCREEN"},
    {"RewardsBenefitsIntroductoryPointsViewController", "", "REWARDS_INTRODUCTION_3_SCREEN"},
    {"RewardsBenefitsHowToEarnViewController", "", "REWARDS_INTRODUCTION_4_SCREEN"},
    {"RewardsViewController", "", "REWARDS_SCREEN"},
    {"RedeemRewardsViewController", "", "REWARDS_REDEEM_SCREEN"},
};

struct TileRow {
  std::string_view key;
  std::string_view name;
};

constexpr TileRow kDashboardTiles[] = {
    {"DashBoardActivity", "DASHBOARD_ACTIVITY"},
    {"DashBoardSleep", "DASHBOARD_SLEEP"},
    {"DashBoardWeight", "DASHBOARD_WEIGHT"},
    {"DashboardEKGScreen", "DASHBOARD_EKG_SCREEN"},
    {"DashboardBPEKGScreen", "DASHBOARD_BP_EKG_SCREEN"},
    {"TodayInsightsBPScreen", "BP_TODAY_INSIGHT"},
    {"TodayInsightsActivityScreen", "ACTIVITY_TODAY_INSIGHT"},
    {"TodayInsightsSleepScreen", "SLEEP_TODAY_INSIGHT"},
    {"TodayInsightsWeightScreen", "WEIGHT_TODAY_INSIGHT"},
    {"WeightAddGoalScreen", "SET_GOALS"},
    {"ActivityAddGoalScreen", "SET_GOALS"},
};

constexpr std::string_view kGoalScreenEntries[] = {
    "HistoryAddGoalScreen", "HistorySleepAddGoalScreen", "HistoryActivityAddGoalScreen",
    "DashBoardEditGoalScreen"};

}  // namespace screennames

std::string WQAnalytics::screenName(const std::string& className,
                                    const std::string& previousScreenName) const {
  for (const screennames::Row& row : screennames::kRows) {
    if (row.screen != className)
      continue;
    if (!row.previous.empty() && row.previous != previousScreenName)
      continue;
    if (row.screen == screennames::kTeleHealthComplete)
      return isSuccessfulTeleHealthPairing ? "TELEHEALTH_PAIRING_COMPLETE_SCREEN"
                                           : "TELEHEALTH_PAIRING_UNSUCCESSFUL_SCREEN";
    return std::string(row.name);
  }
  return std::string(screennames::kUnknownScreen);
}

void WQAnalytics::trackDashboardScreen(const std::string& key) {
  for (const screennames::TileRow& row : screennames::kDashboardTiles) {
    if (row.key == key) {
      trackScreen(std::string(row.name));
      return;
    }
  }
}

void WQAnalytics::trackScreenAppearance(const std::string& className,
                                        const std::string& previousScreenName,
                                        const std::string& checkRepeatedView) {
  if (!previousScreenName.empty()) {
    if (className == "InsightsViewController")
      return;
    const std::string name = screenName(className, previousScreenName);
    if (!name.empty())
      trackScreen(name);
    return;
  }
  for (std::string_view entry : screennames::kGoalScreenEntries) {
    if (entry == checkRepeatedView) {
      trackScreen("SET_GOALS");
      return;
    }
  }
  if (className == "DashboardViewController")
    return;
  const std::string name = screenName(className, "");
  if (!name.empty())
    trackScreen(name);
}

}  // namespace vantaline
