# The project's own target rules: warnings for the code we write, and the include roots that
# keep the layers one-way.

# Our warnings, on our targets only: the headers of CLI11, GoogleTest and the rest are found as
# system headers and keep their own.
function(wordlark_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12 at -O3 warns of overlapping copies inside std::string's own operator+ (GCC bug
  # 105329), which no code of ours can avoid.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(WORDLARK_CHECKS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A topic's library, each a layer that links only the ones below it (see doc/HACKING.md).
#
# Each layer's headers are reachable only through an include root of its own, which holds just
# that layer's folder: a library sees the roots of the layers it links, so an include upward
# names a file its compiler cannot find.
function(wordlark_layer target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  wordlark_warnings(${target})
endfunction()
