# Assembling script text at build time with our own scriptasm.
#
#   velmora_assemble_scripts(<target> OUTPUT_DIR <dir> SOURCES <file.scr>...)
#
# Each <name>.scr becomes <dir>/<name>.s, rebuilt when the text or the assembler
# changes; <target> (part of `all`) stands for all of them, so other targets can
# depend on it.
function(velmora_assemble_scripts target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    message(FATAL_ERROR "velmora_assemble_scripts(${target}): OUTPUT_DIR is required")
  endif()
  file(MAKE_DIRECTORY ${ARG_OUTPUT_DIR})
  set(outputs)
  foreach(src ${ARG_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    set(out ${ARG_OUTPUT_DIR}/${name}.s)
    add_custom_command(OUTPUT ${out}
      COMMAND scriptasm ${src} ${out}
      DEPENDS scriptasm ${src}
      COMMENT "Assembling script ${name}.s"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
