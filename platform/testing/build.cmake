# The test driver reports unanswered dialogs and stuck loops as test failures.
if(TARGET platform_testing AND TARGET GTest::gtest)
  target_link_libraries(platform_testing PUBLIC GTest::gtest)
endif()
