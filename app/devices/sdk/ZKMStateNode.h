// ZKMStateNode: a state's place in its machine's tree. The machine owns the nodes and each node
// owns its state; a node knows its parent without owning it. Two nodes are equal when their
// states are of the same class, and hash alike then.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "devices/sdk/ZKMState.h"

namespace vantaline::sdk {

class ZKMStateNode : public platform::Object, public std::enable_shared_from_this<ZKMStateNode> {
 public:
  ZKMStateNode(std::shared_ptr<ZKMState> state, const std::shared_ptr<ZKMStateNode>& parent);

  const std::shared_ptr<ZKMState>& state() const { return state_; }
  std::shared_ptr<ZKMStateNode> parentStateNode() const { return parentStateNode_.lock(); }
  // The nodes from the root down to this one.
  std::vector<std::shared_ptr<ZKMStateNode>> stateNodeHierarchy() const;

  bool isEqual(const ZKMStateNode& other) const;
  size_t hash() const;
  // The node's own description followed by its state's class name in brackets.
  std::string description() const override;

  // Hash and equality for sets of nodes.
  struct Hash {
    size_t operator()(const std::shared_ptr<ZKMStateNode>& node) const { return node->hash(); }
  };
  struct Equal {
    bool operator()(const std::shared_ptr<ZKMStateNode>& a,
                    const std::shared_ptr<ZKMStateNode>& b) const {
      return a->isEqual(*b);
    }
  };

 private:
  const std::shared_ptr<ZKMState> state_;
  const std::weak_ptr<ZKMStateNode> parentStateNode_;
};

}  // namespace vantaline::sdk
