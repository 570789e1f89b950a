# Seeds: a script of our assembler's text, assembled into the corpus.
velmora_assemble_scripts(fuzz_script_seeds OUTPUT_DIR ${corpus}
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_script_seed.scr)
add_dependencies(${name} fuzz_script_seeds)
