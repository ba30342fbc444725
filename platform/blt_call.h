// The blit call of the library's own surface wrappers. Internal to the library.
#pragma once

#include "platform/ddraw.h"

namespace vorn::plat {

// Has the result of dst->Blt(&dstRect, src, &srcRect, flags, fx) in every case. When that call
// is an unscaled copy between two of this layer's surfaces that no check would refuse, it is
// drawn at once, without the interface's general path.
HRESULT BltCall(IDirectDrawSurface7* dst, const RECT& dstRect, IDirectDrawSurface7* src, const RECT& srcRect,
                DWORD flags, DDBLTFX* fx);

}  // namespace vorn::plat
