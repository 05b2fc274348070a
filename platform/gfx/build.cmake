# Build steps of the drawing layer: the system font's glyphs are generated
# from a console font of the system (package console-setup-linux) by our
# own tool, fontgen; nothing of the console font is kept in the tree.
set(KESTREL_CONSOLE_FONT /usr/share/consolefonts/Uni2-VGA14.psf.gz
    CACHE FILEPATH "8 x 14 console font (PSF, gzip) the system font is generated from")
if(NOT EXISTS ${KESTREL_CONSOLE_FONT})
  message(FATAL_ERROR "The console font ${KESTREL_CONSOLE_FONT} is missing; "
                      "install it with: apt-get install console-setup-linux")
endif()
find_program(KESTREL_GZIP gzip REQUIRED)

add_executable(kestrel_fontgen ${CMAKE_CURRENT_SOURCE_DIR}/gfx/fontgen/fontgen.cpp
                               ${CMAKE_CURRENT_SOURCE_DIR}/core/cp437.cpp)
target_include_directories(kestrel_fontgen PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(kestrel_fontgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(gfx_gen ${CMAKE_BINARY_DIR}/generated/platform/gfx)
file(MAKE_DIRECTORY ${gfx_gen})
add_custom_command(
  OUTPUT ${gfx_gen}/system_font_glyphs.cpp
  COMMAND ${CMAKE_COMMAND} -E copy ${KESTREL_CONSOLE_FONT} ${gfx_gen}/console_font.psf.gz
  COMMAND ${KESTREL_GZIP} -d -f ${gfx_gen}/console_font.psf.gz
  COMMAND kestrel_fontgen ${gfx_gen}/console_font.psf ${gfx_gen}/system_font_glyphs.cpp
  COMMAND ${CMAKE_COMMAND} -E rm -f ${gfx_gen}/console_font.psf
  DEPENDS kestrel_fontgen ${KESTREL_CONSOLE_FONT}
  COMMENT "Generating the system font from ${KESTREL_CONSOLE_FONT}"
  VERBATIM)
target_sources(platform_gfx PRIVATE ${gfx_gen}/system_font_glyphs.cpp)

# The tests of the drawing layer load the graphics font from its resource,
# as the programs do; the test program is made after this file is read.
function(kestrel_gfx_test_resources)
  if(TARGET platform_gfx_tests)
    kestrel_add_resources(platform_gfx_tests common)
    # The font generator is run on small console fonts made by the tests.
    target_compile_definitions(platform_gfx_tests PRIVATE KESTREL_FONTGEN="$<TARGET_FILE:kestrel_fontgen>")
    add_dependencies(platform_gfx_tests kestrel_fontgen)
  endif()
endfunction()
cmake_language(DEFER CALL kestrel_gfx_test_resources)
