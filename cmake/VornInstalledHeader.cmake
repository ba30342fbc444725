# Writes one public header as it is installed: every include of another header of ours is
# spelled <vorn/...>, so that a program's include path holds only the prefix's include folder,
# and a generic folder name of ours (display/, input/, platform/) never meets one of its own.
# An include of a header that is not installed stops the build: the installed header could not
# be compiled.
#   cmake -DIN=source-header -DOUT=installed-header -DLIST=file-of-installed-headers -P this
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${LIST} installed)
file(READ ${IN} text)
string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]*\"" includes "${text}")
list(REMOVE_DUPLICATES includes)
foreach(line IN LISTS includes)
  string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([^\"]*)\"$" "\\1" header "${line}")
  string(REGEX REPLACE "^vorn/" "" header "${header}")  # the umbrella's "vorn/version.h"
  if(NOT header IN_LIST installed)
    message(FATAL_ERROR "${IN} includes \"${header}\", which is not installed: "
                        "add it to cmake/VornPublicHeaders.cmake or include it from a source file")
  endif()
  string(REPLACE "${line}" "#include <vorn/${header}>" text "${text}")
endforeach()
file(WRITE ${OUT} "${text}")
