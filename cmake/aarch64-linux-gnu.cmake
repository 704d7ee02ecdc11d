# Cross build for 64-bit ARM Linux with Debian's cross compiler, against a folder holding the
# arm64 packages the build needs (scripts/phone.sh makes it): -DTS_ARM64_SYSROOT=DIR, or the
# environment's TS_ARM64_SYSROOT. Programs that the build or ctest runs go through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
if(NOT TS_ARM64_SYSROOT)
  set(TS_ARM64_SYSROOT $ENV{TS_ARM64_SYSROOT})
endif()
if(NOT IS_DIRECTORY "${TS_ARM64_SYSROOT}/usr/include")
  message(FATAL_ERROR "TS_ARM64_SYSROOT (${TS_ARM64_SYSROOT}) is not an arm64 system folder")
endif()
# try_compile projects see the same folder.
set(ENV{TS_ARM64_SYSROOT} ${TS_ARM64_SYSROOT})

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT ${TS_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${TS_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${TS_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${TS_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${TS_ARM64_SYSROOT}/usr/share/pkgconfig)
find_program(TS_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TS_QEMU_AARCH64} -L ${TS_ARM64_SYSROOT})
