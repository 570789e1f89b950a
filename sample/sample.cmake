# The sample game folder, build/sample-game/, an original small game made
# wholly by our own tools: `cmake --build <build> --target sample_game`.
# Every file is a real build output with its dependencies, so a second build
# with nothing changed does nothing.
#
#   script\    start.s and the rest, assembled from sample/script/*.scr, and the
#              notebook's text pages (*.tx, drawn with the pictures) (loose)
#   bmp.dat    backgrounds, the event picture, the rule picture (LZSS-packed)
#   chara.dat  the characters (BWT and scrambled)
#   system\    window, name plates, logo and title pictures (loose)
#   voice\     the lines, spoken by espeak-ng in Japanese, in Ogg (loose)
#   bgm\       music synthesised by oggwrite (loose)
#   se.dat     effects synthesised by oggwrite (stored plain: sounds are read in place)
#   pp_op.mpg  the opening movie (loose, beside the program's folders)
set(SAMPLE_GAME_DIR ${CMAKE_BINARY_DIR}/sample-game)
set(SAMPLE_WORK_DIR ${CMAKE_BINARY_DIR}/sample-work)
set(SAMPLE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/sample)
file(MAKE_DIRECTORY ${SAMPLE_GAME_DIR} ${SAMPLE_WORK_DIR})

