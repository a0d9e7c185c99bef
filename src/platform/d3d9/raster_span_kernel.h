// The span loop, written once over a vector ops layer (`O`) and compiled for each instruction
// set. It computes exactly the integers of raster_pixel.h, a group of O::kPixels pixels at a
// time. Included only by the per-instruction-set span files, after their own target options.
#pragma once

#include <cstdint>

#include "platform/d3d9/raster_span.h"

namespace raster::detail {

enum class TexMode { None, Copy, Sample };
enum class BlendKind { Replace, Alpha, Add, Generic };

template <class O>
struct SpanKernel {
  using V = typename O::V;
  static constexpr int N = O::kPixels;
  static constexpr uint32_t kAllLanes = N == 8 ? 0xFFFFFFFFu : 0xFFFFu;  // all bytes of MoveMask8

  // round(x * f / 255) on 16-bit lanes: for p = x * f + 128 < 2^16, (p + (p >> 8)) >> 8 is
  // (p * 257) >> 16, the high half of one more multiplication.
  static V Mul255(V x, V f) {
    return O::MulHi16u(O::Add16(O::Mul16(x, f), O::Set16(128)), O::Set16(257));
  }
  static V Lerp(V a, V b, V w, V round) {
    V sum = O::Add16(O::Mul16(a, O::Sub16(O::Set16(256), w)), O::Mul16(b, w));
    return O::template Srl16<8>(O::Add16(sum, round));
  }
  static V Modulate(V a, V b) {
    V lo = Mul255(O::Lo8(a), O::Lo8(b)), hi = Mul255(O::Hi8(a), O::Hi8(b));
    return O::Pack16(lo, hi);
  }
  // Per-pixel 8-bit weights in 32-bit lanes, spread over the four channels of each pixel.
  static void Spread(V f, V* lo, V* hi) {
    V w = O::Or(f, O::template Sll32<16>(f));
    *lo = O::UnpackLo32(w, w);
    *hi = O::UnpackHi32(w, w);
  }
  static V ClampIndex(V i, V max) { return O::Min32(O::Max32(i, O::Zero()), max); }

  static V Bilinear(const Surface& tex, V s, V t) {
    V one = O::Set32(1), byte = O::Set32(0xFF), maxY = O::Set32(tex.height - 1);
    V ix = O::template Sra32<16>(s), iy = O::template Sra32<16>(t);
    V fx = O::And(O::template Srl32<8>(s), byte), fy = O::And(O::template Srl32<8>(t), byte);
    V y0 = ClampIndex(iy, maxY), y1 = ClampIndex(O::Add32(iy, one), maxY);
    V t00, t10, t01, t11;
    if (tex.width >= 2) {
      // Neighbouring texels read as pairs. Clamping moves the pair inside the row and puts the
      // whole weight on the texel the clamp selects, which gives the same result.
      V lastPair = O::Set32(tex.width - 2);
      V before = O::CmpGt32(O::Zero(), ix), after = O::CmpGt32(ix, lastPair);
      fx = O::Or(O::AndNot(O::Or(before, after), fx), O::And(after, O::Set32(256)));
      V x0 = ClampIndex(ix, lastPair);
      O::GatherPairs(tex, x0, y0, &t00, &t10);
      O::GatherPairs(tex, x0, y1, &t01, &t11);
    } else {
      t00 = t10 = O::Gather(tex, O::Zero(), y0);
      t01 = t11 = O::Gather(tex, O::Zero(), y1);
    }
    V wxl, wxh, wyl, wyh;
    Spread(fx, &wxl, &wxh);
    Spread(fy, &wyl, &wyh);
    V zero = O::Zero(), half = O::Set16(128);
    V lo = Lerp(Lerp(O::Lo8(t00), O::Lo8(t10), wxl, zero),
                Lerp(O::Lo8(t01), O::Lo8(t11), wxl, zero), wyl, half);
    V hi = Lerp(Lerp(O::Hi8(t00), O::Hi8(t10), wxh, zero),
                Lerp(O::Hi8(t01), O::Hi8(t11), wxh, zero), wyh, half);
    return O::Pack16(lo, hi);
  }

  static V Point(const Surface& tex, V s, V t) {
    V halfTexel = O::Set32(0x8000);
    V ix = O::template Sra32<16>(O::Add32(s, halfTexel));
    V iy = O::template Sra32<16>(O::Add32(t, halfTexel));
    return O::Gather(tex, ClampIndex(ix, O::Set32(tex.width - 1)),
                     ClampIndex(iy, O::Set32(tex.height - 1)));
  }

