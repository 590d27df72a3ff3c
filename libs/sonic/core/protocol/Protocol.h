// Protocol: marks a stage as a frame decoder of one of the library's protocols.
#pragma once

namespace sonolink {

class Protocol {
 public:
  virtual ~Protocol() = default;
};

}  // namespace sonolink
