# cmake -DBUNDLE=<dir>/<name>.vst3 -DNAME=<name> -DBUNDLE_ID=<id> -DIMAGE_COUNT=<n>
#       -DPLATFORM=<macos|gnustep> [-DPROCESSOR=<uname -m>] -P CheckBundleLayout.cmake
#
# Fails unless the finished macOS VST3 bundle is whole (cmake/ZtMacBundle.cmake):
#   macos:   Contents/MacOS/<name> (the executable), Contents/Info.plist naming the identifier,
#            the executable and the package type, Contents/PkgInfo, exactly IMAGE_COUNT PNG images
#            in Contents/Resources, and the signature (Contents/_CodeSignature/CodeResources);
#   gnustep: Contents/<processor>-linux/<name>.so, the same property list as
#            Resources/Info-gnustep.plist, and the images in Resources.
if(NOT PLATFORM MATCHES "^(macos|gnustep)$")
  message(FATAL_ERROR "PLATFORM must be macos or gnustep, not '${PLATFORM}'")
endif()
if(NOT PROCESSOR)
  set(PROCESSOR x86_64)
endif()

if(PLATFORM STREQUAL "macos")
  set(executable "${BUNDLE}/Contents/MacOS/${NAME}")
  set(plist "${BUNDLE}/Contents/Info.plist")
  set(resources "${BUNDLE}/Contents/Resources")
else()
  set(executable "${BUNDLE}/Contents/${PROCESSOR}-linux/${NAME}.so")
  set(plist "${BUNDLE}/Resources/Info-gnustep.plist")
  set(resources "${BUNDLE}/Resources")
endif()

# The executable first: a bundle without it is what a host cannot load at all.
if(IS_DIRECTORY "${executable}" OR NOT EXISTS "${executable}")
  message(FATAL_ERROR "the bundle has no executable: ${executable}")
endif()
file(SIZE "${executable}" executable_size)
if(executable_size EQUAL 0)
  message(FATAL_ERROR "the bundle's executable is empty: ${executable}")
endif()

if(NOT EXISTS "${plist}")
  message(FATAL_ERROR "missing ${plist}")
endif()
file(READ "${plist}" plist_text)
foreach(entry "<key>CFBundleIdentifier</key>\n\t<string>${BUNDLE_ID}</string>"
              "<key>CFBundleExecutable</key>\n\t<string>${NAME}</string>"
              "<key>CFBundlePackageType</key>\n\t<string>BNDL</string>")
  string(FIND "${plist_text}" "${entry}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${plist} lacks: ${entry}")
  endif()
endforeach()

if(PLATFORM STREQUAL "macos")
  if(NOT EXISTS "${BUNDLE}/Contents/PkgInfo")
    message(FATAL_ERROR "missing ${BUNDLE}/Contents/PkgInfo")
  endif()
  file(READ "${BUNDLE}/Contents/PkgInfo" pkginfo)
  if(NOT pkginfo STREQUAL "BNDL????")
    message(FATAL_ERROR "PkgInfo is '${pkginfo}'")
  endif()
  if(NOT EXISTS "${BUNDLE}/Contents/_CodeSignature/CodeResources")
    message(FATAL_ERROR "the bundle is not signed (no Contents/_CodeSignature/CodeResources)")
  endif()
endif()

file(GLOB images "${resources}/*.png")
list(LENGTH images count)
if(NOT count EQUAL IMAGE_COUNT)
  message(FATAL_ERROR "${count} images in ${resources}, expected ${IMAGE_COUNT}")
endif()
foreach(image ${images})
  file(READ "${image}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "not a PNG file: ${image}")
  endif()
endforeach()
message(STATUS "bundle layout (${PLATFORM}): ${BUNDLE} (${count} images)")
