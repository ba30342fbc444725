// Rectangle clipping for blits: a destination rectangle is cut to a clip rectangle and the
// source rectangle's edges move in proportion, so a clipped stretched blit still shows the
// part of the picture that falls inside the clip.
//
// The arithmetic is 32-bit signed and wraps like the platform's own integer maths; divisions
// truncate toward zero. Nothing here allocates.
#pragma once

#include "platform/wintypes.h"

namespace vorn {

// Puts Top above Bottom, then Left left of Right, swapping edges where they are reversed.
void NormalizeRect(TRect& R);

// One axis of ClipRects. Fails, changing nothing, when the destination range [DLow, DHigh]
// lies wholly outside [CLow, CHigh]; a range that only touches the clip is cut to length 0.
// DLen and SLen are the lengths of both ranges before any cut.
bool ClipAxis(LONG& DLow, LONG& DHigh, LONG& SLow, LONG& SHigh, LONG CLow, LONG CHigh, LONG DLen, LONG SLen);

// Orders D, S and a copy of Clip, then cuts D to the clip on both axes and moves S's edges in
// proportion. False when nothing of D is left inside the clip.
bool ClipRects(TRect& D, TRect& S, const TRect& Clip);

}  // namespace vorn
