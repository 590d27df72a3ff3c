/*
 * Turns an error code into a platform error in the reader's domain, adding user-facing texts for
 * the codes that have them.
 */
#include "DIError.h"

#include "DIParamReader.h"

namespace identra {

platform::Error makeDIError(int64_t code) {
  auto withTexts = [code](const char* description, const char* suggestion) {
    return platform::Error(DIErrorDomain, code,
                           platform::Dictionary{{"NSLocalizedDescription", description},
                                                {"NSLocalizedRecoverySuggestion", suggestion}});
  };
  switch (code) {
    case kDIErrorNotSupported:
      return withTexts("The specified peripheral is not supported.",
                       "You can set supported device to peripheral.");
    case kDIErrorProcessing:
      return withTexts("The specified peripheral is processing.",
                       "Please wait for completion before this function call.");
    // Codes without texts, unknown ones included, still give a usable error that carries just the
    // domain and the code.
    default:
      return platform::Error(DIErrorDomain, code);
  }
}

}  // namespace identra
