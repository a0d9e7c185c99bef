// The span loop on AVX2, eight pixels at a time, chosen at run time where the processor has it.
// Every header is read before the target switch so that nothing shared is compiled for AVX2.
#include <immintrin.h>

#include <cstdint>

#include "platform/d3d9/raster_span.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "platform/d3d9/raster_span_kernel.h"

namespace raster::detail {
namespace {

// 256-bit registers work as two 128-bit halves for unpacking and packing: pixels 0-3 in the
// low half and 4-7 in the high half, which the kernel's per-half steps keep in order.
struct Avx2 {
  using V = __m256i;
  static constexpr int kPixels = 8;

  static V Zero() { return _mm256_setzero_si256(); }
  static V Set32(int32_t v) { return _mm256_set1_epi32(v); }
  static V Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int32_t>(v)); }
  static V Set16(int16_t v) { return _mm256_set1_epi16(v); }
  static V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static V Lanes(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  }
  static V LoadPart(const uint32_t* p, int n) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), Lanes(n));
  }
  static void StorePart(uint32_t* p, V v, int n) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), Lanes(n), v);
  }
  // Lanes of `mask` from a, the others from b.
  static V Select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V MulHi16u(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  template <int K>
  static V Srl16(V a) {
    return _mm256_srli_epi16(a, K);
  }
  static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
  template <int K>
  static V Sra32(V a) {
    return _mm256_srai_epi32(a, K);
  }
  template <int K>
  static V Srl32(V a) {
    return _mm256_srli_epi32(a, K);
  }
  template <int K>
  static V Sll32(V a) {
    return _mm256_slli_epi32(a, K);
  }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
  static V CmpGt32(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V Lo8(V a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
  static V Hi8(V a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
  static V Pack16(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
  static V UnpackLo32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
  static V UnpackHi32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
  static V Alpha16(V a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
  static V CmpEq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  static uint32_t MoveMask8(V a) { return static_cast<uint32_t>(_mm256_movemask_epi8(a)); }
  static V Min32(V a, V b) { return _mm256_min_epi32(a, b); }
  static V Max32(V a, V b) { return _mm256_max_epi32(a, b); }
  static V Ramp(int32_t start, int32_t step) {
    V steps =
        _mm256_mullo_epi32(_mm256_set1_epi32(step), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    return _mm256_add_epi32(_mm256_set1_epi32(start), steps);
  }
  // Rows are whole texels apart: Draw takes only surfaces whose pitch is a multiple of 4.
  static V Gather(const Surface& tex, V x, V y) {
    V index = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(tex.pitch / 4)), x);
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(tex.bits), index, 4);
  }
  // The texels at (x, y) and (x + 1, y) of each pixel, read as one 64-bit element.
  static void GatherPairs(const Surface& tex, V x, V y, V* left, V* right) {
    V index = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(tex.pitch / 4)), x);
    const auto* base = reinterpret_cast<const long long*>(tex.bits);
    V a = _mm256_i32gather_epi64(base, _mm256_castsi256_si128(index), 4);       // pixels 0-3
    V b = _mm256_i32gather_epi64(base, _mm256_extracti128_si256(index, 1), 4);  // pixels 4-7
    V order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);  // L0 L1 L2 L3 R0 R1 R2 R3
    a = _mm256_permutevar8x32_epi32(a, order);
    b = _mm256_permutevar8x32_epi32(b, order);
    *left = _mm256_permute2x128_si256(a, b, 0x20);
    *right = _mm256_permute2x128_si256(a, b, 0x31);
  }
  // Vector k holds the channels B, G, R, A of pixel k in its low half and of pixel k + 4 in its
  // high half, so that packing yields pixels 0-7 in order.
  static void StartColors(const int32_t color[4], const int32_t dcolor[4], V q[4], V* step) {
    __m128i c = _mm_setr_epi32(color[0], color[1], color[2], color[3]);
    __m128i d = _mm_setr_epi32(dcolor[0], dcolor[1], dcolor[2], dcolor[3]);
    __m128i d4 = _mm_slli_epi32(d, 2);
    for (int i = 0; i < 4; ++i) {
      q[i] = _mm256_set_m128i(_mm_add_epi32(c, d4), c);
      c = _mm_add_epi32(c, d);
    }
    *step = _mm256_broadcastsi128_si256(_mm_slli_epi32(d, 3));
  }
  static V PackColors(const V q[4]) {
    V a = _mm256_packs_epi32(_mm256_srai_epi32(q[0], 16), _mm256_srai_epi32(q[1], 16));
    V b = _mm256_packs_epi32(_mm256_srai_epi32(q[2], 16), _mm256_srai_epi32(q[3], 16));
    return _mm256_packus_epi16(a, b);
  }
};

}  // namespace

void ShadeSpanAvx2(const Shading& shading, const Span& span) {
  SpanKernel<Avx2>::Shade(shading, span);
}

}  // namespace raster::detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
