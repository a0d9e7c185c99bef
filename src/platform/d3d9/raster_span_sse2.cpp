// The span loop on SSE2, four pixels at a time: the baseline of every x86-64 processor.
#include <emmintrin.h>

#include <cstring>

#include "platform/d3d9/raster_span_kernel.h"

namespace raster::detail {
namespace {

// Ops layer for SpanKernel, with four pixels per vector. Because MoveMask8 gives 16 bits here, the
// kernel's kAllLanes is 0xFFFF.
struct Sse2 {
  using V = __m128i;
  static constexpr int kPixels = 4;

  static V Zero() { return _mm_setzero_si128(); }
  static V Set32(int32_t v) { return _mm_set1_epi32(v); }
  static V Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int32_t>(v)); }
  static V Set16(int16_t v) { return _mm_set1_epi16(v); }
  // Unaligned load and store, so dst and texel rows need no 16-byte alignment.
  static V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  // Copies only n pixels into a zeroed buffer, so nothing past p + n is read and lanes past n come
  // back as zero.
  static V LoadPart(const uint32_t* p, int n) {
    alignas(16) uint32_t t[4] = {};
    std::memcpy(t, p, static_cast<size_t>(n) * 4);
    return _mm_load_si128(reinterpret_cast<const V*>(t));
  }
  // Only the first n lanes reach memory, and pixels past p + n are left untouched.
  static void StorePart(uint32_t* p, V v, int n) {
    alignas(16) uint32_t t[4];
    _mm_store_si128(reinterpret_cast<V*>(t), v);
    std::memcpy(p, t, static_cast<size_t>(n) * 4);
  }
  // Gives all-ones in lanes below n. For n = 2, lanes 0 and 1 pass 2 > 0 and 2 > 1, while lanes 2
  // and 3 are zero. Any n of 4 or more selects every lane, and n of zero or less selects none.
  static V Lanes(int n) { return _mm_cmpgt_epi32(_mm_set1_epi32(n), _mm_setr_epi32(0, 1, 2, 3)); }
  // Lanes of `mask` from a, the others from b.
  static V Select(V mask, V a, V b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
  // Unsigned high half of the 16-bit product, which is the final step of the kernel's Mul255.
  static V MulHi16u(V a, V b) { return _mm_mulhi_epu16(a, b); }
  template <int K>
  static V Srl16(V a) {
    return _mm_srli_epi16(a, K);
  }
  static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
  template <int K>
  static V Sra32(V a) {
    return _mm_srai_epi32(a, K);
  }
  template <int K>
  static V Srl32(V a) {
    return _mm_srli_epi32(a, K);
  }
  template <int K>
  static V Sll32(V a) {
    return _mm_slli_epi32(a, K);
  }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
  static V CmpGt32(V a, V b) { return _mm_cmpgt_epi32(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V Lo8(V a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  static V Hi8(V a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  static V Pack16(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
  static V UnpackLo32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
  static V UnpackHi32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
  // Shuffle 0xFF copies 16-bit lane 3 of each group of four into all four. After Lo8 or Hi8
  // widening, every channel of a pixel therefore holds that pixel's alpha.
  static V Alpha16(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
  static V CmpEq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
  static uint32_t MoveMask8(V a) { return static_cast<uint32_t>(_mm_movemask_epi8(a)); }
  // SSE2 has no signed 32-bit min or max, so both are built from a compare and a select.
  static V Min32(V a, V b) {
    V gt = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(gt, b), _mm_andnot_si128(gt, a));
  }
  static V Max32(V a, V b) {
    V gt = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(gt, a), _mm_andnot_si128(gt, b));
  }
  // Adds i steps to start in unsigned arithmetic, so large steps wrap rather than overflow.
  static int32_t At(int32_t start, int32_t step, int i) {
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(step) * i);
  }
  static V Ramp(int32_t start, int32_t step) {
    return _mm_setr_epi32(At(start, step, 0), At(start, step, 1), At(start, step, 2),
                          At(start, step, 3));
  }
  // Lane indices go through memory and each texel is read with memcpy, which needs no alignment.
  // There is no bounds check, so callers clamp x and y into the surface first.
  static V Gather(const Surface& tex, V x, V y) {
    alignas(16) int32_t xs[4], ys[4];
    _mm_store_si128(reinterpret_cast<V*>(xs), x);
    _mm_store_si128(reinterpret_cast<V*>(ys), y);
    uint32_t t[4];
    for (int i = 0; i < 4; ++i) {
      std::memcpy(&t[i], tex.bits + static_cast<intptr_t>(ys[i]) * tex.pitch + xs[i] * 4, 4);
    }
    return _mm_setr_epi32(static_cast<int32_t>(t[0]), static_cast<int32_t>(t[1]),
                          static_cast<int32_t>(t[2]), static_cast<int32_t>(t[3]));
  }
  // The texels at (x, y) and (x + 1, y) of each pixel.
  static void GatherPairs(const Surface& tex, V x, V y, V* left, V* right) {
    alignas(16) int32_t xs[4], ys[4];
    _mm_store_si128(reinterpret_cast<V*>(xs), x);
    _mm_store_si128(reinterpret_cast<V*>(ys), y);
    alignas(16) uint32_t pairs[4][2];
    for (int i = 0; i < 4; ++i) {
      // The eight bytes hold the texel and its right neighbour. The kernel keeps x at most width -
      // 2, so both texels lie inside the row.
      std::memcpy(pairs[i], tex.bits + static_cast<intptr_t>(ys[i]) * tex.pitch + xs[i] * 4, 8);
    }
    V a = _mm_load_si128(reinterpret_cast<const V*>(pairs[0]));          // L0 R0 L1 R1
    V b = _mm_load_si128(reinterpret_cast<const V*>(pairs[2]));          // L2 R2 L3 R3
    // Shuffle 0xD8 orders the dwords 0, 2, 1, 3, putting both left texels in the low half and both
    // right texels in the high half. Taking the low 64-bit halves of a2 and b2 then gives L0 L1 L2
    // L3, and the high halves give R0 R1 R2 R3.
    V a2 = _mm_shuffle_epi32(a, 0xD8), b2 = _mm_shuffle_epi32(b, 0xD8);  // L0 L1 R0 R1
    *left = _mm_unpacklo_epi64(a2, b2);
    *right = _mm_unpackhi_epi64(a2, b2);
  }
  // One vector per pixel holding its channels B, G, R, A in 16.16 fixed point.
  static void StartColors(const int32_t color[4], const int32_t dcolor[4], V q[4], V* step) {
    // Lane c of c and d is channel c, so q[i] ends up as the start colour plus i steps.
    V c = _mm_setr_epi32(color[0], color[1], color[2], color[3]);
    V d = _mm_setr_epi32(dcolor[0], dcolor[1], dcolor[2], dcolor[3]);
    // Each q[i] is start + i * d. The step to the next group of four pixels is d shifted left by
    // 2, that is 4 * d.
    for (int i = 0; i < 4; ++i) {
      q[i] = c;
      c = _mm_add_epi32(c, d);
    }
    *step = _mm_slli_epi32(d, 2);
  }
  // Keeps the integer part of each 16.16 channel and packs it with signed saturation to 16 bits,
  // then unsigned saturation to bytes. Values below 0 become 0 and values above 255 become 255,
  // matching the clamp in the scalar Channel.
  static V PackColors(const V q[4]) {
    V a = _mm_packs_epi32(_mm_srai_epi32(q[0], 16), _mm_srai_epi32(q[1], 16));
    V b = _mm_packs_epi32(_mm_srai_epi32(q[2], 16), _mm_srai_epi32(q[3], 16));
    return _mm_packus_epi16(a, b);
  }
};

}  // namespace

// SSE2 instance of the shared kernel, one of the two span functions BestSpanFunction returns.
void ShadeSpanSse2(const Shading& shading, const Span& span) {
  SpanKernel<Sse2>::Shade(shading, span);
}

}  // namespace raster::detail
