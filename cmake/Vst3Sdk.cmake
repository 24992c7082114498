# The VST3 SDK (Debian's copy, installed by scripts/setup.sh) and the plug-in bundle helper.
#
# zt_vst3sdk        static library of the SDK's own sources (interfaces' ids, base, support classes,
#                   hosting helpers). SDK headers are SYSTEM includes and its sources build with
#                   warnings off, so they never fail our -Werror.
# zt_add_vst3_bundle(target NAME <name> SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY <dir>]
#                    [BUNDLE_ENTRY])
#                   a MODULE library laid out as a VST3 bundle folder <dir>/<name>.vst3.
#
# Every build uses the same SDK version (ZT_VST3_SDK_VERSION): Debian's copy on Linux and for the
# Windows cross build; on a Mac, a copy of that version at a path of the developer's choosing
# (-DZT_VST3_SDK_DIR=..., see the README's "Building on a Mac").

include_guard(GLOBAL)

set(ZT_VST3_SDK_VERSION "3.7.2")
if(APPLE)
  set(_zt_sdk_default "")
else()
  set(_zt_sdk_default "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK")
endif()
set(ZT_VST3_SDK_DIR "${_zt_sdk_default}"
    CACHE PATH "Folder holding the VST3 SDK's pluginterfaces/, base/ and public.sdk/")
unset(_zt_sdk_default)

if(NOT EXISTS "${ZT_VST3_SDK_DIR}/pluginterfaces/base/funknown.h")
  if(APPLE)
    message(FATAL_ERROR "VST3 SDK not found in ZT_VST3_SDK_DIR='${ZT_VST3_SDK_DIR}'. Pass the "
                        "folder of a VST3 SDK ${ZT_VST3_SDK_VERSION} (its pluginterfaces/, base/ "
                        "and public.sdk/) with -DZT_VST3_SDK_DIR=<folder>.")
  endif()
  message(FATAL_ERROR "VST3 SDK not found in ZT_VST3_SDK_DIR='${ZT_VST3_SDK_DIR}'. "
                      "Run scripts/setup.sh (Debian package juce-modules-source-data).")
endif()
# The SDK version names itself in its version header ("VST 3.7.2"); the factory, the state and
# the host tests are written against that one.
file(STRINGS "${ZT_VST3_SDK_DIR}/pluginterfaces/vst/vsttypes.h" _zt_sdk_version_line
     REGEX "#define[ \t]+kVstVersionString[ \t]")
if(NOT _zt_sdk_version_line MATCHES "\"VST ${ZT_VST3_SDK_VERSION}\"")
  message(FATAL_ERROR "The VST3 SDK in '${ZT_VST3_SDK_DIR}' is not version "
                      "${ZT_VST3_SDK_VERSION}: ${_zt_sdk_version_line}")
endif()
unset(_zt_sdk_version_line)

set(_zt_sdk "${ZT_VST3_SDK_DIR}")
add_library(zt_vst3sdk STATIC
  ${_zt_sdk}/pluginterfaces/base/conststringtable.cpp
  ${_zt_sdk}/pluginterfaces/base/coreiids.cpp
  ${_zt_sdk}/pluginterfaces/base/funknown.cpp
  ${_zt_sdk}/pluginterfaces/base/ustring.cpp
  ${_zt_sdk}/base/source/baseiids.cpp
  ${_zt_sdk}/base/source/fbuffer.cpp
  ${_zt_sdk}/base/source/fdebug.cpp
  ${_zt_sdk}/base/source/fobject.cpp
  ${_zt_sdk}/base/source/fstreamer.cpp
  ${_zt_sdk}/base/source/fstring.cpp
  ${_zt_sdk}/base/source/updatehandler.cpp
  ${_zt_sdk}/base/thread/source/flock.cpp
  ${_zt_sdk}/public.sdk/source/common/memorystream.cpp
  ${_zt_sdk}/public.sdk/source/common/pluginview.cpp
  ${_zt_sdk}/public.sdk/source/vst/vstbus.cpp
  ${_zt_sdk}/public.sdk/source/vst/vstcomponent.cpp
  ${_zt_sdk}/public.sdk/source/vst/vstcomponentbase.cpp
  ${_zt_sdk}/public.sdk/source/vst/vsteditcontroller.cpp
  ${_zt_sdk}/public.sdk/source/vst/vstinitiids.cpp
  ${_zt_sdk}/public.sdk/source/vst/vstparameters.cpp
  ${_zt_sdk}/public.sdk/source/vst/vstpresetfile.cpp
  ${_zt_sdk}/public.sdk/source/vst/hosting/hostclasses.cpp
  ${_zt_sdk}/public.sdk/source/vst/hosting/pluginterfacesupport.cpp
  # Ours: interface ids the copy declares but never defines.
  ${PROJECT_SOURCE_DIR}/platform/vst3/SdkMissingIids.cpp)
