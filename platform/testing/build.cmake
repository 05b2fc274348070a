# The test driver reports unanswered dialogs and stuck loops as test failures.
if(TARGET GTest::gtest)
  target_link_libraries(platform_testing PUBLIC GTest::gtest)
endif()