  static V Factor(BlendFactor f, V s, V d) {
    V full = O::Set16(255);
    switch (f) {
      case BlendFactor::Zero:
      case BlendFactor::InvDestAlpha:
        return O::Zero();
      case BlendFactor::One:
      case BlendFactor::DestAlpha:
        return full;
      case BlendFactor::SrcColor:
        return s;
      case BlendFactor::InvSrcColor:
        return O::Sub16(full, s);
      case BlendFactor::SrcAlpha:
        return O::Alpha16(s);
      case BlendFactor::InvSrcAlpha:
        return O::Sub16(full, O::Alpha16(s));
      case BlendFactor::DestColor:
        return d;
      case BlendFactor::InvDestColor:
        return O::Sub16(full, d);
    }
    return O::Zero();
  }

  template <BlendKind K>
  static V BlendHalf(V s, V d, const Shading& sh) {
    if constexpr (K == BlendKind::Alpha) {
      V a = O::Alpha16(s);
      return O::Add16(Mul255(s, a), Mul255(d, O::Sub16(O::Set16(255), a)));
    } else if constexpr (K == BlendKind::Add) {
      return O::Add16(Mul255(s, O::Alpha16(s)), d);
    } else {
      return O::Add16(Mul255(s, Factor(sh.srcBlend, s, d)), Mul255(d, Factor(sh.destBlend, s, d)));
    }
  }

  // Blends `n` (at most N) source pixels into dst; every pixel written gets alpha 0xFF.
  // `whole`: all N pixels at dst may be read and written, those past `n` get their own value.
  template <BlendKind K>
  static void Store(uint32_t* dst, int n, bool whole, V src, const Shading& sh) {
    V alpha = O::Set32(0xFF000000u), out, d = O::Zero();
    if constexpr (K == BlendKind::Replace) {
      out = O::Or(src, alpha);
      if (n < N && whole) d = O::Load(dst);
    } else {
      d = whole ? O::Load(dst) : O::LoadPart(dst, n);
      out = O::Or(d, alpha);
      V a = O::And(src, alpha);
      bool transparent = (K == BlendKind::Alpha || K == BlendKind::Add) &&
                         O::MoveMask8(O::CmpEq32(a, O::Zero())) == kAllLanes;
      if (transparent) {
        // The colour stays; only an alpha byte that is not yet 0xFF needs writing.
        if (O::MoveMask8(O::CmpEq32(d, out)) == kAllLanes) return;
      } else if (K == BlendKind::Alpha && O::MoveMask8(O::CmpEq32(a, alpha)) == kAllLanes) {
        out = src;  // all opaque
      } else {
        V lo = BlendHalf<K>(O::Lo8(src), O::Lo8(d), sh);
        V hi = BlendHalf<K>(O::Hi8(src), O::Hi8(d), sh);
        out = O::Or(O::Pack16(lo, hi), alpha);
      }
    }
    if (n == N) {
      O::Store(dst, out);
    } else if (whole) {
      O::Store(dst, O::Select(O::Lanes(n), out, d));
    } else {
      O::StorePart(dst, out, n);
    }
  }

  // Diffuse colours of the pixels of one group, stepping along the span.
  struct Diffuse {
    V q[4] = {}, step = {};  // zeroed so that the compiler sees them set: only a started one steps
    V Next() {
      V out = O::PackColors(q);
      Skip();
      return out;
    }
    void Skip() {
      // Written out so that the four stay in registers.
      q[0] = O::Add32(q[0], step);
      q[1] = O::Add32(q[1], step);
      q[2] = O::Add32(q[2], step);
      q[3] = O::Add32(q[3], step);
    }
  };

