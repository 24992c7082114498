# Per-target build settings shared by every library, test and tool of the project.

# Warnings (and, on request, sanitizers) for one target.
function(zt_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<BOOL:${ZT_WERROR}>:-Werror>)
  if(ZT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# Exact IEEE double arithmetic: the engine's results are specified to the last bit,
# so no contraction into fused multiply-adds and never -ffast-math.
function(zt_exact_float target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# A GoogleTest executable registered with ctest, one ctest entry per test case.
function(zt_add_gtest name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  zt_target_defaults(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       TEST_PREFIX "${ARG_PREFIX}")
endfunction()

# The framework's build flavours: the Windows VST3, Windows AAX and macOS VST3 behaviour.
set(ZT_IFX_FLAVOURS winvst3 winaax macvst3)
set(ZT_IFX_DEFS_winvst3 IFX_TARGET_WINDOWS=1 IFX_FORMAT_VST3=1)
set(ZT_IFX_DEFS_winaax  IFX_TARGET_WINDOWS=1 IFX_FORMAT_AAX=1)
set(ZT_IFX_DEFS_macvst3 IFX_TARGET_MACOS=1   IFX_FORMAT_VST3=1)
