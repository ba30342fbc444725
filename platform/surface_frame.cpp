// The gate to a surface's pixels: the read view and the write scope's hand-over of kept frames,
// and the presents of a primary's changes and of the frames it keeps aside.
#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/detail/objects.h"

namespace vorn::plat {

namespace {

// Present ids, unique in the process: a backend may be shared by several primaries.
std::uint64_t NextPresentId() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

void SurfaceImpl::WriteWaiting() const {
  store_.View(nullptr);
  Restate();
}

void SurfaceImpl::PresentPrimary(const RECT& dirty) {
  if (dirty.IsEmpty()) return;
  Backend& backend = device_->adapter->GetBackend();
  if (ShownInWindow()) {
    backend.PresentDesktop(ShowingWindow(), View(), {0, 0}, dirty, {.id = NextPresentId(), .since = 0, .rects = {}});
    return;
  }
  Settle();  // the whole front buffer is shown
  backend.PresentFullScreen(ShowingWindow(), View());
}

bool SurfaceImpl::Defer(SurfaceImpl* src, const RECT& srcRect, const BlitParams& p) {
  // Only a frame that lands unchanged, whole and unclipped in a window: the copy it saves is
  // then exactly a copy of the source's pixels. Only the device's primary keeps frames of its
  // device's surfaces, which find it there when they change.
  if (device_->primary != this || src->device_ != device_ || (src->caps_ & DDSCAPS_PRIMARYSURFACE) ||
      !ShownInWindow() || src->layout_ != layout_ || p.keySrc || Blends(p) || p.mirrorLeftRight || p.mirrorUpDown ||
      srcRect != src->Bounds() || p.dst.Width() != srcRect.Width() || p.dst.Height() != srcRect.Height() ||
      p.clip != p.dst)
    return false;
  // A frame this one covers need not be copied in first.
  if (shown_.pending && !p.dst.Contains(shown_.area)) Settle();
  DropShown();
  shown_.pending = true;
  shown_.block = &src->store_;
  src->store_.SetShown(true);
  Restate();
  shown_.area = p.dst;
  shown_.picture = src->View();
  PresentFrame(src->store_.Record());
  return true;
}

void SurfaceImpl::PresentFrame(const KnownFill& fill) {
  // Two frames whose blocks were both filled with one colour and then drawn on can differ only
  // where either was drawn on: the backend need look at nothing else. Inside a patch both hold
  // alike, only where either frame's layer was drawn on. Through a palette every pixel may
  // change with it, so such frames are shown whole.
  const PixelBuffer frame = Frame();
  PresentChanges changes{.id = NextPresentId(), .since = 0, .rects = {}};
  // Each record's rectangles and its patch's, of both frames.
  RectSet<4 * KnownFill::kMaxRects> rects;
  static_assert(rects.kCapacity <= PresentChanges::kMostRects);
  if (!frame.palette && shown_.lastPresent != 0 && shown_.lastArea == shown_.area && fill.SameFillAs(shown_.lastFill)) {
    const KnownFill::Patch* patch = fill.HeldPatch();
    const KnownFill::Patch* before = shown_.lastFill.HeldPatch();
    const bool samePatch = patch && before && patch->SameAs(*before);
    const auto add = [&](const RECT& r) { rects.push_back(r.Translated(shown_.area.Left, shown_.area.Top)); };
    for (const KnownFill* f : {&fill, &std::as_const(shown_.lastFill)}) {
      for (const RECT& r : *f)
        if (!samePatch || !patch->area.Contains(r)) add(r);
      if (samePatch) std::for_each(f->HeldPatch()->drawn.begin(), f->HeldPatch()->drawn.end(), add);
    }
    // The records often overlap one another (frame after frame draws the same): the backend
    // compares each named pixel with the window's, so each is named once where that costs no
    // more area.
    rects.Coalesce();
    changes.since = shown_.lastPresent;
    changes.rects = rects;
  }
  shown_.lastPresent = changes.id;
  shown_.lastFill = fill;
  shown_.lastArea = shown_.area;
  device_->adapter->GetBackend().PresentDesktop(ShowingWindow(), frame, {shown_.area.Left, shown_.area.Top},
                                                shown_.area, changes);
}

PixelBuffer SurfaceImpl::Frame() const {
  PixelBuffer frame = shown_.picture;
  frame.palette = Palette();
  return frame;
}

void SurfaceImpl::CopyShown() {
  BlitParams p;
  p.src = {0, 0, shown_.picture.width, shown_.picture.height};
  p.dst = shown_.area;
  p.clip = shown_.area;
  store_.BlitFrom(Frame(), p, Palette());
  DropShown();
}

void SurfaceImpl::DropShown() {
  if (shown_.block) shown_.block->SetShown(false);
  shown_.block = nullptr;
  shown_.pending = false;
  Restate();
}

void SurfaceImpl::KeepFrame() {
  PixelStore& block = *shown_.block;
  // Within the room reserved with the primary; later frames trade the same two stores.
  if (!(shown_.kept.Shape() == block.Shape()) || shown_.kept.Layout() != block.Layout()) shown_.kept.ShapeLike(block);
  std::swap(shown_.kept, block);
  shown_.kept.SetShown(false);
  shown_.picture.bits = shown_.kept.Raw().bits;
  shown_.block = nullptr;
}

void SurfaceImpl::Discard() {
  DropShown();
  if (store_.Shown()) device_->primary->Settle();
}

void SurfaceImpl::HandOver(bool whole) {
  Settle();
  if (!store_.Shown()) return;
  if (whole) device_->primary->KeepFrame();
  else device_->primary->Settle();
}

}  // namespace vorn::plat