unset(_zt_sdk)
target_include_directories(zt_vst3sdk SYSTEM PUBLIC ${ZT_VST3_SDK_DIR})
# RELEASE selects the SDK's shipping configuration (no debug output); headers test it too, so
# every user of the SDK sees the same value.
target_compile_definitions(zt_vst3sdk PUBLIC RELEASE=1)
target_compile_options(zt_vst3sdk PRIVATE -w)
set_target_properties(zt_vst3sdk PROPERTIES POSITION_INDEPENDENT_CODE ON)
if(ZT_SANITIZER_FLAGS)
  # Instrumented like the code that uses it (avoids false container-overflow and race reports).
  target_compile_options(zt_vst3sdk PRIVATE ${ZT_SANITIZER_FLAGS} -fno-omit-frame-pointer)
  target_link_options(zt_vst3sdk PUBLIC ${ZT_SANITIZER_FLAGS})
endif()
if(WIN32)
  # fobject/flock/fstring call into ole32 (CoCreateGuid) and user32/kernel32.
  target_link_libraries(zt_vst3sdk PUBLIC ole32 uuid)
elseif(APPLE)
  # fstring/ustring/funknown convert text and make ids through CoreFoundation.
  target_link_libraries(zt_vst3sdk PUBLIC "-framework CoreFoundation")
endif()

