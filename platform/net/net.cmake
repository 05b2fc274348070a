# The network services of the layer (HTTP and WebDAV through Qt Network,
# the desktop's secret service through libsecret) as a library of their
# own, for the command-line programs that speak to servers.
find_package(Qt6 REQUIRED COMPONENTS Core Network)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)

add_library(platform_net STATIC ${CMAKE_CURRENT_LIST_DIR}/http_client.cpp ${CMAKE_CURRENT_LIST_DIR}/secret_lookup.cpp
            ${CMAKE_CURRENT_LIST_DIR}/webdav.cpp)
target_include_directories(platform_net PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_net PUBLIC Qt6::Core Qt6::Network PRIVATE PkgConfig::LIBSECRET)

if(KESTREL_TESTS)
  file(GLOB net_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*.cpp)
  if(net_tests)
    kestrel_add_gtest(platform_net_tests ${net_tests} LIBS platform_net)
  endif()
endif()
