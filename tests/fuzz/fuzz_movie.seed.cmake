# Seeds: the test movies made with ffmpeg at build time (tools/movies.cmake).
add_test(NAME ${name}_corpus COMMAND ${CMAKE_COMMAND} -E copy
  ${VELMORA_MOVIE_DIR}/counter.mpg ${VELMORA_MOVIE_DIR}/silent.mpg ${corpus})
set_tests_properties(${name}_corpus PROPERTIES DEPENDS ${name}_seed)
# the fuzzer's own test is added after this file is read
cmake_language(EVAL CODE "cmake_language(DEFER CALL set_tests_properties ${name} PROPERTIES DEPENDS \"${name}_seed;${name}_corpus\")")
