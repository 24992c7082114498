# The macOS VST3 bundle around a module that zt_add_vst3_bundle (cmake/Vst3Sdk.cmake) builds:
#
#   on a Mac                                      natively, against GNUstep
#   <name>.vst3/Contents/MacOS/<name>             <name>.vst3/Contents/x86_64-linux/<name>.so
#   <name>.vst3/Contents/Info.plist               <name>.vst3/Resources/Info-gnustep.plist
#   <name>.vst3/Contents/PkgInfo                  (none)
#   <name>.vst3/Contents/Resources/<images>       <name>.vst3/Resources/<images>
#   signed ad hoc (codesign --sign -)             (not signed)
#
# The editor finds its images through NSBundle by the bundle identifier: AppKit reads the
# identifier from Contents/Info.plist and looks in Contents/Resources; GNUstep reads both from the
# bundle's own Resources folder. The property list is the same file in both.
#
# zt_add_mac_bundle_contents(<module> BUNDLE_ID <id> VERSION <version> IMAGES <file>...)
#   Puts the property list, PkgInfo (Mac) and the images into the module's bundle before the
#   module is linked and, on a Mac, signs the finished bundle whenever its module or contents
#   change (target <module>_signature, part of `all`). A missing image fails the configure.
# zt_add_mac_bundle_layout_test(<module> TEST <test name>)
#   A ctest entry that checks the finished bundle (cmake/mac/CheckBundleLayout.cmake).
include_guard(GLOBAL)

function(zt_add_mac_bundle_contents target)
  cmake_parse_arguments(ARG "" "BUNDLE_ID;VERSION" "IMAGES" ${ARGN})
  get_target_property(bundle ${target} ZT_VST3_BUNDLE_DIR)
  get_target_property(name ${target} OUTPUT_NAME)
  foreach(image ${ARG_IMAGES})
    if(NOT EXISTS "${image}")
      message(FATAL_ERROR "macOS bundle ${name}.vst3: image missing: ${image}")
    endif()
  endforeach()

  set(ZT_MAC_BUNDLE_NAME "${name}")
  set(ZT_MAC_BUNDLE_ID "${ARG_BUNDLE_ID}")
  set(ZT_MAC_BUNDLE_VERSION "${ARG_VERSION}")
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${target}_contents")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/mac/Info.plist.in "${work}/Info.plist" @ONLY)
  if(APPLE)
    set(plist "${bundle}/Contents/Info.plist")
    set(resources "${bundle}/Contents/Resources")
    file(WRITE "${work}/PkgInfo" "BNDL????")
    set(outputs "${plist}" "${bundle}/Contents/PkgInfo")
    set(copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${work}/PkgInfo"
                       "${bundle}/Contents/PkgInfo")
    set(sources "${work}/Info.plist" "${work}/PkgInfo")
  else()
    set(plist "${bundle}/Resources/Info-gnustep.plist")
    set(resources "${bundle}/Resources")
    set(outputs "${plist}")
    set(copies "")
    set(sources "${work}/Info.plist")
  endif()
  foreach(image ${ARG_IMAGES})
    get_filename_component(file "${image}" NAME)
    list(APPEND outputs "${resources}/${file}")
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${image}"
                               "${resources}/${file}")
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${resources}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${work}/Info.plist" "${plist}"
    ${copies}
    DEPENDS ${sources} ${ARG_IMAGES}
    COMMENT "Assembling the contents of ${name}.vst3"
    VERBATIM)
  add_custom_target(${target}_contents DEPENDS ${outputs})
  add_dependencies(${target} ${target}_contents)

  if(APPLE)
    # Ad-hoc signature (no identity): what current macOS versions require of code they load.
    # Redone whenever the module or a resource changes, since the signature seals both.
    find_program(ZT_CODESIGN codesign REQUIRED)
    set(stamp "${work}/signed.stamp")
    add_custom_command(
      OUTPUT "${stamp}"
      COMMAND ${ZT_CODESIGN} --force --sign - --timestamp=none "${bundle}"
      COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
      DEPENDS ${target} ${outputs}
      COMMENT "Signing ${name}.vst3 ad hoc"
      VERBATIM)
    add_custom_target(${target}_signature ALL DEPENDS "${stamp}")
  endif()

  list(LENGTH ARG_IMAGES image_count)
  set_target_properties(${target} PROPERTIES ZT_MAC_BUNDLE_ID "${ARG_BUNDLE_ID}"
                        ZT_MAC_BUNDLE_IMAGE_COUNT ${image_count})
endfunction()

function(zt_add_mac_bundle_layout_test target)
  cmake_parse_arguments(ARG "" "TEST" "" ${ARGN})
  get_target_property(bundle ${target} ZT_VST3_BUNDLE_DIR)
  get_target_property(name ${target} OUTPUT_NAME)
  get_target_property(id ${target} ZT_MAC_BUNDLE_ID)
  get_target_property(count ${target} ZT_MAC_BUNDLE_IMAGE_COUNT)
  if(APPLE)
    set(platform macos)
  else()
    set(platform gnustep)
  endif()
  add_test(NAME ${ARG_TEST}
           COMMAND ${CMAKE_COMMAND} "-DBUNDLE=${bundle}" "-DNAME=${name}" "-DBUNDLE_ID=${id}"
                   "-DIMAGE_COUNT=${count}" "-DPLATFORM=${platform}"
                   "-DPROCESSOR=${CMAKE_SYSTEM_PROCESSOR}"
                   -P ${PROJECT_SOURCE_DIR}/cmake/mac/CheckBundleLayout.cmake)
endfunction()
