// The whole public API of the library in one include: the display component and its surfaces,
// the input component, the framework a program's forms and application need, and the SDL
// adapter of the real display. Each header also stands on its own, spelled from its folder
// ("display/vorn.h").
#pragma once

#include "vorn/version.h"

#include "framework/application.h"
#include "framework/canvas.h"
#include "framework/class_registry.h"
#include "framework/component.h"
#include "framework/dialogs.h"
#include "framework/exceptions.h"
#include "framework/form.h"
#include "framework/halt.h"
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

#include "input/vnidex.h"
