// The report's errors: every failure of the PDF report and its presentation is a KVQError of
// KVQErrorDomainPdf without a link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace ritmova {

platform::Error pdfError(int64_t code,
                         const std::optional<std::string>& title,
                         const std::optional<std::string>& message);
// Code 2, "The mandatory property is missing." with the message.
platform::Error pdfMissingPropertyError(const std::string& message);
// Code 0: "Something went wrong." / "There was an error creating the EKG PDF. ...".
platform::Error pdfDrawingError();

}  // namespace ritmova
