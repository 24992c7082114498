# cmake -DCONTENTS=<bundle>/Contents -DNAME=<name> -DBUNDLE_ID=<id> -DIMAGE_COUNT=<n>
#       -P CheckBundleLayout.cmake
#
# Fails unless the assembled macOS bundle has its Info.plist naming the identifier and the
# executable, its PkgInfo, the executable's folder and exactly IMAGE_COUNT PNG images.
foreach(path Info.plist PkgInfo MacOS Resources)
  if(NOT EXISTS "${CONTENTS}/${path}")
    message(FATAL_ERROR "missing ${CONTENTS}/${path}")
  endif()
endforeach()
file(READ "${CONTENTS}/Info.plist" plist)
foreach(entry "<key>CFBundleIdentifier</key>\n\t<string>${BUNDLE_ID}</string>"
              "<key>CFBundleExecutable</key>\n\t<string>${NAME}</string>"
              "<key>CFBundlePackageType</key>\n\t<string>BNDL</string>")
  string(FIND "${plist}" "${entry}" at)
  if(at LESS 0)
    message(FATAL_ERROR "Info.plist lacks: ${entry}")
  endif()
endforeach()
file(READ "${CONTENTS}/PkgInfo" pkginfo)
if(NOT pkginfo STREQUAL "BNDL????")
  message(FATAL_ERROR "PkgInfo is '${pkginfo}'")
endif()
file(GLOB images "${CONTENTS}/Resources/*.png")
list(LENGTH images count)
if(NOT count EQUAL IMAGE_COUNT)
  message(FATAL_ERROR "${count} images in Resources, expected ${IMAGE_COUNT}")
endif()
foreach(image ${images})
  file(READ "${image}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "not a PNG file: ${image}")
  endif()
endforeach()
message(STATUS "bundle layout: ${CONTENTS} (${count} images)")
