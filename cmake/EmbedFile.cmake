# Writes a C++ header that holds the bytes of a file as an array, so a program carries the file
# inside itself. Run as:
#   cmake -DINPUT=<file> -DOUTPUT=<header> -DNAME=<array name> -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
# 16 bytes a line (CMake's regular expressions have no repeat counts)
string(REGEX REPLACE "(................................)" "\\1\n    " bytes "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(STRIP "${bytes}" bytes)
get_filename_component(source "${INPUT}" NAME)
set(text "// Made at build time from ${source}; do not edit.\n#pragma once\n\n")
string(APPEND text "inline constexpr unsigned char ${NAME}[${size}] = {\n    ${bytes}\n};\n")
# Keep the old header when nothing changed, so that nothing is compiled again for it.
set(current "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" current)
endif()
if(NOT current STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
