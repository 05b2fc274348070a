# The dialogs part of the test driver reports unanswered dialogs as test
# failures, so the driver library links GoogleTest.
if(KESTREL_TESTS AND TARGET platform_testing)
  target_link_libraries(platform_testing PUBLIC GTest::gtest)
endif()
