# kestrel_add_resources(<target> <dir>...): embeds every file under each
# <dir> (menus, dialogs, string tables, glyph pictures) into <target>. A file
# is found at run time by its path relative to its <dir>, through
# platform/resource.h.
function(kestrel_add_resources target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(files)
  set(args)
  foreach(dir ${ARGN})
    get_filename_component(abs ${dir} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR}/resources)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${abs}/*)
    list(APPEND files ${found})
    list(APPEND args ${abs})
  endforeach()
  string(REPLACE ";" "|" dirs "${args}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DDIRS=${dirs}"
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_resources.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/embed_resources.cmake
    COMMENT "Embedding resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  # The generated table registers itself with the layer's resource table.
  target_link_libraries(${target} PRIVATE platform_core)
endfunction()
