/*
 * Builds the report's errors through pdfError alone, so the domain and the absent link are set in
 * a single place.
 */
#include "PDFErrors.h"

#include "interface/KVQError.h"
#include "interface/KVQLocalizedString.h"

namespace ritmova {

platform::Error pdfError(int64_t code,
                         const std::optional<std::string>& title,
                         const std::optional<std::string>& message) {
  return KVQError::errorWithDomain(KVQErrorDomainPdf, code, title, message, std::nullopt);
}

platform::Error pdfMissingPropertyError(const std::string& message) {
  return pdfError(2, "The mandatory property is missing.", message);
}

// Takes no argument, so the error does not carry the cause of the drawing failure.
platform::Error pdfDrawingError() {
  return pdfError(0, KVQLocalizedString::somethingWentWrong(),
                  KVQLocalizedString::thereWasAnErrorCreatingTheEkgPDF());
}

}  // namespace ritmova
