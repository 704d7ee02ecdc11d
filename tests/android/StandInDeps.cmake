# The Android build's dependency targets made from the desktop's libraries, so that the test
# command can configure and build libmain.so without the NDK: the same target names that
# android/app/jni/AndroidDeps.cmake makes from the sources.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer SDL2_ttf)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# The NDK brings jni.h; here it is the JDK's (the Android header's differences are the
# NDK-like syntax pass's to check, under __ANDROID__).
# Only its headers: the phone's VM is the app's, never linked.
if(NOT DEFINED ENV{JAVA_HOME} OR NOT EXISTS "$ENV{JAVA_HOME}/include/jni.h")
  set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
