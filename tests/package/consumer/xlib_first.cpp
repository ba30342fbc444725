// Xlib before the library.
#include <X11/Xlib.h>
#include <vorn/vorn.h>

#define XLIB_ORDER xlib_first
#include "x11_names.inc"
