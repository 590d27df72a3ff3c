/*
 * Turns a determination text, or a result type, into the titles, colour and wording shown for it.
 * The by-determination methods first map the text to a type and then hand over to the by-type
 * methods, some of them through the description spec. The by-type methods read one row of a
 * constant table whose row number is the type's numeric value, so the enum and the table must
 * change together. Rows hold lookup keys, not finished texts, and the keys are resolved again on
 * each call. The watch flag affects only the additional text.
 */
#include "screens/ZQAlgorithmResultTheme.h"

#include "analysis-interface/AlgorithmRunner.h"
#include "interface/BundleUtils.h"
#include "interface/KVQEcgEvaluation.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQManager.h"
#include "interface/KVQStringFormat.h"
#include "ui/ZQColor.h"

namespace ritmova {

namespace {

// A lookup that yields no text becomes an empty string, so callers always get a string and never
// test for absence. The second argument is the note handed to the lookup along with the key.
std::string themeText(const char* key, const char* comment = "") {
  return BundleUtils::kvq_localizedStringForkey(key, comment).value_or("");
}

// What a row may add after its description: clinician gives a text on both devices in two
// wordings, watchSkin gives one on the watch only.
enum class ThemeExtra { none, clinician, watchSkin };
enum class ThemeColor { greyTwo, yellow, green, atrialFibrillation };

// One result type: its texts (localisation keys), colour and what follows the description.
struct ResultTheme {
  const char* title;
  const char* descriptiveTitle;  // nullptr: the title
  ThemeColor color;
  const char* description;
  bool heartAttackDisclaimer;
  ThemeExtra extra;
  // Both notes come last with defaults so that most rows can omit them. They are positional: a row
  // that needs only the description note, such as Normal, must still give "" for the title note.
  const char* titleComment = "";
  const char* descriptionComment = "";
};

// Finds the row by position, not by search. The reference is to a function-local static, so it
// stays valid after the call.
const ResultTheme& resultThemeFor(ZQAlgorithmResultType type) {
  // Rows must stay in the numeric order of ZQAlgorithmResultType: type 3 reads the "Too short" row
  // and type 9 the "Unreadable" row. A row inserted in the middle would shift the texts and
  // colours of the types after it.
  static const ResultTheme kResultThemes[] = {
      {"Unsupported - Update App", nullptr, ThemeColor::greyTwo, "Unsupported - Update App", true,
       ThemeExtra::none},
      {"No Analysis", nullptr, ThemeColor::greyTwo,
       "There is too much interference in this recording to provide an analysis.", false,
       ThemeExtra::none},
      {"Unclassified", nullptr, ThemeColor::yellow,
       "Atrial fibrillation was not detected and your EKG does not fall under the algorithmic "
       "classifications of Normal, Bradycardia, or Tachycardia. This may be caused by other "
       "arrhythmias, unusually fast or slow heart rates, or poor quality recordings.",
       true, ThemeExtra::clinician},
      {"Too short", "Your EKG recording was interrupted", ThemeColor::greyTwo,
       "Your EKG recording must be at least 30 seconds to allow Lumetric algorithms to perform an "
       "analysis.",
       false, ThemeExtra::none},
      {"Too long", "Recording is too long to analyze", ThemeColor::greyTwo,
       "Lumetric is not able to provide an analysis on EKG recordings longer than 5 minutes.",
       false, ThemeExtra::none},
      {"Normal", nullptr, ThemeColor::green, "No rhythm abnormalities detected in your EKG.", true,
       ThemeExtra::none, "", "Descriptive text informing the user of their normal EKG result"},
      {"Possible Atrial Fibrillation", nullptr, ThemeColor::atrialFibrillation,
       "Your EKG shows signs of Atrial Fibrillation.", true, ThemeExtra::clinician,
       "Full length label for AF"},
      {"Bradycardia", nullptr, ThemeColor::yellow,
       "Your heart rate is less than 50 beats per minute, which is slower than normal for most "
       "people. Atrial fibrillation was not detected.",
       true, ThemeExtra::none, "", "Descriptive text informing the user of bradycardia EKG result"},
      {"Tachycardia", nullptr, ThemeColor::yellow,
       "Your heart rate is faster than 100 beats per minute. This can be normal with stress or "
       "physical activity. Atrial fibrillation was not detected.",
       true, ThemeExtra::none, "", "Descriptive text informing the user of tachycardia EKG result"},
      {"Unreadable", "Recording is unreadable due to interference", ThemeColor::greyTwo,
       "There is too much interference in this recording. Please re-record the EKG. Try to relax "
       "and hold still, rest your arms, or move to a quiet location or away from electronics and "
       "machinery.",
       true, ThemeExtra::watchSkin},
  };
  // The enum is unsigned, so an upper bound is enough. A value such as 12 would index past the ten
  // rows and gets row 0 instead. A type added after Unreadable must also raise this bound, or it
  // shows as unsupported.
  return kResultThemes[type <= ZQAlgorithmResultTypeUnreadable ? uint64_t(type) : 0];
}

ZQAlgorithmResultType typeOf(const ZQAlgorithmResultTheme::Determination& determination) {
  return ZQAlgorithmResultTheme::algorithmResultTypeForEcgAlgorithmDetermination(determination);
}

// Gives nullopt, not an empty string, when nothing follows the description, because
// descriptionForAlgorithmResultType tests for presence, not length, before it adds a paragraph
// break.
std::optional<std::string> additionalInformation(ThemeExtra extra, bool forWatch) {
  switch (extra) {
    case ThemeExtra::none:
      return std::nullopt;
    case ThemeExtra::clinician:
      if (!forWatch)
        return themeText(
            "For additional analysis, send this EKG to our Clinician Review service or share it "
            "with your doctor.");
      // The watch wording is looked up with its %@ placeholder still in it and gets the app's name
      // afterwards, so the key does not depend on the name.
      return kvqFormatEvery(
          themeText("For additional analysis, go to the %@ App on your phone to send this EKG to "
                    "our Clinician Review service or share it with your doctor."),
          KVQManager::sharedInstance().appNameText());
    case ThemeExtra::watchSkin:
      // Unreadable therefore has additional text on the watch and none elsewhere.
      if (!forWatch)
        return std::nullopt;
      return themeText(
          "The quality of your EKG recordings may be affected by dry skin and hair. Try wetting "
          "your skin and/or removing hair under PulsorBand’s sensor.");
  }
  // Each case above returns, so only a value outside the enumerators gets here.
  return std::nullopt;
}

}  // namespace

ZQAlgorithmResultType ZQAlgorithmResultTheme::algorithmResultTypeForEcgAlgorithmDetermination(
    const Determination& determination) {
  // The presence test must come first: the support check dereferences the optional. Both failures
  // give type 0, whose texts ask for an app update.
  if (!determination ||
      !ZQEcgAlgorithmDetermination::isEcgAlgorithmDeterminationSupportedByClient(*determination))
    return ZQAlgorithmResultTypeUnsupported;
  // Each entry names its type, so the order here is independent of the row order in kResultThemes.
  static const std::pair<const char*, ZQAlgorithmResultType> kInOrder[] = {
      {KVQAlgorithmDeterminationNoAnalysis, ZQAlgorithmResultTypeNoAnalysis},
      {KVQAlgorithmDeterminationUnreadable, ZQAlgorithmResultTypeUnreadable},
      {KVQAlgorithmDeterminationTooShort, ZQAlgorithmResultTypeTooShort},
      {KVQAlgorithmDeterminationTooLong, ZQAlgorithmResultTypeTooLong},
      {KVQAlgorithmDeterminationUnclassified, ZQAlgorithmResultTypeUnclassified},
      {KVQAlgorithmDeterminationNormal, ZQAlgorithmResultTypeNormal},
      {KVQAlgorithmDeterminationAtrialFibrillation, ZQAlgorithmResultTypeAtrialFibrillation},
      {KVQAlgorithmDeterminationBradycardia, ZQAlgorithmResultTypeBradycardia},
      {KVQAlgorithmDeterminationTachycardia, ZQAlgorithmResultTypeTachycardia},
  };
  // Compares characters, not pointers, and needs an exact match, case included.
  for (const auto& [text, type] : kInOrder)
    if (*determination == text)
      return type;
  // Reached when the support check accepts a text that has no entry above. Such a text shows as
  // "No Analysis", not as "Unsupported", so a newly supported determination needs its own entry.
  return ZQAlgorithmResultTypeNoAnalysis;
}

std::string ZQAlgorithmResultTheme::titleForAlgorithmResultType(ZQAlgorithmResultType type,
                                                                bool abbreviated,
                                                                bool /*forWatch*/) {
  const ResultTheme& theme = resultThemeFor(type);
  // Only rows with a separate long title take this branch. Type 4 gives "Recording is too long to
  // analyze" here and "Too long" when abbreviated; type 5 gives "Normal" either way.
  if (!abbreviated && theme.descriptiveTitle)
    return themeText(theme.descriptiveTitle);
  return themeText(theme.title, theme.titleComment);
}

platform::graphics::Color ZQAlgorithmResultTheme::colorForAlgorithmResultType(
    ZQAlgorithmResultType type) {
  // There is no default case, so a compiler that checks enum switches can report a new ThemeColor
  // left out here. Grey leaves by break and shares the final return, which also serves as the
  // fallback.
  switch (resultThemeFor(type).color) {
    case ThemeColor::yellow:
      return ZQColor::yellow();
    case ThemeColor::green:
      return ZQColor::green();
    case ThemeColor::atrialFibrillation:
      return ZQColor::colorWithHex("#F68150", 1);
    case ThemeColor::greyTwo:
      break;
  }
  return ZQColor::greyTwo();
}

std::shared_ptr<KVQAlgorithmResultStringSpec>
ZQAlgorithmResultTheme::descriptionSpecForAlgorithmResultType(ZQAlgorithmResultType type,
                                                              bool forWatch) {
  const ResultTheme& theme = resultThemeFor(type);
  // Stays absent for No Analysis, Too short and Too long, whose rows have the flag off.
  std::optional<std::string> disclaimer;
  if (theme.heartAttackDisclaimer)
    disclaimer = KVQLocalizedString::cannotDetectSignsOfHeartAttack();
  // The description is always present in the spec, if perhaps empty, since themeText returns a
  // plain string; only the other two texts can be absent.
  return std::make_shared<KVQAlgorithmResultStringSpec>(
      themeText(theme.description, theme.descriptionComment), std::move(disclaimer),
      additionalInformation(theme.extra, forWatch));
}

// Joins the spec's texts into one to three paragraphs. Unreadable on the watch has three,
// Unreadable elsewhere two, and Too short just its description.
std::string ZQAlgorithmResultTheme::descriptionForAlgorithmResultType(ZQAlgorithmResultType type,
                                                                      bool forWatch) {
  auto spec = descriptionSpecForAlgorithmResultType(type, forWatch);
  std::string text = spec->algorithmDescription().value_or("");
  if (spec->disclaimer())
    text += "\n\n" + *spec->disclaimer();
  if (spec->additionalInformation())
    text += "\n\n" + *spec->additionalInformation();
  return text;
}

std::string ZQAlgorithmResultTheme::titleForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  // The literal is the abbreviated flag; descriptiveTitleForAlgorithmDetermination differs from
  // this method only in passing false.
  return titleForAlgorithmResultType(typeOf(determination), true, forWatch);
}

