# The AAX plug-in bundle helper (our AAX layer is in platform/aax).
#
# zt_add_aax_bundle(target NAME <name> SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY <dir>])
#   a MODULE library laid out as an AAX bundle folder <dir>/<name>.aaxplugin:
#     Windows: <name>.aaxplugin/Contents/x64/<name>.aaxplugin           (the deliverable)
#     Linux:   <name>.aaxplugin/Contents/<processor>-linux/<name>.so    (for the native tests)
#   exporting the ACF entry points (ZT_AAX_EXPORTS) and nothing else. The module links our AAX
#   layer and its entry points; everything else is hidden, and unresolved symbols fail the link.
# zt_add_aax_export_test(test_name target)
#   a test that the built module exports exactly ZT_AAX_EXPORTS.

include_guard(GLOBAL)

set(ZT_AAX_EXPORTS ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent
    ACFRegisterPlugin ACFShutdown ACFStartup CACHE INTERNAL "Exports of an AAX module")

set(_zt_exports_dir "${CMAKE_BINARY_DIR}/cmake")
list(JOIN ZT_AAX_EXPORTS ";\n    " _zt_map_names)
list(JOIN ZT_AAX_EXPORTS "\n  " _zt_def_names)
file(CONFIGURE OUTPUT "${_zt_exports_dir}/zt_aax_exports.map" CONTENT
"{
  global:
    ${_zt_map_names};
  local:
    *;
};
")
file(CONFIGURE OUTPUT "${_zt_exports_dir}/zt_aax_exports.def" CONTENT
"EXPORTS
  ${_zt_def_names}
")
set(ZT_AAX_EXPORTS_MAP "${_zt_exports_dir}/zt_aax_exports.map" CACHE INTERNAL "")
set(ZT_AAX_EXPORTS_DEF "${_zt_exports_dir}/zt_aax_exports.def" CACHE INTERNAL "")
unset(_zt_exports_dir)
unset(_zt_map_names)
unset(_zt_def_names)

function(zt_add_aax_bundle target)
  cmake_parse_arguments(ARG "" "NAME;OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(bundle "${ARG_OUTPUT_DIRECTORY}/${ARG_NAME}.aaxplugin")

  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE zt_aax zt_aax_entry ${ARG_LIBS})
  zt_target_defaults(${target})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${ARG_NAME}"
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

  if(WIN32)
    if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
      message(FATAL_ERROR "zt_add_aax_bundle: no bundle layout for Windows on '${CMAKE_SYSTEM_PROCESSOR}'")
    endif()
    # The DLL is named like the bundle folder. $<1:...> keeps multi-config generators from adding
    # a per-configuration sub-folder.
    set_target_properties(${target} PROPERTIES
      SUFFIX ".aaxplugin"
      LIBRARY_OUTPUT_DIRECTORY "$<1:${bundle}/Contents/x64>"
      RUNTIME_OUTPUT_DIRECTORY "$<1:${bundle}/Contents/x64>"
      LINK_DEPENDS "${ZT_AAX_EXPORTS_DEF}")
    target_sources(${target} PRIVATE "${ZT_AAX_EXPORTS_DEF}")
    # Fully static (no mingw runtime DLLs beside it), unused sections dropped, symbols stripped.
    target_link_options(${target} PRIVATE -Wl,--no-undefined -static -Wl,--gc-sections -s)
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set_target_properties(${target} PROPERTIES
      SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY "$<1:${bundle}/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux>"
      LINK_DEPENDS "${ZT_AAX_EXPORTS_MAP}")
    target_link_options(${target} PRIVATE
      "-Wl,--version-script=${ZT_AAX_EXPORTS_MAP}" -Wl,--no-undefined)
  else()
    message(FATAL_ERROR "zt_add_aax_bundle: no bundle layout for '${CMAKE_SYSTEM_NAME}'")
  endif()
  set_property(TARGET ${target} PROPERTY ZT_AAX_BUNDLE_DIR "${bundle}")
endfunction()

function(zt_add_aax_export_test test_name target)
  if(WIN32)
    set(tool ${CMAKE_OBJDUMP})
  else()
    set(tool ${CMAKE_NM})
  endif()
  add_test(NAME ${test_name}
           COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${target}> -DTOOL=${tool}
                   "-DEXPECTED=${ZT_AAX_EXPORTS}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckBundleExports.cmake)
endfunction()
