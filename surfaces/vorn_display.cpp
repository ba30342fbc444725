#include "surfaces/vorn_display.h"

#include "surfaces/gen_surface.h"

TVornDisplay::TVornDisplay(TComponent* AOwner) : TComponent(AOwner) {}

// Defined here, where the surface wrappers are complete types.
TVornDisplay::~TVornDisplay() = default;
