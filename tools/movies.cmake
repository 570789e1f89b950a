# Movies made at build time with Debian's ffmpeg command: the test movies and
# the sample game's opening. No movie file is kept in the source tree.
find_program(FFMPEG_COMMAND ffmpeg)
if(NOT FFMPEG_COMMAND)
  message(FATAL_ERROR "The ffmpeg command was not found. The test movies and the sample game's "
    "opening movie are made with it: install the Debian package 'ffmpeg' (tools/setup/deps.sh does).")
endif()

set(VELMORA_MOVIE_DIR ${CMAKE_BINARY_DIR}/movies)

# velmora_add_movie(<target> OUTPUT <file> SIZE <w>x<h> RATE <fps> SECONDS <s>
#                   [TONE <hz>] [COUNTER] [VIDEO_CODEC <c>] [AUDIO_CODEC <c>])
# A movie in an MPEG program stream, MPEG-1 video unless VIDEO_CODEC says
# otherwise, with a tone (MP2 unless AUDIO_CODEC says otherwise) when TONE is given.
# COUNTER draws the frame number as eight blocks in a row at the top left
# (bit 0 first; 40 pixels apart, 32x32 from (8, 8); white for a set bit,
# black for a clear one) over mid grey, and the picture from row 144 down in red.
# Without it the picture is ffmpeg's moving test pattern.
function(velmora_add_movie target)
  cmake_parse_arguments(M "COUNTER" "OUTPUT;SIZE;RATE;SECONDS;TONE;VIDEO_CODEC;AUDIO_CODEC" "" ${ARGN})
  if(NOT M_VIDEO_CODEC)
    set(M_VIDEO_CODEC mpeg1video)
  endif()
  if(NOT M_AUDIO_CODEC)
    set(M_AUDIO_CODEC mp2)
  endif()
  if(M_COUNTER)
    set(lum "if(lt(Y,48),if(between(Y,8,39)*between(X,8,327)*lt(mod(X-8,40),32),16+219*mod(floor(N/pow(2,floor((X-8)/40))),2),128),if(lt(Y,144),128,81))")
    set(video "color=c=gray:s=${M_SIZE}:r=${M_RATE}:d=${M_SECONDS},format=yuv420p,geq=lum='${lum}':cb='if(lt(Y/SH,144),128,90)':cr='if(lt(Y/SH,144),128,240)'")
  else()
    set(video "testsrc2=s=${M_SIZE}:r=${M_RATE}:d=${M_SECONDS},format=yuv420p")
  endif()
  set(inputs -f lavfi -i ${video})
  set(codecs -c:v ${M_VIDEO_CODEC} -q:v 2 -g 12)
  if(M_TONE)
    list(APPEND inputs -f lavfi -i "sine=frequency=${M_TONE}:sample_rate=44100:duration=${M_SECONDS}")
    list(APPEND codecs -c:a ${M_AUDIO_CODEC} -b:a 192k)
  endif()
  get_filename_component(dir ${M_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${M_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${FFMPEG_COMMAND} -nostdin -v error -y ${inputs} ${codecs} -f mpeg ${M_OUTPUT}
    COMMENT "Making movie ${M_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${M_OUTPUT})
endfunction()

# The opening movie the sample game can play ("pp_op.mpg", 800x600 like the game).
velmora_add_movie(sample_opening_movie OUTPUT ${VELMORA_MOVIE_DIR}/pp_op.mpg
  SIZE 800x600 RATE 25 SECONDS 4 TONE 440)
