# The macOS VST3 bundle's layout, assembled in the build tree for the day a Mac links the plug-in
# into it (no Apple toolchain exists here):
#
#   <dir>/<name>.vst3/Contents/Info.plist     bundle identifier, executable name, version
#   <dir>/<name>.vst3/Contents/PkgInfo        "BNDL????"
#   <dir>/<name>.vst3/Contents/Resources/     the editor images, by their file names
#   <dir>/<name>.vst3/Contents/MacOS/         the executable's place (<name>), empty here
#
# zt_add_mac_bundle_layout(<target> NAME <name> BUNDLE_ID <id> VERSION <version>
#                          IMAGES <file>... OUTPUT_DIRECTORY <dir>)
# A missing image fails the configure. The target is part of `all`.
# zt_add_mac_bundle_layout_test(<target>) adds the ctest entry "mac_bundle_layout.<name>" that
# checks what the target assembled.
include_guard(GLOBAL)

function(zt_add_mac_bundle_layout target)
  cmake_parse_arguments(ARG "" "NAME;BUNDLE_ID;VERSION;OUTPUT_DIRECTORY" "IMAGES" ${ARGN})
  set(contents "${ARG_OUTPUT_DIRECTORY}/${ARG_NAME}.vst3/Contents")
  foreach(image ${ARG_IMAGES})
    if(NOT EXISTS "${image}")
      message(FATAL_ERROR "macOS bundle layout: image missing: ${image}")
    endif()
  endforeach()

  set(ZT_MAC_BUNDLE_NAME "${ARG_NAME}")
  set(ZT_MAC_BUNDLE_ID "${ARG_BUNDLE_ID}")
  set(ZT_MAC_BUNDLE_VERSION "${ARG_VERSION}")
  set(plist "${CMAKE_CURRENT_BINARY_DIR}/${target}/Info.plist")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/mac/Info.plist.in "${plist}" @ONLY)
  set(pkginfo "${CMAKE_CURRENT_BINARY_DIR}/${target}/PkgInfo")
  file(WRITE "${pkginfo}" "BNDL????")

  set(outputs "${contents}/Info.plist" "${contents}/PkgInfo")
  set(copies "")
  foreach(image ${ARG_IMAGES})
    get_filename_component(file "${image}" NAME)
    list(APPEND outputs "${contents}/Resources/${file}")
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${image}"
                                "${contents}/Resources/${file}")
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${contents}/MacOS" "${contents}/Resources"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${plist}" "${contents}/Info.plist"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${pkginfo}" "${contents}/PkgInfo"
    ${copies}
    DEPENDS "${plist}" "${pkginfo}" ${ARG_IMAGES}
    COMMENT "Assembling the macOS bundle layout ${ARG_NAME}.vst3"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})

  list(LENGTH ARG_IMAGES image_count)
  set_target_properties(${target} PROPERTIES ZT_MAC_BUNDLE_CONTENTS "${contents}"
                        ZT_MAC_BUNDLE_NAME "${ARG_NAME}" ZT_MAC_BUNDLE_ID "${ARG_BUNDLE_ID}"
                        ZT_MAC_BUNDLE_IMAGE_COUNT ${image_count})
endfunction()

function(zt_add_mac_bundle_layout_test target)
  get_target_property(contents ${target} ZT_MAC_BUNDLE_CONTENTS)
  get_target_property(name ${target} ZT_MAC_BUNDLE_NAME)
  get_target_property(id ${target} ZT_MAC_BUNDLE_ID)
  get_target_property(count ${target} ZT_MAC_BUNDLE_IMAGE_COUNT)
  add_test(NAME mac_bundle_layout.${name}
           COMMAND ${CMAKE_COMMAND} "-DCONTENTS=${contents}" "-DNAME=${name}" "-DBUNDLE_ID=${id}"
                   "-DIMAGE_COUNT=${count}" -P ${PROJECT_SOURCE_DIR}/cmake/mac/CheckBundleLayout.cmake)
endfunction()
