# Replays each fuzz target's seed corpus (fuzz/corpus/<target>/) as a test of the normal build:
# the target's source linked with a plain driver (replay_main.cpp), so every compiler and the
# sanitizer build try each input once. Adding a target takes one call:
#   vorn_add_fuzz_replay(<target> SOURCES <target's .cpp files> LIBS <libraries it needs>)
function(vorn_add_fuzz_replay target)
  cmake_parse_arguments(R "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target}_replay ${VORN_ROOT}/fuzz/replay_main.cpp ${R_SOURCES})
  target_include_directories(${target}_replay PRIVATE ${VORN_ROOT})
  target_compile_definitions(${target}_replay PRIVATE VORN_SOURCE_DIR="${VORN_ROOT}")
  target_link_libraries(${target}_replay PRIVATE ${R_LIBS})
  add_test(NAME fuzz_replay_${target} COMMAND ${target}_replay ${VORN_ROOT}/fuzz/corpus/${target})
  set_tests_properties(fuzz_replay_${target} PROPERTIES LABELS fuzz-replay TIMEOUT 300)
  set_property(GLOBAL APPEND PROPERTY VORN_FUZZ_REPLAYS ${target})
endfunction()

vorn_add_fuzz_replay(bmp_fuzz SOURCES ${VORN_ROOT}/fuzz/bmp_fuzz.cpp LIBS vorn_surfaces)
vorn_add_fuzz_replay(png_fuzz SOURCES ${VORN_ROOT}/fuzz/png_fuzz.cpp LIBS vorn_surfaces)
vorn_add_fuzz_replay(map_fuzz SOURCES ${VORN_ROOT}/fuzz/map_fuzz.cpp LIBS vorn_game vorn_input_scripted)
vorn_add_fuzz_replay(archive_fuzz SOURCES ${VORN_ROOT}/fuzz/archive_fuzz.cpp LIBS vorn_archive)
vorn_add_fuzz_replay(byte_pair_fuzz SOURCES ${VORN_ROOT}/fuzz/byte_pair_fuzz.cpp LIBS vorn_archive)

# A corpus nobody replays is a finding that may come back unnoticed.
file(GLOB corpora LIST_DIRECTORIES true ${VORN_ROOT}/fuzz/corpus/*)
get_property(replayed GLOBAL PROPERTY VORN_FUZZ_REPLAYS)
foreach(corpus ${corpora})
  get_filename_component(name ${corpus} NAME)
  if(IS_DIRECTORY ${corpus} AND NOT name IN_LIST replayed)
    message(WARNING "fuzz/corpus/${name} has no replay: add vorn_add_fuzz_replay(${name} ...) to fuzz/replay.cmake")
  endif()
endforeach()
