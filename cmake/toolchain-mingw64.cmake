# Cross build for Windows x86-64 with Debian's mingw-w64 (posix thread model), run under Wine.
#
# The posix compilers are named explicitly: the default alternative uses the win32 thread
# model, where std::mutex, std::recursive_mutex and std::thread do not exist.
# Everything links with -static so that no mingw runtime DLL (libstdc++, libgcc, winpthread)
# has to sit beside an executable or the plug-in DLL: only system DLLs are imported.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${ZT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${ZT_MINGW_TRIPLE}-windres)
# Binutils carry no "-posix" suffix; name them so CMake does not guess from the compiler name.
set(CMAKE_AR      ${ZT_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB  ${ZT_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${ZT_MINGW_TRIPLE}-objdump CACHE FILEPATH "")

# Libraries, headers and CMake packages come from the mingw sysroot (and from the
# cross-built dependency prefix below), never from the Linux host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The static libraries cross-built by scripts/windows/build-deps.sh (cairo, FreeType, libpng,
# pixman, libsndfile), once built: the script names its cache folder (versions, flags).
if(NOT ZT_MINGW_DEPS_PREFIX)
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/build-deps.sh
                          --print-prefix
                  OUTPUT_VARIABLE ZT_MINGW_DEPS_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _zt_deps_rc)
  if(NOT _zt_deps_rc EQUAL 0)
    set(ZT_MINGW_DEPS_PREFIX "")
  endif()
endif()
set(_zt_pkgconfig_dirs "/usr/${ZT_MINGW_TRIPLE}/lib/pkgconfig")
if(ZT_MINGW_DEPS_PREFIX AND EXISTS "${ZT_MINGW_DEPS_PREFIX}/.complete")
  list(APPEND CMAKE_FIND_ROOT_PATH ${ZT_MINGW_DEPS_PREFIX})
  set(_zt_pkgconfig_dirs "${ZT_MINGW_DEPS_PREFIX}/lib/pkgconfig:${_zt_pkgconfig_dirs}")
endif()

# pkg-config likewise: only .pc files of the target (cross-built dependencies, mingw sysroot),
# so a Linux library found by pkg_check_modules() never ends up in a Windows link.
set(ENV{PKG_CONFIG_LIBDIR} "${_zt_pkgconfig_dirs}")
unset(ENV{PKG_CONFIG_PATH})

# Fully static runtime for every linked binary.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# ctest (and gtest_discover_tests) run the Windows executables through Wine, with the
# project's own Wine prefix and settings (scripts/windows/wine.sh).
get_filename_component(_zt_wine_sh ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${_zt_wine_sh})
