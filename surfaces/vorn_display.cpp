#include "surfaces/vorn_display.h"

#include "platform/detail/info_context.h"
#include "surfaces/gen_surface.h"

TVornDisplay::TVornDisplay(TComponent* AOwner) : TComponent(AOwner) {}

// Defined here, where the surface wrappers are complete types.
TVornDisplay::~TVornDisplay() = default;

std::int32_t TVornDisplay::GetDesktopBitDepth() const {
  // The display's information context is shared and needs no deleting.
  namespace plat = vorn::plat;
  return plat::GetDeviceCaps(plat::CreateICA("Display", nullptr, nullptr, nullptr), plat::BITSPIXEL);
}
