// Text validation, parsing and formatting: e-mail and password checks of the forms, numbers typed
// by the user, number display, version comparison, slicing a text between separators, and the
// lookup of one of the app's classes by name. The keyed digest of texts is hmacSHA256Hex
// (ui/Hmac.h), over the whole UTF-8 bytes. Pure functions of their input (and of the phone's
// locale for the decimal readings); any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Object;
}

namespace vantaline {

// The whole text matches "[A-Z0-9a-z._%+-]+@(?!.*?\.\.)[A-Za-z0-9.-]+\.[A-Za-z]{2,200}" and holds
// no ".@".
bool isValidEmail(const std::string& text);
// The whole text matches the pass-phrase rule (true) or the password rule (false).
bool isValidPassword(const std::string& text, bool usingPassphraseRule);
// At least one Unicode number and one Unicode letter.
bool containsLetterAndNumber(const std::string& text);
// The text without the white space and line breaks at either end.
std::string trimmedText(const std::string& text);
// The ASCII digits of the text, in order.
std::string digitsOnly(const std::string& text);
// The text is exactly "1".
bool isOneFlag(const std::string& text);
// A finite number typed in the phone's locale, read with "." and then with "," as decimal
// separator: 0 (or nullopt) for an empty text, one that neither reading accepts, and the words
// for no number and infinity.
double decimalDoubleValue(const std::string& text);
std::optional<double> optionalDecimalDoubleValue(const std::string& text);
// The leading number of the text ("." as decimal mark, 0 without one) as a 32-bit float, shown in
// "en-GB" decimal style ("1,234.5", at most three fraction digits); nullopt only when the
// formatter gives nothing.
std::optional<std::string> decimalFormatted(const std::string& text);
// Numeric comparison of digit runs ("7.10.0" is above "7.9.0"); false when either text is empty
// and for equal versions.
bool isVersionGreaterThan(const std::string& version, const std::string& other);
bool isVersionLessThan(const std::string& version, const std::string& other);
// The last piece after splitting at `afterLast`, then the first piece of that after splitting at
// `upTo`.
std::string slice(const std::string& text, const std::string& afterLast, const std::string& upTo);

// One of the app's classes, found by name in the class registry.
struct AppClass {
  std::string name;
  std::shared_ptr<platform::Object> instantiate() const;
};
// The registered class of that name; nullopt when the information dictionary names no
// executable ("CFBundleExecutable") or no class has the name. A main bundle without an
// information dictionary is a fatal error.
std::optional<AppClass> classNamed(const std::string& name);

}  // namespace vantaline
