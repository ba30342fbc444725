# The package as users take it: the umbrella target vorn::vorn, the public headers under
# include/vorn/<folder>/ with the umbrella header <vorn/vorn.h>, the CMake package files and
# vorn.pc. Internal headers (blitter routines, the insides of platform objects, the loaders'
# helpers) are not installed.
include(CMakePackageConfigHelpers)

add_library(vorn INTERFACE)
add_library(vorn::vorn ALIAS vorn)
target_link_libraries(vorn INTERFACE vorn_display vorn_input vorn_platform_sdl vorn_archive)
install(TARGETS vorn EXPORT vornTargets)

# Inside the repository the headers include each other from the root ("framework/form.h").
# Programs reach them as <vorn/...> only: the installed copies are written with those includes
# (cmake/VornInstalledHeader.cmake) into the build's installed-header tree, which is what the
# install rules copy. Rewriting copies leaves the sources as they are, and a build that adds a
# public header including an uninstalled one fails here, not in a user's program.
include(${VORN_ROOT}/cmake/VornPublicHeaders.cmake)
set(installed_root ${CMAKE_CURRENT_BINARY_DIR}/installed-headers)
set(installed_list ${installed_root}/headers.txt)
string(REPLACE ";" "\n" installed_text "${VORN_PUBLIC_HEADERS};version.h;vorn.h")
file(CONFIGURE OUTPUT ${installed_list} CONTENT "${installed_text}\n")
set(installed_files "")
foreach(header ${VORN_PUBLIC_HEADERS} include/vorn/vorn.h)
  string(REGEX REPLACE "^include/vorn/" "" relative ${header})
  set(out ${installed_root}/vorn/${relative})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${VORN_ROOT}/${header} -DOUT=${out} -DLIST=${installed_list}
            -P ${VORN_ROOT}/cmake/VornInstalledHeader.cmake
    DEPENDS ${VORN_ROOT}/${header} ${VORN_ROOT}/cmake/VornInstalledHeader.cmake ${installed_list}
    COMMENT "Installed form of ${header}" VERBATIM)
  list(APPEND installed_files ${out})
endforeach()
add_custom_target(vorn_installed_headers ALL DEPENDS ${installed_files})
install(DIRECTORY ${installed_root}/vorn DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${VORN_GENERATED_INCLUDE}/vorn/version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorn)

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
