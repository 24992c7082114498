# GNUstep, on which the macOS editor's Cocoa classes are compiled and smoke-tested natively (no
# Apple SDK exists here). Debian's packages (scripts/setup.sh) provide gnustep-config, whose
# flags are turned into an imported target:
#
#   ZtGNUstep::gui             include folders (as system headers), definitions and the
#                              compiler flags of `gnustep-config --objc-flags` that C++ users may
#                              share, and the libraries of `gnustep-config --gui-libs`; the
#                              Objective-C-only flags are ZT_GNUSTEP_OBJC_OPTIONS
#   zt_gnustep_objcxx(<target>)  compiles the target's .mm sources as Objective-C++ with them
#
# ZT_GNUSTEP (on for native builds without sanitizers) turns the GNUstep build on; when it is on,
# a missing GNUstep fails the configure.
include_guard(GLOBAL)

set(_zt_gnustep_default ON)
if(CMAKE_CROSSCOMPILING OR WIN32 OR APPLE OR ZT_SANITIZE OR ZT_TSAN OR ZT_FUZZ)
  # Cross builds have no GNUstep; sanitizer builds test the portable code, and GNUstep's own
  # allocations would fail their leak checks.
  set(_zt_gnustep_default OFF)
endif()
option(ZT_GNUSTEP "Compile the macOS Cocoa classes against GNUstep and run their smoke test"
       ${_zt_gnustep_default})
unset(_zt_gnustep_default)

if(ZT_GNUSTEP AND NOT TARGET ZtGNUstep::gui)
  find_program(ZT_GNUSTEP_CONFIG gnustep-config)
  if(NOT ZT_GNUSTEP_CONFIG)
    message(FATAL_ERROR "gnustep-config not found: run scripts/setup.sh (GNUstep packages), "
                        "or configure with -DZT_GNUSTEP=OFF")
  endif()
  execute_process(COMMAND ${ZT_GNUSTEP_CONFIG} --objc-flags OUTPUT_VARIABLE _zt_objc_flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _zt_failed)
  execute_process(COMMAND ${ZT_GNUSTEP_CONFIG} --gui-libs OUTPUT_VARIABLE _zt_gui_libs
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _zt_failed_libs)
  if(_zt_failed OR _zt_failed_libs)
    message(FATAL_ERROR "gnustep-config failed")
  endif()
  separate_arguments(_zt_objc_flags UNIX_COMMAND "${_zt_objc_flags}")
  separate_arguments(_zt_gui_libs UNIX_COMMAND "${_zt_gui_libs}")

  set(_zt_includes "")
  set(_zt_defines "")
  set(_zt_options "")
  set(_zt_objc_options "")
  foreach(flag ${_zt_objc_flags})
    if(flag MATCHES "^-I(.+)$")
      # "-I." and folders that do not exist (the user's GNUstep folder) are not ours to search.
      if(NOT CMAKE_MATCH_1 STREQUAL "." AND IS_DIRECTORY "${CMAKE_MATCH_1}")
        list(APPEND _zt_includes "${CMAKE_MATCH_1}")
      endif()
    elseif(flag MATCHES "^-D(.+)$")
      list(APPEND _zt_defines "${CMAKE_MATCH_1}")
    elseif(flag MATCHES "^-f(objc|gnu-runtime|next-runtime|constant-string-class)")
      # Objective-C only: given to the .mm sources (zt_gnustep_objcxx), not to C++ users.
      list(APPEND _zt_objc_options "${flag}")
    elseif(flag MATCHES "^-(f.+|pthread)$")
      list(APPEND _zt_options "${flag}")
    endif()
    # Dependency files, debug and optimisation levels and warning switches stay the project's.
  endforeach()

  # Libraries go after the objects that use them; folders and other link flags as they are.
  set(_zt_libs "")
  set(_zt_lib_dirs "")
  set(_zt_link_options "")
  foreach(flag ${_zt_gui_libs})
    if(flag MATCHES "^-l(.+)$")
      list(APPEND _zt_libs "${CMAKE_MATCH_1}")
    elseif(flag MATCHES "^-L(.+)$")
      if(IS_DIRECTORY "${CMAKE_MATCH_1}")
        list(APPEND _zt_lib_dirs "${CMAKE_MATCH_1}")
      endif()
    else()
      list(APPEND _zt_link_options "${flag}")
    endif()
  endforeach()

  add_library(ZtGNUstep::gui INTERFACE IMPORTED)
  target_include_directories(ZtGNUstep::gui SYSTEM INTERFACE ${_zt_includes})
  target_compile_definitions(ZtGNUstep::gui INTERFACE ${_zt_defines})
  target_compile_options(ZtGNUstep::gui INTERFACE ${_zt_options})
  target_link_directories(ZtGNUstep::gui INTERFACE ${_zt_lib_dirs})
  target_link_libraries(ZtGNUstep::gui INTERFACE ${_zt_libs})
  target_link_options(ZtGNUstep::gui INTERFACE ${_zt_link_options})
  # For compilers other than the build's (the clang check of cmake/ZtCocoa.cmake).
  set(ZT_GNUSTEP_INCLUDE_DIRS "${_zt_includes}" CACHE INTERNAL "GNUstep's header folders")
  set(ZT_GNUSTEP_COMPILE_OPTIONS "${_zt_options}" CACHE INTERNAL "GNUstep's compile options")
  set(ZT_GNUSTEP_OBJC_OPTIONS "${_zt_objc_options}" CACHE INTERNAL
      "GNUstep's Objective-C compile options")
  message(STATUS "GNUstep: ${ZT_GNUSTEP_CONFIG}")
  unset(_zt_objc_flags)
  unset(_zt_gui_libs)
  unset(_zt_includes)
  unset(_zt_defines)
  unset(_zt_options)
  unset(_zt_objc_options)
  unset(_zt_libs)
  unset(_zt_lib_dirs)
  unset(_zt_link_options)
  unset(_zt_failed)
  unset(_zt_failed_libs)
endif()

# The target's .mm sources compile as Objective-C++ (GCC's front end) against GNUstep.
function(zt_gnustep_objcxx target)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    if(source MATCHES "\\.mm$")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
                                  LANGUAGE CXX
                                  COMPILE_OPTIONS "-x;objective-c++;${ZT_GNUSTEP_OBJC_OPTIONS}")
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ZtGNUstep::gui)
endfunction()
