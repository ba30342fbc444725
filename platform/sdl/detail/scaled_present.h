/// \file
/// The copies a present makes into a window's pixels: only the rows that changed, each program
/// pixel an exact N x N block of a window shown at scale N; and, in full screen, the picture fitted
/// to a display of another size.
/// \ingroup platform
#pragma once

/// \addtogroup platform
/// @{

#include <span>

#include "platform/pixel_buffer.h"
#include "platform/sdl/sdl_backend.h"

namespace vorn::plat::sdl {

/// Copies into `target` the pixels of each area (in target pixels divided by `scale`, clipped to
/// both pictures) where they differ from `picture`, whose pixel (x, y) lands on the target as the
/// `scale` x `scale` block at ((x, y) + `pictureToTarget`) * `scale`. Of pictures of one layout
/// only the rows that differ are copied; otherwise each area is converted whole. Writes to
/// `changed` (at least as long as `areas`) the rectangles of the target (in its own pixels) that
/// changed, one at most for each area, and returns their number.
int CopyChangedRows(const PixelBuffer& target, const PixelBuffer& picture, POINT pictureToTarget,
                    std::span<const RECT> areas, std::span<RECT> changed, int scale = 1);

/// Copies `src` of the picture onto the target with its top-left pixel at `to` (target pixels),
/// each pixel a `scale` x `scale` block, converted where the layouts differ; clipped to the
/// target. Returns the part of the target written (empty when nothing was).
RECT CopyScaled(const PixelBuffer& target, const PixelBuffer& picture, const RECT& src, POINT to, int scale);

/// Where a `picture`-sized picture lands on a `screen`-sized display with `fit`, centred.
RECT FitPicture(SIZE picture, SIZE screen, FullScreenFit fit);

/// Shows `picture` whole on the target at `place` (from FitPicture), the rest of the target
/// black: stretched nearest-neighbour (each pixel an exact block at a whole scale), or filtered with
/// FullScreenFit::Filtered where both pictures are 32-bit.
void DrawFitted(const PixelBuffer& target, const PixelBuffer& picture, const RECT& place, FullScreenFit fit);

}  // namespace vorn::plat::sdl

/// @}
