# The layering check, run as a test (cmake -P):
#   -DSOURCE=<top of the tree> -DBINARIES=<programs>|...
# 1. Each folder of the layer includes only itself and the folders below
#    it: core; os on core; gfx on core; win on core, os, gfx; dialog on
#    those and win; testing on all. Tests are not sources of the layer.
# 2. The engines' programs (their test programs, the converters) load no
#    library of Qt at all.
cmake_minimum_required(VERSION 3.25)

set(allowed_core core)
set(allowed_os core os)
set(allowed_gfx core gfx)
set(allowed_win core os gfx win)
set(allowed_dialog core os gfx win dialog)
set(allowed_testing core os gfx win dialog testing)

set(faults)
foreach(part core os gfx win dialog testing)
  file(GLOB files ${SOURCE}/platform/${part}/*.h ${SOURCE}/platform/${part}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^#include \"platform/[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"platform/([a-z_]+)/.*" "\\1" used "${line}")
      if(NOT used IN_LIST allowed_${part})
        file(RELATIVE_PATH rel ${SOURCE} ${file})
        list(APPEND faults "${rel} reaches up into platform/${used}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

find_program(LDD ldd REQUIRED)
string(REPLACE "|" ";" binaries "${BINARIES}")
foreach(binary ${binaries})
  execute_process(COMMAND ${LDD} ${binary} OUTPUT_VARIABLE libs RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(APPEND faults "ldd cannot read ${binary}")
  elseif(libs MATCHES "libQt6[A-Za-z]*")
    get_filename_component(name ${binary} NAME)
    list(APPEND faults "${name} loads ${CMAKE_MATCH_0}")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
list(LENGTH binaries count)
message(STATUS "Layering holds (${count} engine programs without Qt)")
