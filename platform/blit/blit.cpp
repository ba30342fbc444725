// Blit and Fill: pick the routine for the layouts and flags from the table of the best
// instruction set the machine runs. The tables are built once, on first use.
#include "platform/blit/detail/blit.h"

#include <cassert>

#include "platform/blit/detail/blit_drive.h"
#include "platform/blit/detail/isa.h"
#include "platform/blit/detail/blit_routines.h"

namespace vorn::plat {
namespace {

using blit_detail::RoutineTable;

[[maybe_unused]] bool Inside(const RECT& r, LONG width, LONG height) {
  return r.IsEmpty() || RECT{0, 0, width, height}.Contains(r);
}

struct Tables {
  std::array<RoutineTable, kBlitIsaCount> byIsa;
  BlitIsa best = BlitIsa::Portable;

  Tables() {
    RoutineTable& portable = byIsa[int(BlitIsa::Portable)];
    portable.blits.fill(BlitGeneric);
    portable.fills.fill(FillGeneric);
    portable.blends.fill(BlitGeneric);
    blit_detail::AddPortableRoutines(portable);
    blit_detail::AddPaletteRoutines(portable);
    blit_detail::AddPortableBlends(portable);
    // Each vector table starts from the one below it and replaces what it does faster.
    byIsa[int(BlitIsa::SSE2)] = portable;
#if defined(__x86_64__) || defined(__i386__)
    blit_detail::AddSse2Routines(byIsa[int(BlitIsa::SSE2)]);
    blit_detail::AddSse2Blends(byIsa[int(BlitIsa::SSE2)]);
#endif
    byIsa[int(BlitIsa::AVX2)] = byIsa[int(BlitIsa::SSE2)];
#if defined(__x86_64__) || defined(__i386__)
    blit_detail::AddAvx2Routines(byIsa[int(BlitIsa::AVX2)]);
    blit_detail::AddAvx2Blends(byIsa[int(BlitIsa::AVX2)]);
#endif
    for (BlitIsa isa : {BlitIsa::SSE2, BlitIsa::AVX2})
      if (IsaAvailable(isa)) best = isa;
  }
};

// Both run on every blit and fill: always inline, also where the compiler would weigh the size.
[[gnu::always_inline]] inline const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

[[gnu::always_inline]] inline BlitRoutine Lookup(const RoutineTable& t, PixelLayout srcLayout, PixelLayout dstLayout, const BlitParams& p) {
  const bool mapped = blit_detail::ColumnsMapped(p);
  // Blend routines test the key themselves: it is one more reason to leave a pixel alone.
  if (Blends(p)) [[unlikely]]
    return t.blends[RoutineTable::BlendIndex(srcLayout, dstLayout, mapped, p.alphaSrc)];
  const bool keyed = blit_detail::KeyActive(p, srcLayout);
  return t.blits[RoutineTable::Index(srcLayout, dstLayout, keyed, mapped)];
}

}  // namespace

bool IsaAvailable(BlitIsa isa) {
  switch (isa) {
    case BlitIsa::Portable: return true;
    case BlitIsa::SSE2: return CpuRuns(CpuIsa::SSE2);
    case BlitIsa::AVX2: return CpuRuns(CpuIsa::AVX2);
  }
  return false;
}

BlitIsa BestIsa() { return GetTables().best; }

BlitRoutine SelectBlit(PixelLayout srcLayout, PixelLayout dstLayout, const BlitParams& p, BlitIsa isa) {
  return Lookup(GetTables().byIsa[int(isa)], srcLayout, dstLayout, p);
}

FillRoutine SelectFill(PixelLayout layout, BlitIsa isa) { return GetTables().byIsa[int(isa)].fills[int(layout)]; }

void Blit(const PixelBuffer& dst, const PixelBuffer& src, const BlitParams& p) {
  assert(Inside(p.src, src.width, src.height));
  assert(Inside(blit_detail::ClipToDestination(p), dst.width, dst.height));
  const Tables& t = GetTables();
  Lookup(t.byIsa[int(t.best)], src.layout, dst.layout, p)(dst, src, p);
}

void BlitBlock(int bpp, const blit_detail::StraightBlock& b, const blit_detail::KeyRange* key) {
  assert(bpp >= 1 && bpp <= 4);
  if (key) {
    const Tables& t = GetTables();
    t.byIsa[int(t.best)].keyBlocks[std::size_t(bpp - 1)](b, *key);
    return;
  }
  for (blit_detail::BlockRows r(b); r.More(); r.Next()) std::memcpy(r.Dst(), r.Src(), std::size_t(b.width) * std::size_t(bpp));
}

void Fill(const PixelBuffer& dst, const RECT& rect, DWORD rawColor) {
  assert(Inside(rect, dst.width, dst.height));
  const Tables& t = GetTables();
  t.byIsa[int(t.best)].fills[int(dst.layout)](dst, rect, rawColor);
}

}  // namespace vorn::plat