  template <TexMode T, bool kWhite, BlendKind K>
  static void Run(const Shading& sh, const Span& span) {
    // Read once: the stores through dst may alias anything, so a field used in the loop would
    // be read again for every group.
    uint32_t* dst = reinterpret_cast<uint32_t*>(span.dst);
    const int32_t count = span.count, room = span.room, split = span.split;
    const bool constantColor = span.constantColor, linear = sh.filter == Filter::Linear;
    const Surface tex = sh.texture;
    const uint32_t* texels = nullptr;
    if constexpr (T == TexMode::Copy) {
      int32_t ix = TexelIndex(sh, span.s), iy = TexelIndex(sh, span.t);
      texels =
          reinterpret_cast<const uint32_t*>(tex.bits + static_cast<intptr_t>(iy) * tex.pitch) + ix;
    }
    V s = O::Ramp(span.s, span.ds), t = O::Ramp(span.t, span.dt);
    V ds = O::Set32(static_cast<int32_t>(static_cast<uint32_t>(span.ds) * N));
    V dt = O::Set32(static_cast<int32_t>(static_cast<uint32_t>(span.dt) * N));
    Diffuse diffuse, second;
    V constant = O::Set32(static_cast<int32_t>(span.diffuse));
    if (!kWhite && !constantColor) {
      O::StartColors(span.color, span.dcolor, diffuse.q, &diffuse.step);
      if (split > 0) O::StartColors(span.color2, span.dcolor2, second.q, &second.step);
    }
    // The diffuse colours of the group at pixel i; groups come in order. Before the split the
    // second colour only keeps pace, after it the first is not needed.
    auto colour = [&](int32_t i) {
      if (constantColor) return constant;
      if (split <= 0) return diffuse.Next();
      if (i + N <= split) {
        second.Skip();
        return diffuse.Next();
      }
      if (i >= split) return second.Next();
      V before = diffuse.Next();
      return O::Select(O::Lanes(split - i), before, second.Next());
    };
    auto group = [&](int32_t i, int n) {
      V src;
      if constexpr (T == TexMode::None) {
        src = kWhite ? O::Set32(-1) : colour(i);
      } else {
        if constexpr (T == TexMode::Copy) {
          src = n == N ? O::Load(texels + i) : O::LoadPart(texels + i, n);
        } else {
          src = linear ? Bilinear(tex, s, t) : Point(tex, s, t);
          s = O::Add32(s, ds);
          t = O::Add32(t, dt);
        }
        if constexpr (!kWhite) src = Modulate(src, colour(i));
      }
      Store<K>(dst + i, n, n == N || i + N <= room, src, sh);
    };

    int32_t i = 0;
    for (; i + N <= count; i += N) group(i, N);
    if (i < count) group(i, count - i);
  }

  template <TexMode T, bool kWhite>
  static void ByBlend(const Shading& sh, const Span& span) {
    bool replace =
        !sh.alphaBlend || (sh.srcBlend == BlendFactor::One && sh.destBlend == BlendFactor::Zero);
    if (replace) return Run<T, kWhite, BlendKind::Replace>(sh, span);
    if (sh.srcBlend == BlendFactor::SrcAlpha && sh.destBlend == BlendFactor::InvSrcAlpha) {
      return Run<T, kWhite, BlendKind::Alpha>(sh, span);
    }
    if (sh.srcBlend == BlendFactor::SrcAlpha && sh.destBlend == BlendFactor::One) {
      return Run<T, kWhite, BlendKind::Add>(sh, span);
    }
    Run<T, kWhite, BlendKind::Generic>(sh, span);
  }

  template <TexMode T>
  static void ByDiffuse(const Shading& sh, const Span& span) {
    if (span.constantColor && span.diffuse == 0xFFFFFFFFu) return ByBlend<T, true>(sh, span);
    ByBlend<T, false>(sh, span);
  }

  // The texel a coordinate selects when its filter weight is zero.
  static int32_t TexelIndex(const Shading& sh, int32_t c) {
    uint32_t shifted = static_cast<uint32_t>(c) + (sh.filter == Filter::Linear ? 0 : 0x8000);
    return static_cast<int32_t>(shifted) >> 16;
  }

  // A texel-aligned span at one texel per pixel reads the texture row as it stands: the same
  // texels the filter would return with zero weights on the neighbours.
  static bool IsCopy(const Shading& sh, const Span& span) {
    if (span.ds != 0x10000 || span.dt != 0) return false;
    if (sh.filter == Filter::Linear && ((span.s | span.t) & 0xFF00) != 0) return false;
    int32_t ix = TexelIndex(sh, span.s), iy = TexelIndex(sh, span.t);
    return ix >= 0 && ix <= sh.texture.width - span.count && iy >= 0 && iy < sh.texture.height;
  }

  static void Shade(const Shading& sh, const Span& span) {
    if (!sh.texture.bits) return ByDiffuse<TexMode::None>(sh, span);
    if (IsCopy(sh, span)) return ByDiffuse<TexMode::Copy>(sh, span);
    ByDiffuse<TexMode::Sample>(sh, span);
  }
};

}  // namespace raster::detail