std::string ZQAlgorithmResultTheme::descriptiveTitleForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  return titleForAlgorithmResultType(typeOf(determination), false, forWatch);
}

platform::graphics::Color ZQAlgorithmResultTheme::colorForAlgorithmDetermination(
    const Determination& determination) {
  return colorForAlgorithmResultType(typeOf(determination));
}

std::shared_ptr<KVQAlgorithmResultStringSpec>
ZQAlgorithmResultTheme::descriptionSpecForAlgorithmDetermination(const Determination& determination,
                                                                 bool forWatch) {
  return descriptionSpecForAlgorithmResultType(typeOf(determination), forWatch);
}

std::string ZQAlgorithmResultTheme::analysisDescriptionForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  // The spec is a temporary that lives to the end of this statement. value_or copies the text out
  // before then, so the accessor's reference does not dangle.
  return descriptionSpecForAlgorithmDetermination(determination, forWatch)
      ->algorithmDescription()
      .value_or("");
}

std::optional<std::string> ZQAlgorithmResultTheme::disclaimerForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  // The accessor returns a reference into the temporary spec; returning by value copies it in
  // time. Changing the return type to a reference would leave it dangling.
  return descriptionSpecForAlgorithmDetermination(determination, forWatch)->disclaimer();
}

// Present for Unclassified and Possible Atrial Fibrillation on both devices, and for Unreadable
// only with forWatch true.
std::optional<std::string> ZQAlgorithmResultTheme::additionalInformationForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  return descriptionSpecForAlgorithmDetermination(determination, forWatch)->additionalInformation();
}

std::string ZQAlgorithmResultTheme::descriptionForAlgorithmDetermination(
    const Determination& determination,
    bool forWatch) {
  return descriptionForAlgorithmResultType(typeOf(determination), forWatch);
}

}  // namespace ritmova
