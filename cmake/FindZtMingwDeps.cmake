# Finds the cross-built Windows dependencies (libpng, FreeType, pixman, cairo, zlib) made by
# scripts/windows/build-deps.sh, and defines their imported targets:
#   ZtMingwDeps::cairo  ZtMingwDeps::pixman  ZtMingwDeps::freetype  ZtMingwDeps::png  ZtMingwDeps::zlib
# Sets ZtMingwDeps_FOUND and ZtMingwDeps_PREFIX. The prefix is asked from the script itself,
# so the cache key (versions, flags, compiler) lives in one place; ZT_MINGW_DEPS_PREFIX
# overrides it.
set(_zt_deps_script ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/build-deps.sh)
if(ZT_MINGW_DEPS_PREFIX)
  set(ZtMingwDeps_PREFIX ${ZT_MINGW_DEPS_PREFIX})
else()
  execute_process(COMMAND bash ${_zt_deps_script} --print-prefix
                  OUTPUT_VARIABLE ZtMingwDeps_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _zt_deps_rc)
  if(NOT _zt_deps_rc EQUAL 0)
    set(ZtMingwDeps_PREFIX "")
  endif()
endif()

set(_zt_deps_targets ${ZtMingwDeps_PREFIX}/lib/cmake/ZtMingwDeps/ZtMingwDepsTargets.cmake)
set(ZtMingwDeps_TARGETS_FILE "")
if(ZtMingwDeps_PREFIX AND EXISTS ${ZtMingwDeps_PREFIX}/.complete AND EXISTS ${_zt_deps_targets})
  include(${_zt_deps_targets})
  if(TARGET ZtMingwDeps::cairo)
    set(ZtMingwDeps_TARGETS_FILE ${_zt_deps_targets})
  endif()
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ZtMingwDeps
  REQUIRED_VARS ZtMingwDeps_TARGETS_FILE ZtMingwDeps_PREFIX
  FAIL_MESSAGE "Windows dependencies not built: run scripts/windows/build-deps.sh")
unset(_zt_deps_script)
unset(_zt_deps_targets)
unset(_zt_deps_rc)
