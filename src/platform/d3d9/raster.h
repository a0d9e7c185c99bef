// The software rasterizer behind the device's DrawPrimitiveUP, Clear and presenting copies:
// pre-transformed triangles with Direct3D 9's rules, fills and copies of 32-bit surfaces. All
// are queued and run on worker threads; Flush() must come before anything reads the target or
// changes a texture still in use.
#pragma once

#include <cstdint>

namespace raster {

// Memory layout B, G, R, A per texel; rows top-down, `pitch` bytes apart, a multiple of 4 (a
// draw on or from a surface with another pitch draws nothing).
struct Surface {
  uint8_t* bits;
  int32_t width;
  int32_t height;
  int32_t pitch;
};

// Pre-transformed vertex: position in pixels, diffuse colour 0xAARRGGBB, texture coordinates.
struct Vertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};

// Direct3D's numbering, so device states map straight onto these.
enum class BlendFactor : uint8_t {
  Zero = 1,
  One = 2,
  SrcColor = 3,
  InvSrcColor = 4,
  SrcAlpha = 5,
  InvSrcAlpha = 6,
  DestAlpha = 7,
  InvDestAlpha = 8,
  DestColor = 9,
  InvDestColor = 10,
};

enum class Filter : uint8_t { Point, Linear };

enum class Topology : uint8_t { TriangleList, TriangleStrip };

struct DrawState {
  const Surface* texture;  // null: the diffuse colour alone
  bool alphaBlend;
  BlendFactor srcBlend;
  BlendFactor destBlend;
  Filter filter;  // addressing is always clamped
};

class Rasterizer {
 public:
  // Triangles queued before they are handed to the workers: large enough that waking them
  // costs the caller little (measured: 4,096 cost a 30,000-sprite frame 4 % on the queueing
  // thread), small enough that the workers draw while the caller is still queueing.
  static constexpr uint32_t kBatchTriangles = 16384;

  // 0 worker threads: as many as the machine has cores. The pixels written depend neither on
  // the number nor on the batch size: each row belongs to one worker, which applies the draws
  // in submission order.
  explicit Rasterizer(unsigned workerThreads = 0, uint32_t batchTriangles = kBatchTriangles);
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  // Copies the vertices (Vertex records, in memory of any alignment) and the state; the
  // surfaces must stay valid until Flush().
  // Every pixel a draw covers gets 0xFF in its alpha byte: targets are X8R8G8B8, and their
  // alpha reads as opaque for the DestAlpha and InvDestAlpha factors. A triangle with a NaN or
  // infinite position, or one beyond +-2^20 pixels, draws nothing. Called from one thread.
  void Draw(const Surface& target, const DrawState& state, Topology topology, const void* vertices,
            uint32_t primitiveCount);
  // Queues filling the whole target with `color`, written as it stands (alpha byte included).
  void Fill(const Surface& target, uint32_t color);
  // Queues copying the rectangle of `from` whose top-left pixel is (left, top) and whose size
  // is that of `to` into `to`, after the draws queued before it. The rectangle must lie within
  // `from`, and no draw may target `to` while the copy is queued.
  void Copy(const Surface& from, int32_t left, int32_t top, const Surface& to);
  // Hands everything queued to the workers and returns a mark that Done() and WaitFor() take:
  // the caller can go on queueing the next frame while the workers finish this one.
  uint64_t Mark();
  // Whether everything queued before `mark` has been written.
  bool Done(uint64_t mark);
  void WaitFor(uint64_t mark);
  // Waits until every queued draw has been written.
  void Flush();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace raster
