# Seeds made by our own archive writer; the fuzzer runs after them.
add_test(NAME ${name}_corpus COMMAND pack_fuzz_seeds mem ${corpus})
set_tests_properties(${name}_corpus PROPERTIES DEPENDS ${name}_seed)
# the fuzzer's own test is added after this file is read
cmake_language(EVAL CODE "cmake_language(DEFER CALL set_tests_properties ${name} PROPERTIES DEPENDS \"${name}_seed;${name}_corpus\")")
