# Seeds: cursors of every depth, written by our own cursor writer.
add_test(NAME ${name}_corpus COMMAND curwrite --seeds ${corpus})
set_tests_properties(${name}_corpus PROPERTIES DEPENDS ${name}_seed)
# the fuzzer's own test is added after this file is read
cmake_language(EVAL CODE "cmake_language(DEFER CALL set_tests_properties ${name} PROPERTIES DEPENDS \"${name}_seed;${name}_corpus\")")
