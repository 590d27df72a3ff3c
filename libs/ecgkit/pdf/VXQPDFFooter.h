// VXQPDFFooter: the bottom of every page of the ECG report: an optional disclaimer line, then the
// identification line (the recorder software and the recording's UUID) with "Page p of n" at the
// right, all in the small font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VXQPDFComponents.h"

namespace ritmova {

class VXQPDFFooter : public VXQPDFComponentProtocol {
 public:
  VXQPDFFooter(const std::string& recorderSoftware,
               const std::string& ecgUuid,
               const std::optional<std::string>& disclaimer);

  void updateWithCurrentPage(int64_t page, int64_t totalPages);
  void drawInRect(const platform::graphics::Rect& rect,
                  platform::graphics::GraphicsContext& context) override;
  double defaultHeight() const override;

  const std::string& identificationText() const { return identificationText_; }
  // "*" and the disclaimer; absent without one.
  const std::optional<std::string>& disclaimerText() const { return disclaimerText_; }
  const std::string& pageOfText() const { return pageOfText_; }

 private:
  std::string identificationText_;
  std::optional<std::string> disclaimerText_;
  std::string pageOfText_;
};

}  // namespace ritmova
