# cmake -DCHECK=<CheckBundleLayout.cmake> -DIMAGE=<a png> -DWORK=<scratch folder>
#       -P CheckBundleLayoutTest.cmake
#
# The bundle-layout check against made-up bundles of both platforms: a whole bundle passes; a
# bundle missing its executable (or with a folder in its place), its signature (Mac) or an image
# fails with the reason. The Mac's bundle cannot be built here, so this is where its check is
# shown to refuse what a Mac build must not ship.
cmake_minimum_required(VERSION 3.25)
set(name Fixture)
set(id com.example.fixture)

# A bundle of <platform> in <dir>, leaving out what <omit> names.
function(make_bundle dir platform omit)
  file(REMOVE_RECURSE "${dir}")
  set(ZT_MAC_BUNDLE_NAME ${name})
  set(ZT_MAC_BUNDLE_ID ${id})
  set(ZT_MAC_BUNDLE_VERSION 1.0.0)
  get_filename_component(template "${CHECK}" DIRECTORY)
  if(platform STREQUAL "macos")
    set(contents "${dir}/Contents")
    set(resources "${contents}/Resources")
    configure_file("${template}/Info.plist.in" "${contents}/Info.plist" @ONLY)
    file(WRITE "${contents}/PkgInfo" "BNDL????")
    if(NOT omit STREQUAL "signature")
      file(WRITE "${contents}/_CodeSignature/CodeResources" "sealed")
    endif()
    set(executable "${contents}/MacOS/${name}")
  else()
    set(resources "${dir}/Resources")
    configure_file("${template}/Info.plist.in" "${resources}/Info-gnustep.plist" @ONLY)
    set(executable "${dir}/Contents/x86_64-linux/${name}.so")
  endif()
  if(omit STREQUAL "executable-folder")
    file(MAKE_DIRECTORY "${executable}")
  elseif(NOT omit STREQUAL "executable")
    file(WRITE "${executable}" "binary")
  endif()
  file(COPY "${IMAGE}" DESTINATION "${resources}")
  if(NOT omit STREQUAL "image")
    file(COPY_FILE "${IMAGE}" "${resources}/second.png")
  endif()
endfunction()

# platform, left out, expected failure text ("" passes)
set(cases
    "macos|none|"
    "macos|executable|the bundle has no executable: .*/Contents/MacOS/Fixture"
    "macos|executable-folder|the bundle has no executable"
    "macos|signature|the bundle is not signed"
    "macos|image|1 images in .*expected 2"
    "gnustep|none|"
    "gnustep|executable|the bundle has no executable: .*/Contents/x86_64-linux/Fixture.so")
set(failures 0)
foreach(c ${cases})
  string(REPLACE "|" ";" fields "${c}")
  list(GET fields 0 platform)
  list(GET fields 1 omit)
  list(LENGTH fields n)
  set(expected "")
  if(n GREATER 2)
    list(GET fields 2 expected)
  endif()
  set(dir "${WORK}/${platform}-${omit}/${name}.vst3")
  make_bundle("${dir}" ${platform} ${omit})
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUNDLE=${dir} -DNAME=${name} -DBUNDLE_ID=${id}
                          -DIMAGE_COUNT=2 -DPLATFORM=${platform} -DPROCESSOR=x86_64 -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\n]+" " " out "${out}")  # CMake wraps its error messages
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${platform}, whole bundle: refused\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${platform} without ${omit}: accepted")
    math(EXPR failures "${failures} + 1")
  elseif(NOT out MATCHES "${expected}")
    message(SEND_ERROR "${platform} without ${omit}: refused for another reason\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
list(LENGTH cases count)
message(STATUS "bundle layout check: ${count} made-up bundles, ${failures} wrong answers")
