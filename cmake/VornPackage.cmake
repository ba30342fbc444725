# The package as users take it: the umbrella target vorn::vorn, the public headers under
# include/vorn/<folder>/ with the umbrella header <vorn/vorn.h>, the CMake package files and
# vorn.pc. Internal headers (blitter routines, the insides of platform objects, the loaders'
# helpers) are not installed.
include(CMakePackageConfigHelpers)

add_library(vorn INTERFACE)
add_library(vorn::vorn ALIAS vorn)
target_link_libraries(vorn INTERFACE vorn_display vorn_input vorn_platform_sdl vorn_archive)
install(TARGETS vorn EXPORT vornTargets)

include(${VORN_ROOT}/cmake/VornPublicHeaders.cmake)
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
