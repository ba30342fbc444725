# Runs Doxygen over the installed headers (README.md as the main page):
#   cmake -DOUT=<dir> [-DDOXYGEN=<path>] [-DHTML=OFF] [-DSTRICT=ON] -P cmake/VornDocs.cmake
# Every warning, an undocumented public name included, is printed; with STRICT=ON any warning
# fails the run, which is how the test keeps undocumented names out.
cmake_minimum_required(VERSION 3.25)
get_filename_component(VORN_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
include(${VORN_ROOT}/cmake/VornPublicHeaders.cmake)
if(NOT OUT)
  message(FATAL_ERROR "usage: cmake -DOUT=<dir> [-DDOXYGEN=<path>] [-DHTML=OFF] [-DSTRICT=ON] -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
if(NOT DOXYGEN)
  find_program(DOXYGEN doxygen REQUIRED)
endif()
if(NOT DEFINED HTML)
  set(HTML ON)
endif()
get_filename_component(OUT ${OUT} ABSOLUTE BASE_DIR ${VORN_ROOT})
file(MAKE_DIRECTORY ${OUT})

set(inputs README.md include/vorn/vorn.h include/vorn/version.h.in ${VORN_PUBLIC_HEADERS})
list(JOIN inputs " \\\n  " input_lines)
if(HTML)
  set(html YES)
else()
  set(html NO)
endif()
# Later settings win over the Doxyfile's; the header list lives only in VornPublicHeaders.cmake.
file(WRITE ${OUT}/Doxyfile.run
  "@INCLUDE = ${VORN_ROOT}/Doxyfile\n"
  "INPUT = ${input_lines}\n"
  "OUTPUT_DIRECTORY = ${OUT}\n"
  "GENERATE_HTML = ${html}\n"
  "WARN_LOGFILE = ${OUT}/warnings.log\n")
execute_process(COMMAND ${DOXYGEN} ${OUT}/Doxyfile.run WORKING_DIRECTORY ${VORN_ROOT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${result})")
endif()

file(STRINGS ${OUT}/warnings.log warnings)
list(LENGTH warnings count)
foreach(line IN LISTS warnings)
  message("${line}")
endforeach()
message("${count} doxygen warning line(s)")
if(HTML)
  message("Reference pages: ${OUT}/html/index.html")
endif()
if(STRICT AND count GREATER 0)
  message(FATAL_ERROR "the public headers have doxygen warnings")
endif()
