# Fails when a file of a library (anything outside tests/, bench/ and the
# build folders) includes by a relative path that climbs out of its folder:
# such an include bypasses the staged headers and so the layer order.
# Usage: cmake -DSOURCE_DIR=<repository> [-DSTAMP=<file to touch>] -P check-includes.cmake
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(bad "")
foreach(f ${files})
  if(f MATCHES "^(tests|bench|build[^/]*|\\.[^/]*)/")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
  foreach(l ${lines})
    string(STRIP "${l}" l)
    string(APPEND bad "\n  ${f}: ${l}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "relative includes that climb out of their folder (include by the library path instead):${bad}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
