# Seeds: settings files written by the game's own WriteSystemData.
add_test(NAME ${name}_corpus COMMAND system_data_seeds ${corpus})
set_tests_properties(${name}_corpus PROPERTIES DEPENDS ${name}_seed)
# the fuzzer's own test is added after this file is read
cmake_language(EVAL CODE "cmake_language(DEFER CALL set_tests_properties ${name} PROPERTIES DEPENDS \"${name}_seed;${name}_corpus\")")
