# The window system's sample program (not shipped, not installed): a frame
# with a menu, a dialog and a painted, ticking client, to look at under a
# real X server. Built with the tests.
if(KESTREL_TESTS)
  add_executable(kestrel_sample ${CMAKE_CURRENT_SOURCE_DIR}/win/tests/sample/sample_main.cpp)
  target_link_libraries(kestrel_sample PRIVATE platform)
  set_target_properties(kestrel_sample PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  kestrel_add_resources(kestrel_sample ${CMAKE_CURRENT_SOURCE_DIR}/win/tests/sample/resources)
endif()
