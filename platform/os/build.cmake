# The OS services' test helper: a small program the tests run as a second
# process (profile writers, a second opener of a file, a program for the
# launcher to find beside the running one). Built into the tests' folder.
if(KESTREL_TESTS)
  add_executable(kestrel_os_helper ${CMAKE_CURRENT_LIST_DIR}/tests/helper/os_helper.cpp)
  target_link_libraries(kestrel_os_helper PRIVATE platform_os)
  set_target_properties(kestrel_os_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The test program is made later in this folder.
  cmake_language(DEFER CALL add_dependencies platform_os_tests kestrel_os_helper)
endif()
