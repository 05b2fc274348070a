# Helpers for the layer's and the programs' folders.
#
# kestrel_library(<name> [SOURCES <globs>...] [EXCLUDE <globs>...] [LIBS <libs>...])
#   A static library of every <sub>/*.cpp of the current folder (sources one
#   level down; tests and main programs are not taken), or of the SOURCES
#   globs (relative to the folder), less the EXCLUDE globs. Without sources
#   it is an interface library bringing LIBS.
#
# kestrel_program(<exe> <main.cpp> [LIBS <libs>...] [RESOURCES <dirs>...])
#   One program of the suite, with the resources of the named folders of
#   resources/ embedded.
#
# kestrel_folder_tests(<prefix> [LIBS <libs>...] [RESOURCES <dirs>...]
#                      [ENGINE_TESTS <globs>...] [ENGINE_LIBS <libs>...])
#   One GoogleTest program per <sub>/tests/ folder of the current folder,
#   named <prefix>_<sub>_tests, run by CTest on the offscreen platform.
#   The test files matching the ENGINE_TESTS globs link ENGINE_LIBS alone;
#   the others of such a folder form <prefix>_<sub>_window_tests.

function(kestrel_library name)
  cmake_parse_arguments(L "" "" "LIBS;SOURCES;EXCLUDE" ${ARGN})
  set(patterns ${L_SOURCES})
  if(NOT patterns)
    set(patterns "*/*.cpp")
  endif()
  set(srcs)
  foreach(pattern ${patterns})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    list(APPEND srcs ${found})
  endforeach()
  foreach(pattern ${L_EXCLUDE})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    if(found)
      list(REMOVE_ITEM srcs ${found})
    endif()
  endforeach()
  if(NOT srcs)
    # Nothing of its own yet: it still brings what it would stand on, so
    # the programs and tests that link it build.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_LIBS})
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
  cmake_parse_arguments(T "" "" "LIBS;RESOURCES;ENGINE_TESTS;ENGINE_LIBS" ${ARGN})
  set(engine_tests)
  foreach(pattern ${T_ENGINE_TESTS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    list(APPEND engine_tests ${found})
  endforeach()
  file(GLOB subs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(sub ${subs})
    if(IS_DIRECTORY ${sub}/tests)
      file(GLOB tests CONFIGURE_DEPENDS ${sub}/tests/*.cpp)
      set(engine)
      set(window)
      foreach(test ${tests})
        if(test IN_LIST engine_tests)
          list(APPEND engine ${test})
        else()
          list(APPEND window ${test})
        endif()
      endforeach()
      get_filename_component(subname ${sub} NAME)
      set(res ${T_RESOURCES})
      if(EXISTS ${sub}/tests/resources)
        list(APPEND res ${sub}/tests/resources)
      endif()
      if(engine)
        kestrel_add_gtest(${prefix}_${subname}_tests ${engine} LIBS ${T_ENGINE_LIBS} RESOURCES ${res})
        set_property(GLOBAL APPEND PROPERTY KESTREL_ENGINE_PROGRAMS ${prefix}_${subname}_tests)
      endif()
      if(window AND engine)
        kestrel_add_gtest(${prefix}_${subname}_window_tests ${window} LIBS ${T_LIBS} RESOURCES ${res})
      elseif(window)
        kestrel_add_gtest(${prefix}_${subname}_tests ${window} LIBS ${T_LIBS} RESOURCES ${res})
      endif()
    endif()
  endforeach()
endfunction()
