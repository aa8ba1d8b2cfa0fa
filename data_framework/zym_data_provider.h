#pragma once

namespace zym {

// The server connection of a record type. The registry only stores it per type; its calls
// (requests, posts, sign-in) come with the server connection layer.
class ZymDataProvider {
 public:
  virtual ~ZymDataProvider() = default;
};

}  // namespace zym
