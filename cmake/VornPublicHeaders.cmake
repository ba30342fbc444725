# The installed headers, relative to the source root. Kept in a file of its own so that the
# reference-page script (VornDocs.cmake) reads the same list the install rules use.
# What the umbrella header reaches, and the backends a program or its tests install.
set(VORN_PUBLIC_HEADERS
  archive/byte_pair_decoder.h archive/hca_directory.h archive/hca_error.h archive/hca_format.h archive/hcarc.h
  display/vorn.h
  framework/application.h framework/canvas.h framework/class_registry.h framework/component.h framework/dialogs.h
  framework/events.h framework/exceptions.h framework/form.h framework/graphics.h
  framework/halt.h framework/last_error.h framework/log_file.h framework/messages.h framework/object.h
  framework/screen.h framework/set.h framework/streams.h framework/string_list.h
  framework/timer.h framework/wndproc.h
  input/device_layer.h input/devices/dinput.h input/devices/dinput_keys.h input/vnidex.h input/vnidex_log.h input/vnidex_state.h
  platform/adapter.h platform/backend.h platform/com.h platform/d3d.h platform/d3drm.h
  platform/dderr.h platform/ddraw.h platform/ddraw_records.h platform/gdi/gdi.h
  platform/pixel_buffer.h platform/rect.h platform/wintypes.h
  platform/headless/headless_backend.h platform/sdl/sdl_backend.h
  surfaces/gen_surface.h surfaces/pixel_format.h surfaces/vorn_canvas.h surfaces/vorn_display.h
  surfaces/vorn_log.h)
