# Writes OUTPUT: a C++ source defining `std::string_view NAME()` that returns the bytes of INPUT.
# Run as: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_text.cmake
file(READ "${INPUT}" content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," content "${content}")
file(WRITE "${OUTPUT}.tmp"
  "#include <string_view>\n"
  "namespace { constexpr char kBytes[] = {${content} '\\0'}; }\n"
  "std::string_view ${NAME}() { return {kBytes, sizeof kBytes - 1}; }\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
