/*
 * A state block holds a reference on the device that recorded it and keeps the device's
 * resetBlockers raised until it is destroyed.
 */
#include "platform/d3d9/state_block.h"

#include <utility>

#include "platform/d3d9/device.h"

namespace d3d9 {

StateBlock9::StateBlock9(Device9* device, std::vector<StateChange> changes)
    : device_(device), changes_(std::move(changes)) {
  device_->AddRef();
  ++device_->context().resetBlockers;
}

StateBlock9::~StateBlock9() {
  for (const StateChange& change : changes_) {
    // Releases the texture references taken over at construction.
    if (change.texture) change.texture->Release();
  }
  --device_->context().resetBlockers;
  device_->Release();
}

HRESULT StateBlock9::Apply() { return device_->ApplyStateBlock(this, changes_); }

}  // namespace d3d9
