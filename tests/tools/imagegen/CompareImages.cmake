# Regenerates the editor images into a folder of the build tree and fails on any byte
# difference from the committed files, so the committed images never drift from their
# generator. Also writes a preview of the whole editor beside them for a person to look at.
#
#   cmake -DIMAGEGEN=<program> -DCOMMITTED=<dir> -DOUT=<dir> -DFILES=<a;b;...> -P CompareImages.cmake
foreach(var IMAGEGEN COMMITTED OUT FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CompareImages: ${var} not given")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${IMAGEGEN} ${OUT} --preview ${OUT}/editor-preview.png
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "imagegen failed (${result})")
endif()

set(differing "")
foreach(name ${FILES})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${COMMITTED}/${name}
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing ${name})
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "Committed images differ from the generator's output: ${differing}\n"
          "Regenerate them: imagegen ZorvikTarnavelle/resources/img (new output in ${OUT})")
endif()
list(LENGTH FILES count)
message(STATUS "${count} images match the generator; preview: ${OUT}/editor-preview.png")
