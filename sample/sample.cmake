# The sample game folder. Until the sample game exists it is an empty game
# folder, where the game shows its start-up mode.
set(SAMPLE_GAME_DIR ${CMAKE_BINARY_DIR}/sample-game)
add_custom_target(sample_game
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SAMPLE_GAME_DIR}
  COMMENT "Building the sample game folder")
