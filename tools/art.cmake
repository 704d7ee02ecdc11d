# The art and sound generators. Their outputs (content/resources/ui, content/sounds) are
# committed; the ui_art and sounds targets regenerate them after a change to a generator.
pkg_check_modules(TS_CAIRO REQUIRED IMPORTED_TARGET cairo)
get_filename_component(ts_art_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

file(GLOB ts_artgen_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/artgen/*.cpp)
list(FILTER ts_artgen_srcs EXCLUDE REGEX ".*/main\\.cpp$")
add_library(ts_artgen_lib STATIC ${ts_artgen_srcs})
target_link_libraries(ts_artgen_lib PUBLIC ts_tool_folders PkgConfig::TS_CAIRO)
add_executable(artgen ${CMAKE_CURRENT_LIST_DIR}/artgen/main.cpp)
target_link_libraries(artgen PRIVATE ts_artgen_lib)

file(GLOB ts_sfxgen_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/sfxgen/*.cpp)
list(FILTER ts_sfxgen_srcs EXCLUDE REGEX ".*/main\\.cpp$")
add_library(ts_sfxgen_lib STATIC ${ts_sfxgen_srcs})
target_link_libraries(ts_sfxgen_lib PUBLIC ts_tool_folders)
add_executable(sfxgen ${CMAKE_CURRENT_LIST_DIR}/sfxgen/main.cpp)
target_link_libraries(sfxgen PRIVATE ts_sfxgen_lib)

add_custom_target(ui_art
  COMMAND artgen ${ts_art_root}/content/resources/ui
  COMMENT "Drawing the UI sprites")
add_custom_target(game_sounds
  COMMAND sfxgen ${ts_art_root}/content/sounds
  COMMENT "Synthesising the sounds")
