// Xlib after the library.
#include <vorn/vorn.h>
#include <X11/Xlib.h>

#define XLIB_ORDER xlib_after
#include "x11_names.inc"
