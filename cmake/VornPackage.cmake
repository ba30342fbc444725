# The package as users take it: the umbrella target vorn::vorn, the public headers under
# include/vorn/<folder>/ with the umbrella header <vorn/vorn.h>, the CMake package files and
# vorn.pc. Internal headers (blitter routines, the insides of platform objects, the loaders'
# helpers) are not installed.
include(CMakePackageConfigHelpers)

add_library(vorn INTERFACE)
add_library(vorn::vorn ALIAS vorn)
target_link_libraries(vorn INTERFACE vorn_display vorn_input vorn_platform_sdl vorn_archive)
install(TARGETS vorn EXPORT vornTargets)

# What the umbrella header reaches, and the backends a program or its tests install.
set(VORN_PUBLIC_HEADERS
  archive/byte_pair_decoder.h archive/hca_directory.h archive/hca_error.h archive/hca_format.h archive/hcarc.h
  display/vorn.h
  framework/application.h framework/canvas.h framework/class_registry.h framework/component.h framework/dialogs.h
  framework/events.h framework/exceptions.h framework/form.h framework/graphics.h
  framework/halt.h framework/log_file.h framework/messages.h framework/object.h
  framework/screen.h framework/set.h framework/streams.h framework/string_list.h
  framework/timer.h framework/wndproc.h
  input/device_layer.h input/devices/dinput.h input/vnidex.h input/vnidex_log.h input/vnidex_state.h
  platform/adapter.h platform/backend.h platform/com.h platform/d3d.h platform/d3drm.h
  platform/dderr.h platform/ddraw.h platform/ddraw_records.h platform/gdi/gdi.h
  platform/pixel_buffer.h platform/rect.h platform/wintypes.h
  platform/headless/headless_backend.h platform/sdl/sdl_backend.h
  surfaces/gen_surface.h surfaces/pixel_format.h surfaces/vorn_canvas.h surfaces/vorn_display.h
  surfaces/vorn_log.h)
foreach(header ${VORN_PUBLIC_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${VORN_ROOT}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorn/${folder})
endforeach()
install(FILES ${VORN_ROOT}/include/vorn/vorn.h ${VORN_GENERATED_INCLUDE}/vorn/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorn)

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vorn)
install(EXPORT vornTargets NAMESPACE vorn:: DESTINATION ${config_dir})
configure_package_config_file(${VORN_ROOT}/cmake/vornConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/vornConfig.cmake
                              INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/vornConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vornConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/vornConfigVersion.cmake
        DESTINATION ${config_dir})

# pkg-config lists the libraries users of the static build link, each after those that use it.
set(VORN_PC_LIBS "")
foreach(lib display platform_sdl input input_sdl input_devices surfaces archive framework platform platform_gdi platform_blit)
  string(APPEND VORN_PC_LIBS " -lvorn_${lib}")
endforeach()
string(STRIP "${VORN_PC_LIBS}" VORN_PC_LIBS)
configure_file(${VORN_ROOT}/cmake/vorn.pc.in ${CMAKE_CURRENT_BINARY_DIR}/vorn.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vorn.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