# Export lists of a bundle: the factory and the module entry points of the platform, nothing else.
# The macOS entry points (bundleEntry, bundleExit) serve the Mac and the macOS flavour built
# against GNUstep here.
set(_zt_exports_dir "${CMAKE_BINARY_DIR}/cmake")
file(CONFIGURE OUTPUT "${_zt_exports_dir}/zt_vst3_exports.map" CONTENT
"{
  global:
    GetPluginFactory;
    ModuleEntry;
    ModuleExit;
  local:
    *;
};
")
file(CONFIGURE OUTPUT "${_zt_exports_dir}/zt_vst3_bundle_exports.map" CONTENT
"{
  global:
    GetPluginFactory;
    bundleEntry;
    bundleExit;
  local:
    *;
};
")
file(CONFIGURE OUTPUT "${_zt_exports_dir}/zt_vst3_exports.def" CONTENT
"EXPORTS
  GetPluginFactory
  InitDll
  ExitDll
")
# Apple's linker: C names with their leading underscore, one a line.
file(CONFIGURE OUTPUT "${_zt_exports_dir}/zt_vst3_exports_macos.txt" CONTENT
"_GetPluginFactory
_bundleEntry
_bundleExit
")
set(ZT_VST3_EXPORTS_MAP "${_zt_exports_dir}/zt_vst3_exports.map" CACHE INTERNAL "")
set(ZT_VST3_BUNDLE_EXPORTS_MAP "${_zt_exports_dir}/zt_vst3_bundle_exports.map" CACHE INTERNAL "")
set(ZT_VST3_EXPORTS_DEF "${_zt_exports_dir}/zt_vst3_exports.def" CACHE INTERNAL "")
set(ZT_VST3_EXPORTS_MACOS "${_zt_exports_dir}/zt_vst3_exports_macos.txt" CACHE INTERNAL "")
unset(_zt_exports_dir)

# zt_add_vst3_bundle(target NAME <name> SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY <dir>]
#                    [BUNDLE_ENTRY])
#
# Builds <target> as a MODULE library inside the bundle folder <dir>/<name>.vst3 (default dir:
# the current binary folder):
#   Linux:   <name>.vst3/Contents/<processor>-linux/<name>.so  (exports via a version script)
#   Windows: <name>.vst3/Contents/x86_64-win/<name>.vst3       (exports via a .def file)
#   macOS:   <name>.vst3/Contents/MacOS/<name>                 (exports via a symbol list; the
#            rest of the bundle, Info.plist, resources and signature: cmake/ZtMacBundle.cmake)
# The module links our SDK layer (zt_vst3) and the platform's module entry points (zt_vst3_entry;
# with BUNDLE_ENTRY on Linux, the macOS ones built against GNUstep: zt_vst3_bundle_entry); the
# sources must define GetPluginFactory and the module hooks InitModule/DeinitModule.
# Everything else is hidden, and unresolved symbols fail the link.
function(zt_add_vst3_bundle target)
  cmake_parse_arguments(ARG "BUNDLE_ENTRY" "NAME;OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(bundle "${ARG_OUTPUT_DIRECTORY}/${ARG_NAME}.vst3")
  set(entry zt_vst3_entry)
  if(ARG_BUNDLE_ENTRY AND NOT APPLE)
    if(NOT TARGET zt_vst3_bundle_entry)
      message(FATAL_ERROR "zt_add_vst3_bundle: BUNDLE_ENTRY needs the GNUstep build (ZT_GNUSTEP)")
    endif()
    set(entry zt_vst3_bundle_entry)
  endif()

  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE zt_vst3 ${entry} ${ARG_LIBS})
  zt_target_defaults(${target})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${ARG_NAME}"
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    OBJCXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

  if(WIN32)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
      set(arch_dir "x86_64-win")
    else()
      message(FATAL_ERROR "zt_add_vst3_bundle: no bundle layout for Windows on '${CMAKE_SYSTEM_PROCESSOR}'")
    endif()
    # The DLL file is named like the bundle folder. $<1:...> keeps multi-config generators from
    # adding a per-configuration sub-folder.
    set_target_properties(${target} PROPERTIES
      SUFFIX ".vst3"
      LIBRARY_OUTPUT_DIRECTORY "$<1:${bundle}/Contents/${arch_dir}>"
      RUNTIME_OUTPUT_DIRECTORY "$<1:${bundle}/Contents/${arch_dir}>"
      LINK_DEPENDS "${ZT_VST3_EXPORTS_DEF}")
    target_sources(${target} PRIVATE "${ZT_VST3_EXPORTS_DEF}")
    # Fully static (no mingw runtime DLLs beside it), unused sections dropped, symbols stripped.
    target_link_options(${target} PRIVATE -Wl,--no-undefined -static -Wl,--gc-sections -s)
  elseif(APPLE)
    # A Mach-O bundle (CMake links a MODULE with -bundle) named like the bundle folder, without
    # suffix, in Contents/MacOS. Apple's linker fails on unresolved symbols by default; the
    # symbol list keeps everything but the three entry points out of the export table.
    set_target_properties(${target} PROPERTIES
      SUFFIX ""
      LIBRARY_OUTPUT_DIRECTORY "$<1:${bundle}/Contents/MacOS>"
      LINK_DEPENDS "${ZT_VST3_EXPORTS_MACOS}")
    target_link_options(${target} PRIVATE
                        "LINKER:-exported_symbols_list,${ZT_VST3_EXPORTS_MACOS}")
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(map "${ZT_VST3_EXPORTS_MAP}")
    if(ARG_BUNDLE_ENTRY)
      set(map "${ZT_VST3_BUNDLE_EXPORTS_MAP}")
    endif()
    # Hosts and the SDK's validator pick "<uname -m>-linux".
    set_target_properties(${target} PROPERTIES
      SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY "$<1:${bundle}/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux>"
      LINK_DEPENDS "${map}")
    target_link_options(${target} PRIVATE "-Wl,--version-script=${map}")
    # Unresolved symbols fail the link, except in a fuzzing build: there the sanitizer and
    # coverage runtimes live in the fuzzer executable that loads the bundle.
    if(NOT ZT_FUZZ)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  else()
    message(FATAL_ERROR "zt_add_vst3_bundle: no bundle layout for '${CMAKE_SYSTEM_NAME}' yet")
  endif()
  set_property(TARGET ${target} PROPERTY ZT_VST3_BUNDLE_DIR "${bundle}")
endfunction()

# A test named <test_name> that the built bundle <target> exports exactly the factory and the
# platform's module entry points (BUNDLE_ENTRY: the macOS ones, of the GNUstep build).
function(zt_add_bundle_export_test test_name target)
  cmake_parse_arguments(ARG "BUNDLE_ENTRY" "" "" ${ARGN})
  if(ARG_BUNDLE_ENTRY)
    set(expected "GetPluginFactory;bundleEntry;bundleExit")
    set(tool ${CMAKE_NM})
  elseif(WIN32)
    set(expected "ExitDll;GetPluginFactory;InitDll")
    set(tool ${CMAKE_OBJDUMP})
  else()
    set(expected "GetPluginFactory;ModuleEntry;ModuleExit")
    set(tool ${CMAKE_NM})
  endif()
  add_test(NAME ${test_name}
           COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${target}> -DTOOL=${tool}
                   "-DEXPECTED=${expected}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckBundleExports.cmake)
endfunction()
