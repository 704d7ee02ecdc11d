# The native dependencies of the APK, included by the repository's CMakeLists.txt when it builds
# for Android: SDL2 and its image, mixer and ttf libraries and SQLite built from their sources in
# TS_ANDROID_DEPS (docs/android.md says which releases go where), and the targets that
# pkg-config and find_package give on the desktop, made from them.

set(TS_ANDROID_DEPS ${CMAKE_CURRENT_LIST_DIR}/deps CACHE PATH
    "Folder holding SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, sqlite and json sources")
foreach(dep SDL2 SDL2_image SDL2_mixer SDL2_ttf sqlite json)
  if(NOT EXISTS ${TS_ANDROID_DEPS}/${dep})
    message(FATAL_ERROR "${TS_ANDROID_DEPS}/${dep} is missing: see docs/android.md")
  endif()
endforeach()

# SDL2 as a shared library, as SDLActivity loads it by name.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TS_ANDROID_DEPS}/SDL2 ${CMAKE_BINARY_DIR}/deps/SDL2)

# The companion libraries with their own copies of the codecs they need (PNG; Ogg Vorbis and
# WAV; FreeType), and nothing else.
set(BUILD_SHARED_LIBS ON)
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_AVIF OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_JXL OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_TIF OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_WEBP OFF CACHE BOOL "" FORCE)
add_subdirectory(${TS_ANDROID_DEPS}/SDL2_image ${CMAKE_BINARY_DIR}/deps/SDL2_image)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_FLAC OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MOD OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MIDI OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_OPUS OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3 OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_WAVPACK OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VORBIS STB CACHE STRING "" FORCE)
add_subdirectory(${TS_ANDROID_DEPS}/SDL2_mixer ${CMAKE_BINARY_DIR}/deps/SDL2_mixer)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
add_subdirectory(${TS_ANDROID_DEPS}/SDL2_ttf ${CMAKE_BINARY_DIR}/deps/SDL2_ttf)
set(BUILD_SHARED_LIBS OFF)

# SQLite from its amalgamation, compiled into the game.
add_library(ts_sqlite3 STATIC ${TS_ANDROID_DEPS}/sqlite/sqlite3.c)
target_include_directories(ts_sqlite3 PUBLIC ${TS_ANDROID_DEPS}/sqlite)
target_compile_definitions(ts_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_DEFAULT_WAL_SYNCHRONOUS=1)
add_library(SQLite::SQLite3 ALIAS ts_sqlite3)

# nlohmann/json is headers only.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE
                           ${TS_ANDROID_DEPS}/json/single_include)

# What pkg-config gives on the desktop, from the targets above.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2 SDL2_image::SDL2_image
                      SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf)
