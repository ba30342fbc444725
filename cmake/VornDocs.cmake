# Runs Doxygen over the installed headers (README.md as the main page):
#   cmake -DOUT=<dir> [-DDOXYGEN=<path>] [-DSTRICT=ON] -P cmake/VornDocs.cmake
# Every warning, an undocumented public name included, is printed; with STRICT=ON any warning
# fails the run, which is how the test keeps undocumented names out.
cmake_minimum_required(VERSION 3.25)
get_filename_component(VORN_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
include(${VORN_ROOT}/cmake/VornPublicHeaders.cmake)
if(NOT OUT)
  message(FATAL_ERROR "usage: cmake -DOUT=<dir> [-DDOXYGEN=<path>] [-DSTRICT=ON] -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
if(NOT DOXYGEN)
  find_program(DOXYGEN doxygen REQUIRED)
endif()
get_filename_component(OUT ${OUT} ABSOLUTE BASE_DIR ${VORN_ROOT})
file(MAKE_DIRECTORY ${OUT})

# version.h as the build makes it, with the version the project declares.
file(READ ${VORN_ROOT}/CMakeLists.txt top)
if(NOT top MATCHES "project\\(vorn VERSION ([0-9]+)\\.([0-9]+)\\.([0-9]+)")
  message(FATAL_ERROR "no project version in CMakeLists.txt")
endif()
set(PROJECT_VERSION_MAJOR ${CMAKE_MATCH_1})
set(PROJECT_VERSION_MINOR ${CMAKE_MATCH_2})
set(PROJECT_VERSION_PATCH ${CMAKE_MATCH_3})
set(PROJECT_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
configure_file(${VORN_ROOT}/include/vorn/version.h.in ${OUT}/include/vorn/version.h @ONLY)

set(inputs README.md include/vorn/vorn.h ${OUT}/include/vorn/version.h ${VORN_PUBLIC_HEADERS})
list(JOIN inputs " \\\n  " input_lines)
# Later settings win over the Doxyfile's; the header list lives only in VornPublicHeaders.cmake.
file(WRITE ${OUT}/Doxyfile.run
  "@INCLUDE = ${VORN_ROOT}/Doxyfile\n"
  "INPUT = ${input_lines}\n"
  "OUTPUT_DIRECTORY = ${OUT}\n"
  "STRIP_FROM_PATH = . ${OUT}/include\n"
  "WARN_LOGFILE = ${OUT}/warnings.log\n")
execute_process(COMMAND ${DOXYGEN} ${OUT}/Doxyfile.run WORKING_DIRECTORY ${VORN_ROOT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${result})")
endif()

file(STRINGS ${OUT}/warnings.log warnings)
# Doxygen lists the free functions, enums and variables of a header only when the file itself
# is documented, and never warns about an undocumented file: so every header needs its comment.
foreach(header include/vorn/vorn.h ${VORN_PUBLIC_HEADERS})
  file(READ ${VORN_ROOT}/${header} text)
  string(PREPEND text "\n")
  if(NOT text MATCHES "\n/// \\\\file")
    list(APPEND warnings "${VORN_ROOT}/${header}:1: warning: no /// \\file comment, so its free names are not checked")
  endif()
endforeach()
list(LENGTH warnings count)
foreach(line IN LISTS warnings)
  message("${line}")
endforeach()
message("${count} doxygen warning line(s)")
message("Reference pages: ${OUT}/html/index.html")
if(STRICT AND count GREATER 0)
  message(FATAL_ERROR "the public headers have doxygen warnings")
endif()
