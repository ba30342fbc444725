# The one way a library of the package is defined, so that every library builds, links and
# installs alike: its type follows BUILD_SHARED_LIBS and its code is position-independent (a
# static one can go into a shared one), it has the alias vorn::<name> and the export name
# <name> (vorn_platform_blit is vorn::platform_blit), its headers are spelled from the
# repository root inside the repository and <vorn/...> by programs (the installed include path
# is the prefix's include folder alone), and it joins the package's export set. It needs C++20
# as a usage requirement: a program may build with a later standard.
include(GNUInstallDirs)

function(vorn_add_library target)
  add_library(${target} ${ARGN})
  string(REGEX REPLACE "^vorn_" "" name ${target})
  add_library(vorn::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON EXPORT_NAME ${name})
  # Position-independent code lets a shared library's exported functions be replaced at load
  # time, so the compiler would call every one of them out of line, even from its own file;
  # nothing of ours is meant to be replaced that way, and the per-call paths (a blit passes
  # through a dozen small functions) need them inlined.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU,Clang>:-fno-semantic-interposition>)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${VORN_ROOT}>
    $<BUILD_INTERFACE:${VORN_ROOT}/include>
    $<BUILD_INTERFACE:${VORN_GENERATED_INCLUDE}>
    $<BUILD_INTERFACE:${VORN_SOURCE_ALIAS}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  install(TARGETS ${target} EXPORT vornTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
