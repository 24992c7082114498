# Per-target build settings shared by every library, test and tool of the project.

# The sanitizer flags of this build (none, ASan with UBSan, or TSan), for our targets and the
# third-party code built with them.
set(ZT_SANITIZER_FLAGS "")
if(ZT_SANITIZE)
  set(ZT_SANITIZER_FLAGS -fsanitize=address,undefined)
elseif(ZT_TSAN)
  set(ZT_SANITIZER_FLAGS -fsanitize=thread)
elseif(ZT_FUZZ)
  # The fuzzer's coverage in every target, so that what the bundle does steers the fuzzing.
  set(ZT_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow,fuzzer-no-link)
endif()

# Warnings (and, on request, sanitizers) for one target.
function(zt_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<BOOL:${ZT_WERROR}>:-Werror>)
  if(ZT_SANITIZER_FLAGS)
    target_compile_options(${target} PRIVATE ${ZT_SANITIZER_FLAGS} -fno-sanitize-recover=all
                           -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC ${ZT_SANITIZER_FLAGS})
  endif()
endfunction()

# Exact IEEE double arithmetic: the engine's results are fixed to the last bit,
# so no contraction into fused multiply-adds and never -ffast-math.
function(zt_exact_float target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# Builds whose every process start is dear (the cross build's suites start a Wine process per
# entry, the sanitizer build an instrumented one) register only the whole-suite entries: the same
# cases, run in one process per suite, and a failure still names its case in the output.
option(ZT_WHOLE_SUITES_ONLY "Register each GoogleTest suite as one ctest entry, whole.<name>" OFF)

# A GoogleTest executable registered with ctest: one ctest entry per test case (unless
# ZT_WHOLE_SUITES_ONLY), and one entry "whole.<name>" (label "whole") that runs every case of the
# suite in one process, as a developer running the binary does. Cases run alone cannot show what
# one case leaves behind for the next (the process-wide image and font caches, module handles,
# files): the whole run does.
# LABELS: ctest labels of every case; a suite labelled "threads" (threads meet in it: values
# written by the audio thread and read by the UI thread, the plug-in lock, the caches) also joins
# the target zt_threaded_suites, which the ThreadSanitizer preset builds and runs.
function(zt_add_gtest name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  zt_target_defaults(${name})
  set(properties "")
  if(ARG_LABELS)
    set(properties PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(NOT ZT_WHOLE_SUITES_ONLY)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_PREFIX "${ARG_PREFIX}" ${properties})
  endif()
  add_test(NAME whole.${name} COMMAND ${name} --gtest_brief=1)
  set(labels whole ${ARG_LABELS})
  set_tests_properties(whole.${name} PROPERTIES LABELS "${labels}")
  if("threads" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY ZT_THREADED_SUITES ${name})
  endif()
  zt_add_import_check(${name})
endfunction()

# The Windows system DLLs a binary of ours may import; anything else (a mingw runtime DLL, a
# dependency built as a DLL) would have to be shipped beside it.
set(ZT_WINDOWS_SYSTEM_DLLS
    kernel32.dll msvcrt.dll user32.dll gdi32.dll msimg32.dll advapi32.dll shell32.dll
    shlwapi.dll ole32.dll oleaut32.dll comdlg32.dll comctl32.dll uxtheme.dll dwmapi.dll
    winmm.dll version.dll imm32.dll bcrypt.dll ws2_32.dll)

# Cross builds for Windows: a ctest entry "imports.<target>" checking that the target's binary
# imports only system DLLs and, with EXPORTS, exports exactly the names given.
# Does nothing in other builds.
function(zt_add_import_check target)
  if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "EXPORTS" ${ARGN})
  list(JOIN ZT_WINDOWS_SYSTEM_DLLS "," allowed)
  set(export_arg "")
  if("EXPORTS" IN_LIST ARG_KEYWORDS_MISSING_VALUES OR ARG_EXPORTS)
    list(JOIN ARG_EXPORTS "," exports)
    set(export_arg "-DEXPORTS=${exports}")
  endif()
  add_test(NAME imports.${target}
           COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${target}> -DOBJDUMP=${CMAKE_OBJDUMP}
                   -DALLOWED_DLLS=${allowed} ${export_arg}
                   -P ${PROJECT_SOURCE_DIR}/scripts/windows/check-imports.cmake)
  set_property(GLOBAL APPEND PROPERTY ZT_IMPORT_CHECKED_TARGETS ${target})
endfunction()

# The framework's build flavours: the Windows VST3, Windows AAX and macOS VST3 behaviour. The
# native build compiles all three so that every build's behaviour is tested here; a Windows build
# has no macOS drawing kit and compiles the Windows flavours only; a Mac builds the macOS
# deliverable only.
# A build that tests one concern only (the ThreadSanitizer preset) may name fewer flavours.
if(WIN32)
  set(ZT_IFX_FLAVOURS winvst3 winaax CACHE STRING "Framework flavours to build")
elseif(APPLE)
  set(ZT_IFX_FLAVOURS macvst3 CACHE STRING "Framework flavours to build")
else()
  set(ZT_IFX_FLAVOURS winvst3 winaax macvst3 CACHE STRING "Framework flavours to build")
endif()
if(APPLE)
  if(NOT ZT_IFX_FLAVOURS STREQUAL "macvst3")
    message(FATAL_ERROR "A Mac builds the macOS flavour only (ZT_IFX_FLAVOURS=macvst3)")
  endif()
elseif(NOT "winvst3" IN_LIST ZT_IFX_FLAVOURS)
  message(FATAL_ERROR "ZT_IFX_FLAVOURS must include winvst3: the plug-in bundle is built on it")
endif()
set(ZT_IFX_DEFS_winvst3 IFX_TARGET_WINDOWS=1 IFX_FORMAT_VST3=1)
set(ZT_IFX_DEFS_winaax  IFX_TARGET_WINDOWS=1 IFX_FORMAT_AAX=1)
set(ZT_IFX_DEFS_macvst3 IFX_TARGET_MACOS=1   IFX_FORMAT_VST3=1)
set(ZT_IFX_VST3_FLAVOURS ${ZT_IFX_FLAVOURS})
list(REMOVE_ITEM ZT_IFX_VST3_FLAVOURS winaax)
set(ZT_IFX_WINDOWS_FLAVOURS ${ZT_IFX_FLAVOURS})
list(REMOVE_ITEM ZT_IFX_WINDOWS_FLAVOURS macvst3)
# The framework suites whose code reads no format (core, controls, the resize manager) are the
# same program in the Windows VST3 and the Windows AAX flavour. The native build tests both; a
# build whose time is dear (a sanitizer, Wine) may test them once, in the VST3 flavour: the AAX
# flavour's own code (its binding, the editor's view container) keeps its suites there.
option(ZT_FORMAT_NEUTRAL_SUITES_PER_FORMAT
       "Build the format-neutral framework suites for the AAX flavour as well" ON)
set(ZT_IFX_NEUTRAL_TEST_FLAVOURS ${ZT_IFX_FLAVOURS})
if(NOT ZT_FORMAT_NEUTRAL_SUITES_PER_FORMAT)
  list(REMOVE_ITEM ZT_IFX_NEUTRAL_TEST_FLAVOURS winaax)
endif()
set(ZT_IFX_NEUTRAL_WINDOWS_TEST_FLAVOURS ${ZT_IFX_NEUTRAL_TEST_FLAVOURS})
list(REMOVE_ITEM ZT_IFX_NEUTRAL_WINDOWS_TEST_FLAVOURS macvst3)

# The drawing kit a flavour draws with: its platform's pixel layout and text conventions.
function(zt_ifx_lice_of flavour out)
  if(flavour STREQUAL "macvst3")
    set(${out} zt_lice_macos PARENT_SCOPE)
  else()
    set(${out} zt_lice PARENT_SCOPE)
  endif()
endfunction()

# zt_add_ifx_library(<name> FLAVOURS <flavour>... SOURCES <file>... [LIBS <target-stem>...])
#
# One static library zt_ifx_<name>_<flavour> per flavour, compiled with the flavour's switches.
# LIBS names other framework libraries by stem (zt_ifx_core for zt_ifx_core_<flavour>) or plain
# targets (used as they are).
function(zt_add_ifx_library name)
  cmake_parse_arguments(ARG "" "" "FLAVOURS;SOURCES;LIBS" ${ARGN})
  foreach(flavour ${ARG_FLAVOURS})
    set(target zt_ifx_${name}_${flavour})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${target} PUBLIC ${ZT_IFX_DEFS_${flavour}})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    foreach(lib ${ARG_LIBS})
      if(lib MATCHES "^zt_ifx(_[a-z0-9]+)?$")
        target_link_libraries(${target} PUBLIC ${lib}_${flavour})
      else()
        target_link_libraries(${target} PUBLIC ${lib})
      endif()
    endforeach()
    zt_target_defaults(${target})
  endforeach()
endfunction()
