/*
 * Tests the texel operations (fill, monotone, mask and copy) on a locked texture level. Each case
 * makes a texture through the fixture's Make, locks it and runs an operation on a TexelArea built
 * from the lock. It then unlocks the texture and reads the whole level back with Level. Inside the
 * requested area the texels must follow the operation's rule, and every other texel must still
 * hold kUntouched. The suite runs twice, once per bool fixture parameter, under the names Plain
 * and EnlargingPadded.
 */
#include "graphics/texture_texels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "graphics/texture_device_fixture.h"
#include "script/args.h"

namespace {

// The area takes its bits and pitch from the current lock, so it is only usable between Lock and
// Unlock.
TexelArea Locked(TextureObject* object) {
  return TexelArea{static_cast<uint8_t*>(object->lock.pBits), object->lock.Pitch, object->width,
                   object->height};
}

// One table row: the value written to every texel of the area first, the operation, and the value
// each of those texels must hold after it.
struct TexelCase {
  std::string what;
  uint32_t before;
  std::function<void(const TexelArea&)> operation;
  uint32_t after;
};

std::vector<TexelCase> TexelCases() {
  auto fill = [](double number) {
    return [number](const TexelArea& area) { FillTexels(area, ColorFromNumber(number)); };
  };
  auto monotone = [](uint32_t color) {
    return [color](const TexelArea& area) { MonotoneTexels(area, color); };
  };
  auto mask = [](const TexelArea& area) { MaskTexels(area); };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In the fill rows a number is truncated toward zero and then wrapped to 32 bits, so 2^32 + 5
  // gives 5, -1.9 gives 0xFFFFFFFF, and 2^63 - 1024 gives 0xFFFFFC00. NaN, the infinities and
  // magnitudes of 2^63 or more give 0. In the monotone rows the channels 0x1F, 0x14 and 0x0A
  // average to 0x14, which white keeps in all three channels and red keeps only in red. Mask sets
  // the colour to white where alpha is nonzero and clears the whole texel where it is 0.
  return {
      {"fill opaque green", 0x12345678, fill(4278255360.0), 0xFF00FF00},
      {"fill 0xFF000000", 0x12345678, fill(4278190080.0), 0xFF000000},
      {"fill -1", 0, fill(-1), 0xFFFFFFFF},
      {"fill a signed 32-bit colour", 0, fill(-16777216), 0xFF000000},
      {"fill 0", 0x12345678, fill(0), 0},
      {"fill truncates 1.9", 0, fill(1.9), 1},
      {"fill truncates -1.9", 0, fill(-1.9), 0xFFFFFFFF},
      {"fill 2^32", 0x12345678, fill(4294967296.0), 0},
      {"fill 2^32 + 5", 0, fill(4294967301.0), 5},
      {"fill just below 2^63", 0, fill(9223372036854774784.0), 0xFFFFFC00},
      {"fill 2^63", 0x12345678, fill(9223372036854775808.0), 0},
      {"fill -2^63", 0x12345678, fill(-9223372036854775808.0), 0},
      {"fill below -2^63", 0x12345678, fill(-1e19), 0},
      {"fill NaN", 0x12345678, fill(nan), 0},
      {"fill infinity", 0x12345678, fill(inf), 0},
      {"fill minus infinity", 0x12345678, fill(-inf), 0},
      {"monotone white", 0x801F140A, monotone(0xFFFFFFFF), 0x80141414},
      {"monotone red", 0x801F140A, monotone(0x00FF0000), 0x80140000},
      {"monotone grey tint", 0xFFFFFFFF, monotone(0x00808080), 0xFF808080},
      {"monotone blue of red", 0x01FF0000, monotone(0x000000FF), 0x01000055},
      {"monotone ignores the colour's alpha", 0x40102030, monotone(0x00FFFFFF), 0x40202020},
      {"monotone leaves alpha 0 alone", 0x00123456, monotone(0xFFFFFFFF), 0x00123456},
      {"mask alpha 1", 0x01123456, mask, 0x01FFFFFF},
      {"mask opaque black", 0xFF000000, mask, 0xFFFFFFFF},
      {"mask alpha 0", 0x00123456, mask, 0x00000000},
  };
}

class TexelTest : public TextureDeviceTest {};

// Each operation on a 5 x 3 area, one lock, as the script methods do it: the texels of the
// area change by the rule, every other texel of the level (and its row padding) stays.
TEST_P(TexelTest, OperationsChangeTheRequestedAreaOnly) {
  // Each case gets a new texture, so no case sees texels left by an earlier one.
  for (const TexelCase& c : TexelCases()) {
    TextureObject* object = Make(5, 3);
    object->Lock();
    FillTexels(Locked(object), c.before);
    c.operation(Locked(object));
    object->Unlock();
    // Level holds the whole level, not just 5 x 3, so the loop also checks that nothing past the
    // area's right and bottom edges was written.
    std::vector<std::vector<uint32_t>> level = Level(object);
    for (size_t y = 0; y < level.size(); ++y) {
      for (size_t x = 0; x < level[y].size(); ++x) {
        bool inside = x < 5 && y < 3;
        ASSERT_EQ(level[y][x], inside ? c.after : kUntouched)
            << c.what << " at " << x << "," << y << std::hex << " got 0x" << level[y][x];
      }
    }
    object->Release();
  }
}

TEST_P(TexelTest, CopyTakesTheSourceAreaRowByRow) {
  TextureObject* source = Make(3, 2);
  TextureObject* copy = Make(3, 2);
  source->Lock();
  TexelArea from = Locked(source);
  for (int32_t y = 0; y < 2; ++y) {
    // Each source texel gets its own high byte (row-major index plus one) over 0xABCDEF; for
    // example, x = 2, y = 1 gives 0x06ABCDEF, so a shifted or swapped row shows up.
    for (int32_t x = 0; x < 3; ++x) from.Row(y)[x] = 0x01000000u * (y * 3 + x + 1) + 0xABCDEF;
  }
  // Both textures stay locked while copying, because CopyTexels reads the source area through the
  // source's lock.
  copy->Lock();
  CopyTexels(Locked(copy), from);
  copy->Unlock();
  source->Unlock();
  std::vector<std::vector<uint32_t>> level = Level(copy);
  for (size_t y = 0; y < level.size(); ++y) {
    for (size_t x = 0; x < level[y].size(); ++x) {
      uint32_t expected = x < 3 && y < 2 ? 0x01000000u * (y * 3 + x + 1) + 0xABCDEF : kUntouched;
      ASSERT_EQ(level[y][x], expected) << x << "," << y;
    }
  }
}

// The bool parameter is passed to the fixture, and the lambda turns it into the readable suite
// names.
INSTANTIATE_TEST_SUITE_P(Devices, TexelTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "EnlargingPadded" : "Plain";
                         });

}  // namespace
