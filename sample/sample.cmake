# The sample game folder: an original small game built by our own tools.
set(SAMPLE_GAME_DIR ${CMAKE_BINARY_DIR}/sample-game)
add_custom_target(sample_game
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SAMPLE_GAME_DIR}
  COMMAND bmpwrite --sample ${SAMPLE_GAME_DIR}
  DEPENDS bmpwrite
  COMMENT "Building the sample game folder")
