// A recorded list of state settings that Apply replays on the device that recorded it.
#pragma once

#include <vector>

#include "platform/d3d9.h"
#include "platform/d3d9/device_states.h"
#include "platform/d3d9/ref_counted.h"

namespace d3d9 {

class Device9;

class StateBlock9 final : public RefCounted<IDirect3DStateBlock9> {
 public:
  // Takes over the references of the recorded textures; holds one on the device.
  StateBlock9(Device9* device, std::vector<StateChange> changes);

  HRESULT Apply() override;

 private:
  ~StateBlock9() override;

  Device9* device_;
  std::vector<StateChange> changes_;
};

}  // namespace d3d9
