// What a device shares with the surfaces and textures it made: they may outlive the device's
// last reference and must still be able to wait for draws that read or write them.
#pragma once

#include <cstddef>

#include "platform/d3d9/raster.h"
#include "platform/d3d9/test_hooks.h"

namespace d3d9 {

struct DeviceContext {
  explicit DeviceContext(const d3d9test::DeviceOptions& deviceOptions) : options(deviceOptions) {}

  d3d9test::DeviceOptions options;
  raster::Rasterizer rasterizer;
  size_t bytesInUse = 0;
  // Render targets and state blocks alive: a reset needs them all released first.
  int resetBlockers = 0;
};

// The options tests set for devices created from now on.
d3d9test::DeviceOptions CurrentDeviceOptions();

}  // namespace d3d9
