/*
 * Gives states their readable names and default behaviour, and implements the tree nodes that hold
 * them. Names come from run-time type information, and nodes compare by the type of their state,
 * so which class a state has matters here, not which instance it is.
 */
#include "devices/sdk/ZKMState.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

#include "devices/sdk/ZKMStateNode.h"

namespace vantaline::sdk {

namespace zkmstate {

std::string demangledPlainName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // If demangling fails, the mangled name is used. The buffer belongs to the caller and is freed
  // below, where a null pointer does no harm.
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Drop the namespaces (outside template arguments).
  int depth = 0;
  // Moves past each "::" found outside angle brackets: "a::B<c::D>" becomes "B<c::D>", as the
  // inner "::" is met at depth 1.
  size_t start = 0;
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<')
      ++depth;
    else if (name[i] == '>')
      --depth;
    else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
      start = i + 2;
  }
  return name.substr(start);
}

std::string addressText(const void* object) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", object);
  return buffer;
}

}  // namespace zkmstate

std::string ZKMClassName(const std::type_info& type) {
  return zkmstate::demangledPlainName(type.name());
}

std::string ZKMStateClass::name() const {
  return zkmstate::demangledPlainName(type_.name());
}

bool ZKMState::shouldHandleEvent(uint64_t, const platform::Value&) {
  return false;
}

std::string ZKMState::description() const {
  return "<" + className() + ": " + zkmstate::addressText(this) + ">";
}

ZKMStateNode::ZKMStateNode(std::shared_ptr<ZKMState> state,
                           const std::shared_ptr<ZKMStateNode>& parent)
    : state_(std::move(state)), parentStateNode_(parent) {}

std::vector<std::shared_ptr<ZKMStateNode>> ZKMStateNode::stateNodeHierarchy() const {
  std::vector<std::shared_ptr<ZKMStateNode>> hierarchy;
  // Walks from this node up to the root and inserts at the front, so the root comes first and this
  // node last. shared_from_this needs the node to be owned by a shared_ptr already.
  for (auto node = std::const_pointer_cast<ZKMStateNode>(shared_from_this()); node;
       node = node->parentStateNode())
    hierarchy.insert(hierarchy.begin(), node);
  return hierarchy;
}

bool ZKMStateNode::isEqual(const ZKMStateNode& other) const {
  const ZKMState& mine = *state_;
  const ZKMState& theirs = *other.state_;
  // Compares exact dynamic types, so a subclass is not equal to its base, unlike
  // ZKMStateClass::isKindOf. hash() uses the same type, which keeps equal nodes on equal hashes.
  return typeid(mine) == typeid(theirs);
}

size_t ZKMStateNode::hash() const {
  const ZKMState& mine = *state_;
  return std::type_index(typeid(mine)).hash_code();
}

std::string ZKMStateNode::description() const {
  return "<ZKMStateNode: " + zkmstate::addressText(this) + ">[" + state_->className() + "]";
}

}  // namespace vantaline::sdk
