// The reference count behind every object of the device: the Release that brings it to 0
// destroys the object.
#pragma once

#include <atomic>

#include "platform/win32/types.h"

namespace d3d9 {

template <typename Interface>
class RefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++references_; }

  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  ULONG references() const { return references_; }

 private:
  std::atomic<ULONG> references_{1};
};

}  // namespace d3d9
