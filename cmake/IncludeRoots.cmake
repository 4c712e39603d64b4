# Sources include headers by their path from the tree root
# ("Engine/Common/D9Log.h"), yet no target has the whole tree on its include
# path: each library publishes its own headers in an include root of its own
# in the build tree, so that a target sees the headers of what it links and
# nothing else, and an include of a layer above fails to compile.
#
# d9_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <path>...)
#   Links each path (a folder or a file, from the tree root) into the
#   target's root for that scope, build/include/<target>[.private]/<path>, and
#   puts the root on the target's include path with that scope.
#
# __FILE__ in a header seen through a root names the header by its path from
# the tree root, as the sources' own names are (-fmacro-prefix-map at the
# top): log lines and the memory report do not depend on the way in.
function(d9_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  if(scope STREQUAL "PRIVATE")
    string(APPEND root .private)
  endif()
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${path})
      message(FATAL_ERROR "d9_include_root(${target}): ${path} does not exist")
    endif()
    get_filename_component(folder ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
  target_compile_options(${target} ${scope} $<$<COMPILE_LANGUAGE:C,CXX>:-fmacro-prefix-map=${root}/=>)
endfunction()
