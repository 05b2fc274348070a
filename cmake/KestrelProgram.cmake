# Helpers for the layer's and the programs' folders.
#
# kestrel_library(<name> [LIBS <libs>...])
#   A static library of every <sub>/*.cpp of the current folder (sources one
#   level down; tests and main programs are not taken).
#
# kestrel_program(<exe> <main.cpp> [LIBS <libs>...] [RESOURCES <dirs>...])
#   One program of the suite, with the resources of the named folders of
#   resources/ embedded.
#
# kestrel_folder_tests(<prefix> [LIBS <libs>...] [RESOURCES <dirs>...])
#   One GoogleTest program per <sub>/tests/ folder of the current folder,
#   named <prefix>_<sub>_tests, run by CTest on the offscreen platform.

function(kestrel_library name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  if(NOT srcs)
    message(STATUS "${name}: no sources yet")
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()

function(kestrel_program exe main)
  cmake_parse_arguments(P "" "" "LIBS;RESOURCES" ${ARGN})
  add_executable(${exe} ${main})
  target_link_libraries(${exe} PRIVATE ${P_LIBS})
  if(P_RESOURCES)
    kestrel_add_resources(${exe} ${P_RESOURCES})
  endif()
  install(TARGETS ${exe} RUNTIME DESTINATION bin)
endfunction()

function(kestrel_folder_tests prefix)
  if(NOT KESTREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "LIBS;RESOURCES" ${ARGN})
  file(GLOB subs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(sub ${subs})
    if(IS_DIRECTORY ${sub}/tests)
      file(GLOB tests CONFIGURE_DEPENDS ${sub}/tests/*.cpp)
      if(tests)
        get_filename_component(subname ${sub} NAME)
        set(res ${T_RESOURCES})
        if(EXISTS ${sub}/tests/resources)
          list(APPEND res ${sub}/tests/resources)
        endif()
        kestrel_add_gtest(${prefix}_${subname}_tests ${tests} LIBS ${T_LIBS} RESOURCES ${res})
      endif()
    endif()
  endforeach()
endfunction()
