/// \file
/// Drawing on surfaces with the framework's canvas operations: TVornCanvas gives the canvas a
/// surface's device context, taken at the first drawing operation and given back when the
/// canvas is freed. Free the canvas before blitting or locking the surface again.
///
/// \code
///   TVornCanvas canvas(&surface);
///   if (canvas.Usable) canvas.TextOut(0, 0, "VpX=3");
/// \endcode
/// \ingroup text
#pragma once

/// \addtogroup text
/// @{

#include "framework/canvas.h"
#include "platform/com.h"
#include "platform/ddraw.h"

class TVornGenSurface;

/// A canvas on a surface. Usable is false when the surface was lost when the canvas was made,
/// and after a context request that failed.
class TVornCanvas : public TCanvas {
 public:
  /// \param ASurface the surface to draw on; it must outlive the canvas. The canvas keeps its own
  /// reference to the platform surface.
  explicit TVornCanvas(TVornGenSurface* ASurface);
  ~TVornCanvas() override;

  bool Usable = false;  ///< False when drawing would fail: skip drawing then.

 protected:
  void CreateHandle() override;

 private:
  vorn::plat::ComPtr<IDirectDrawSurface7> FSurface;
  HDC FDC = nullptr;
};

/// @}
