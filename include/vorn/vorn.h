/// \file
/// The whole public API of the library in one include: the display component and its surfaces,
/// the input component, the framework a program's forms and application need, and the SDL
/// adapter of the real display. Each header also stands on its own, spelled from its folder
/// (<vorn/display/vorn.h>).
#pragma once

// pkg-config's flags leave the language standard to the program, which may choose a later one.
#if __cplusplus < 202002L
#error "vorn needs C++20 or later: compile with -std=c++20 (or a later standard)"
#endif

/// \defgroup display Display
/// The display component TVorn: brings a form's display up in a window or full screen, presents
/// and clears frames, restores lost surfaces and rebuilds registered ones after a mode change;
/// the display state surfaces read, and the display's debug log and result check.

/// \defgroup surfaces Surfaces
/// Surface objects (TVornGenSurface, TVornSurface): BMP loading into the surface's pixel format,
/// clipped, stretched, keyed and mirrored blits, fills, colour matching and textures.

/// \defgroup text Text and drawing
/// Canvases that draw text, lines and shapes on surfaces (TVornCanvas over the framework's
/// TCanvas), with fonts, pens, brushes and colours.

/// \defgroup input Input
/// The input component TVNIDEX: keyboard, mouse and joysticks read into one joystick-shaped
/// state; its device layer, debug log and result check.

/// \defgroup archive Archives
/// Packed picture archives: reading entries by name, byte-pair decompression, the file layout.

/// \defgroup framework Framework
/// The application, forms, components, timers, events, window messages, streams, string lists,
/// message boxes, exceptions and debug log files a program is built from.

/// \defgroup platform Platform layer
/// The display, 3D and 2D-drawing interfaces under the library, with their records, flags and
/// result codes; the virtual adapter that describes the machine, and the headless and SDL
/// backends that show its pictures.

#include "vorn/version.h"

#include "framework/application.h"
#include "framework/canvas.h"
#include "framework/class_registry.h"
#include "framework/component.h"
#include "framework/dialogs.h"
#include "framework/exceptions.h"
#include "framework/form.h"
#include "framework/halt.h"
#include "framework/last_error.h"
#include "framework/log_file.h"
#include "framework/screen.h"
#include "framework/streams.h"
#include "framework/string_list.h"
#include "framework/timer.h"

#include "platform/sdl/sdl_backend.h"

#include "surfaces/gen_surface.h"
#include "surfaces/pixel_format.h"
#include "surfaces/vorn_canvas.h"

#include "display/vorn.h"

#include "archive/hcarc.h"

#include "input/devices/dinput_keys.h"
#include "input/vnidex.h"