# Scripts.
file(GLOB SAMPLE_SCRIPTS CONFIGURE_DEPENDS ${SAMPLE_SOURCE_DIR}/script/*.scr)
velmora_assemble_scripts(sample_scripts OUTPUT_DIR ${SAMPLE_GAME_DIR}/script SOURCES ${SAMPLE_SCRIPTS})

# Pictures: drawn into the work folder, then packed or copied into the game.
set(art ${SAMPLE_WORK_DIR}/art)
add_custom_command(OUTPUT ${SAMPLE_WORK_DIR}/art.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${art}
  COMMAND bmpwrite --sample ${art}
  COMMAND ${CMAKE_COMMAND} -E touch ${SAMPLE_WORK_DIR}/art.stamp
  DEPENDS bmpwrite
  COMMENT "Drawing the sample game's pictures"
  VERBATIM)
add_custom_command(OUTPUT ${SAMPLE_GAME_DIR}/bmp.dat
  COMMAND packdat -f lzss ${SAMPLE_GAME_DIR}/bmp.dat ${art}/bmp
  DEPENDS packdat ${SAMPLE_WORK_DIR}/art.stamp
  COMMENT "Packing the sample game's bmp.dat"
  VERBATIM)
add_custom_command(OUTPUT ${SAMPLE_GAME_DIR}/chara.dat
  COMMAND packdat -f bwt+scramble ${SAMPLE_GAME_DIR}/chara.dat ${art}/chara
  DEPENDS packdat ${SAMPLE_WORK_DIR}/art.stamp
  COMMENT "Packing the sample game's chara.dat"
  VERBATIM)
add_custom_command(OUTPUT ${SAMPLE_WORK_DIR}/system.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SAMPLE_GAME_DIR}/system
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${art}/system ${SAMPLE_GAME_DIR}/system
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${art}/script ${SAMPLE_GAME_DIR}/script
  COMMAND ${CMAKE_COMMAND} -E touch ${SAMPLE_WORK_DIR}/system.stamp
  DEPENDS ${SAMPLE_WORK_DIR}/art.stamp
  COMMENT "Copying the sample game's system pictures"
  VERBATIM)
set(sample_outputs ${SAMPLE_GAME_DIR}/bmp.dat ${SAMPLE_GAME_DIR}/chara.dat ${SAMPLE_WORK_DIR}/system.stamp)

# Voices: each line spoken by espeak-ng, its WAV encoded by oggwrite.
find_program(ESPEAK_NG_COMMAND espeak-ng)
include(${SAMPLE_SOURCE_DIR}/voices.cmake)  # SAMPLE_VOICES: name, text, espeak-ng voice
list(LENGTH SAMPLE_VOICES n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR t "${i} + 1")
  math(EXPR v "${i} + 2")
  list(GET SAMPLE_VOICES ${i} name)
  list(GET SAMPLE_VOICES ${t} text)
  list(GET SAMPLE_VOICES ${v} speaker)
  set(out ${SAMPLE_GAME_DIR}/voice/${name}.ogg)
  set(wav ${SAMPLE_WORK_DIR}/voice/${name}.wav)
  if(ESPEAK_NG_COMMAND)
    set(speak ${ESPEAK_NG_COMMAND} -v ${speaker} -w ${wav} ${text})
  else()
    # a clear error at build time; the rest of the project builds without it
    set(speak ${CMAKE_COMMAND} -E echo "The espeak-ng command was not found: the sample game's voices are spoken by it. Install the Debian package 'espeak-ng' (tools/setup/deps.sh does)."
      COMMAND ${CMAKE_COMMAND} -E false)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SAMPLE_WORK_DIR}/voice ${SAMPLE_GAME_DIR}/voice
    COMMAND ${speak}
    COMMAND oggwrite ${out} wav ${wav}
    DEPENDS oggwrite ${SAMPLE_SOURCE_DIR}/voices.cmake
    COMMENT "Speaking voice ${name}"
    VERBATIM)
  list(APPEND sample_outputs ${out})
endforeach()

# Music and effects, synthesised.
function(sample_sound out)
  get_filename_component(dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND oggwrite ${out} ${ARGN}
    DEPENDS oggwrite ${SAMPLE_SOURCE_DIR}/sample.cmake
    COMMENT "Making sound ${out}"
    VERBATIM)
endfunction()
set(music ${SAMPLE_GAME_DIR}/bgm)
set(sounds ${SAMPLE_WORK_DIR}/se)
# the title: a slow waltz in A minor; the story: a night theme in D minor
sample_sound(${music}/bgm14a.ogg melody 16 22050
  "A4:2 C5:1 E5:3 D5:2 C5:1 B4:3 A4:2 E4:1 A4:3 G4:2 B4:1 E5:3")
sample_sound(${music}/bgm01.ogg melody 16 22050
  "D4:2 F4:2 A4:4 G4:2 F4:2 E4:4 D4:2 E4:2 F4:2 A4:2 C#5:4 D5:4")
# the previews: a slow march in E minor (played once, 100 s) and a music-box
# theme in G minor (90 s), and the stroke of the clock at the first one's end
sample_sound(${music}/bgm11b.ogg melody 100 22050
  "E4:2 G4:1 B4:3 A4:2 G4:1 F#4:3 E4:2 B3:1 E4:3 D4:2 F#4:1 B4:3 -:2")
sample_sound(${music}/bgm16.ogg melody 90 22050
  "G5:1 A#5:1 D6:2 C6:1 A#5:1 A5:2 G5:1 D5:1 G5:2 F5:1 A5:1 D6:2 -:2")
sample_sound(${sounds}/SE209.ogg chime 3.0 22050 196)
sample_sound(${sounds}/sys_010.ogg chime 0.3 22050 1320)
sample_sound(${sounds}/se_bell.ogg chime 2.5 22050 330)
sample_sound(${sounds}/se_thud.ogg chime 0.6 22050 70)
# the staff roll's music and the chapter card's projector hum
sample_sound(${music}/bgm042.ogg melody 24 22050
  "E4:2 G4:2 B4:4 A4:2 G4:2 E4:4 D4:2 E4:2 G4:2 B4:2 D5:4 E5:4 D5:2 B4:2 G4:4 A4:2 B4:2 E4:8")
sample_sound(${sounds}/se054.ogg tone 11025 1 22050 90 0.2)
# the ending: its first music plays as an effect (bgm047, in se.dat), the
# second as music
sample_sound(${sounds}/bgm047.ogg melody 40 22050
  "A4:2 C5:2 E5:4 D5:2 C5:2 A4:4 G4:2 A4:2 C5:2 E5:2 G5:4 A5:8")
sample_sound(${music}/bgm045.ogg melody 180 22050
  "F4:2 A4:2 C5:4 A#4:2 A4:2 G4:4 F4:2 G4:2 A4:2 C5:2 F5:4 E5:2 C5:2 A4:8 -:2")
add_custom_command(OUTPUT ${SAMPLE_GAME_DIR}/se.dat
  COMMAND packdat -f none ${SAMPLE_GAME_DIR}/se.dat ${sounds}/sys_010.ogg ${sounds}/se_bell.ogg ${sounds}/se_thud.ogg
    ${sounds}/se054.ogg ${sounds}/SE209.ogg ${sounds}/bgm047.ogg
  DEPENDS packdat ${sounds}/sys_010.ogg ${sounds}/se_bell.ogg ${sounds}/se_thud.ogg ${sounds}/se054.ogg
    ${sounds}/SE209.ogg ${sounds}/bgm047.ogg
  COMMENT "Packing the sample game's se.dat"
  VERBATIM)
list(APPEND sample_outputs ${music}/bgm14a.ogg ${music}/bgm01.ogg ${music}/bgm042.ogg ${SAMPLE_GAME_DIR}/se.dat)
list(APPEND sample_outputs ${music}/bgm11b.ogg ${music}/bgm16.ogg ${music}/bgm045.ogg)

# The search screen's cursor, beside the program's folders.
add_custom_command(OUTPUT ${SAMPLE_GAME_DIR}/cursor1.cur
  COMMAND curwrite --sample ${SAMPLE_GAME_DIR}
  DEPENDS curwrite
  COMMENT "Making the sample game's search cursor"
  VERBATIM)
list(APPEND sample_outputs ${SAMPLE_GAME_DIR}/cursor1.cur)

# The opening movie (tools/movies.cmake), played from the game folder itself.
add_custom_command(OUTPUT ${SAMPLE_GAME_DIR}/pp_op.mpg
  COMMAND ${CMAKE_COMMAND} -E copy ${VELMORA_MOVIE_DIR}/pp_op.mpg ${SAMPLE_GAME_DIR}/pp_op.mpg
  DEPENDS ${VELMORA_MOVIE_DIR}/pp_op.mpg sample_opening_movie
  COMMENT "Copying the sample game's opening movie"
  VERBATIM)
list(APPEND sample_outputs ${SAMPLE_GAME_DIR}/pp_op.mpg)

add_custom_target(sample_game DEPENDS ${sample_outputs} sample_scripts
  COMMENT "The sample game is in ${SAMPLE_GAME_DIR}")
add_dependencies(sample_game sample_scripts)
