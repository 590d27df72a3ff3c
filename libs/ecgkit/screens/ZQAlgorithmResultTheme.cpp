#include "screens/ZQAlgorithmResultTheme.h"

#include "interface/BundleUtils.h"
#include "interface/KVQEcgEvaluation.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQManager.h"
#include "interface/KVQStringFormat.h"

namespace ritmova {

namespace {
std::string themeText(const char* key) {
  return BundleUtils::kvq_localizedStringForkey(key, "").value_or("");
}

enum class ThemeExtra { none, clinician, watchSkin };

// One result type: its texts (localisation keys), colour and what follows the description.
struct ResultTheme {
  const char* title;
  const char* descriptiveTitle;  // nullptr: the title
  platform::graphics::Color color;
  const char* description;
  bool heartAttackDisclaimer;
  ThemeExtra extra;
};

// The kit's palette; the widgets' colours take over once they are in the kit.
const platform::graphics::Color kThemeGreyTwo{0xBA / 255.0, 0xBF / 255.0, 0xBD / 255.0};
const platform::graphics::Color kThemeGreen{0x6B / 255.0, 0xC0 / 255.0, 0x77 / 255.0};
const platform::graphics::Color kThemeYellow{0xFD / 255.0, 0xC2 / 255.0, 0x46 / 255.0};
const platform::graphics::Color kThemeAtrialFibrillation{0xF6 / 255.0, 0x81 / 255.0, 0x50 / 255.0};

const ResultTheme& resultThemeFor(int type) {
  static const ResultTheme kResultThemes[] = {
      {"Unsupported - Update App", nullptr, kThemeGreyTwo, "Unsupported - Update App", true,
       ThemeExtra::none},
      {"No Analysis", nullptr, kThemeGreyTwo,
       "There is too much interference in this recording to provide an analysis.", false,
       ThemeExtra::none},
      {"Unclassified", nullptr, kThemeYellow,
       "Atrial fibrillation was not detected and your EKG does not fall under the algorithmic "
       "classifications of Normal, Bradycardia, or Tachycardia. This may be caused by other "
       "arrhythmias, unusually fast or slow heart rates, or poor quality recordings.",
       true, ThemeExtra::clinician},
      {"Too short", "Your EKG recording was interrupted", kThemeGreyTwo,
       "Your EKG recording must be at least 30 seconds to allow Lumetric algorithms to perform an "
       "analysis.",
       false, ThemeExtra::none},
      {"Too long", "Recording is too long to analyze", kThemeGreyTwo,
       "Lumetric is not able to provide an analysis on EKG recordings longer than 5 minutes.",
       false, ThemeExtra::none},
      {"Normal", nullptr, kThemeGreen, "No rhythm abnormalities detected in your EKG.", true,
       ThemeExtra::none},
      {"Possible Atrial Fibrillation", nullptr, kThemeAtrialFibrillation,
       "Your EKG shows signs of Atrial Fibrillation.", true, ThemeExtra::clinician},
      {"Bradycardia", nullptr, kThemeYellow,
       "Your heart rate is less than 50 beats per minute, which is slower than normal for most "
       "people. Atrial fibrillation was not detected.",
       true, ThemeExtra::none},
      {"Tachycardia", nullptr, kThemeYellow,
       "Your heart rate is faster than 100 beats per minute. This can be normal with stress or "
       "physical activity. Atrial fibrillation was not detected.",
       true, ThemeExtra::none},
      {"Unreadable", "Recording is unreadable due to interference", kThemeGreyTwo,
       "There is too much interference in this recording. Please re-record the EKG. Try to relax "
       "and hold still, rest your arms, or move to a quiet location or away from electronics and "
       "machinery.",
       true, ThemeExtra::watchSkin},
  };
  return kResultThemes[type >= 0 && type <= 9 ? type : 0];
}

const ResultTheme& resultThemeFor(const ZQAlgorithmResultTheme::Determination& determination) {
  return resultThemeFor(
      ZQAlgorithmResultTheme::algorithmResultTypeForEcgAlgorithmDetermination(determination));
}
}  // namespace

int ZQAlgorithmResultTheme::algorithmResultTypeForEcgAlgorithmDetermination(
    const Determination& determination) {
  static const char* const kByType[] = {
      nullptr,
      KVQAlgorithmDeterminationNoAnalysis,
      KVQAlgorithmDeterminationUnclassified,
      KVQAlgorithmDeterminationTooShort,
      KVQAlgorithmDeterminationTooLong,
      KVQAlgorithmDeterminationNormal,
      KVQAlgorithmDeterminationAtrialFibrillation,
      KVQAlgorithmDeterminationBradycardia,
      KVQAlgorithmDeterminationTachycardia,
      KVQAlgorithmDeterminationUnreadable,
  };
  if (!determination)
    return 0;
  for (int type = 1; type <= 9; ++type) {
    if (*determination == kByType[type])
      return type;
  }
  return 0;
}

std::string ZQAlgorithmResultTheme::titleForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  (void)forWatch;
  return themeText(resultThemeFor(determination).title);
}

std::string ZQAlgorithmResultTheme::descriptiveTitleForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  (void)forWatch;
  const ResultTheme& theme = resultThemeFor(determination);
  return themeText(theme.descriptiveTitle ? theme.descriptiveTitle : theme.title);
}

platform::graphics::Color ZQAlgorithmResultTheme::colorForAlgorithmDetermination(
    const Determination& determination) {
  return resultThemeFor(determination).color;
}

std::string ZQAlgorithmResultTheme::analysisDescriptionForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  (void)forWatch;
  return themeText(resultThemeFor(determination).description);
}

std::optional<std::string> ZQAlgorithmResultTheme::disclaimerForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  (void)forWatch;
  if (!resultThemeFor(determination).heartAttackDisclaimer)
    return std::nullopt;
  return KVQLocalizedString::cannotDetectSignsOfHeartAttack();
}

std::optional<std::string> ZQAlgorithmResultTheme::additionalInformationForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  switch (resultThemeFor(determination).extra) {
    case ThemeExtra::none:
      return std::nullopt;
    case ThemeExtra::clinician:
      if (!forWatch)
        return themeText(
            "For additional analysis, send this EKG to our Clinician Review service or share it "
            "with your doctor.");
      return kvqFormatEvery(
          themeText("For additional analysis, go to the %@ App on your phone to send this EKG to "
                    "our Clinician Review service or share it with your doctor."),
          KVQManager::sharedInstance().appNameText());
    case ThemeExtra::watchSkin:
      if (!forWatch)
        return std::nullopt;
      return themeText(
          "The quality of your EKG recordings may be affected by dry skin and hair. Try wetting "
          "your skin and/or removing hair under PulsorBand’s sensor.");
  }
  return std::nullopt;
}

std::string ZQAlgorithmResultTheme::descriptionForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  std::string text = analysisDescriptionForAlgorithmDetermination(determination, forWatch);
  if (auto disclaimer = disclaimerForAlgorithmDetermination(determination, forWatch))
    text += "\n\n" + *disclaimer;
  if (auto additional = additionalInformationForAlgorithmDetermination(determination, forWatch))
    text += "\n\n" + *additional;
  return text;
}

}  // namespace ritmova
