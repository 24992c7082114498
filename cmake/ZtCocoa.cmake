# The macOS editor's Objective-C++ (its Cocoa classes, and the test host's NSView layer): compiled
# against AppKit on a Mac, and natively against GNUstep (cmake/ZtGNUstep.cmake), where no Apple
# SDK exists.
#
#   zt_cocoa_objcxx(<target>)  compiles the target's .mm sources as Objective-C++ with manual
#                              retain/release (no ARC: the classes balance their own references)
#                              and links the frameworks the code calls
include_guard(GLOBAL)
include(ZtGNUstep)

function(zt_cocoa_objcxx target)
  if(APPLE)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      if(source MATCHES "\\.mm$")
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
                                    LANGUAGE OBJCXX)
      endif()
    endforeach()
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:OBJCXX>:-fno-objc-arc>)
    # AppKit (views, windows, menus, panels), Foundation, CoreGraphics (the back buffer's image,
    # colour spaces, cursor) and CoreFoundation (the alert box, run-loop timers).
    target_link_libraries(${target} PUBLIC "-framework AppKit" "-framework Foundation"
                          "-framework CoreGraphics" "-framework CoreFoundation")
  elseif(ZT_GNUSTEP)
    zt_gnustep_objcxx(${target})
  else()
    message(FATAL_ERROR "zt_cocoa_objcxx(${target}): no Cocoa here (a Mac, or ZT_GNUSTEP)")
  endif()
endfunction()

# zt_clang_objcxx_check(<target> [INCLUDES <folder>...])
#
# Apple's compiler is clang: natively the target's Objective-C++ (its .mm sources, or every
# source of a target compiled with -x objective-c++) is compiled once more with Debian's clang
# against GNUstep's headers, as warnings-as-errors as Apple's would be: -Wall -Wextra -Wpedantic
# -Wdeprecated-declarations -Werror, manual retain/release, GCC's Objective-C runtime (GNUstep's).
# The objects are thrown away; the target zt_clang_objcxx_<target> is part of `all`, so a warning
# fails the native build. Does nothing without ZT_CLANG_OBJCXX_CHECK (on in GNUstep builds whose
# compiler is GCC; clang comes from scripts/setup.sh).
set(_zt_clang_check_default OFF)
if(ZT_GNUSTEP AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_zt_clang_check_default ON)
endif()
option(ZT_CLANG_OBJCXX_CHECK "Compile the Objective-C++ again with clang -Werror"
       ${_zt_clang_check_default})
unset(_zt_clang_check_default)
if(ZT_CLANG_OBJCXX_CHECK)
  find_program(ZT_CLANGXX NAMES clang++ clang++-14 REQUIRED)
  # GCC's Objective-C runtime headers (objc/objc.h), which GNUstep's headers include; after
  # clang's own headers, so that only objc/ is taken from there.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
                  OUTPUT_VARIABLE ZT_GCC_INCLUDE_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${ZT_GCC_INCLUDE_DIR}/objc/objc.h")
    message(FATAL_ERROR "GCC's Objective-C headers not found in '${ZT_GCC_INCLUDE_DIR}' "
                        "(package gobjc++)")
  endif()
endif()

function(zt_clang_objcxx_check target)
  cmake_parse_arguments(ARG "" "" "INCLUDES" ${ARGN})
  if(NOT ZT_CLANG_OBJCXX_CHECK)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(options ${target} COMPILE_OPTIONS)
  set(whole_target_objcxx FALSE)
  if(options AND "objective-c++" IN_LIST options)
    set(whole_target_objcxx TRUE)
  endif()
  set(flags -std=c++17 -x objective-c++ -fobjc-runtime=gcc -fno-objc-arc
            ${ZT_GNUSTEP_COMPILE_OPTIONS} ${ZT_GNUSTEP_OBJC_OPTIONS}
            -Wall -Wextra -Wpedantic -Wdeprecated-declarations -Werror
            "-I${PROJECT_SOURCE_DIR}")
  foreach(dir ${ARG_INCLUDES})
    list(APPEND flags "-I${dir}")
  endforeach()
  # Other people's headers as system headers: their warnings are not ours to fix.
  foreach(dir ${ZT_VST3_SDK_DIR} ${ZT_GNUSTEP_INCLUDE_DIRS})
    list(APPEND flags -isystem "${dir}")
  endforeach()
  # The target's definitions (its flavour's switches, GNUstep's, the plug-in class name) as the
  # build compiles it.
  list(APPEND flags -idirafter "${ZT_GCC_INCLUDE_DIR}"
       "-D$<JOIN:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,$<SEMICOLON>-D>")
  set(objects "")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/zt_clang_objcxx_${target}")
  foreach(source ${sources})
    if(NOT (source MATCHES "\\.mm$" OR whole_target_objcxx))
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${source_dir}/${source}")
    endif()
    get_filename_component(name "${source}" NAME)
    set(object "${CMAKE_CURRENT_BINARY_DIR}/zt_clang_objcxx_${target}/${name}.o")
    add_custom_command(
      OUTPUT "${object}"
      COMMAND ${ZT_CLANGXX} ${flags} -MD -MF "${object}.d" -c "${source}" -o "${object}"
      DEPENDS "${source}"
      DEPFILE "${object}.d"
      COMMENT "clang -Werror: ${name}"
      COMMAND_EXPAND_LISTS
      VERBATIM)
    list(APPEND objects "${object}")
  endforeach()
  if(objects)
    add_custom_target(zt_clang_objcxx_${target} ALL DEPENDS ${objects})
  endif()
endfunction()
