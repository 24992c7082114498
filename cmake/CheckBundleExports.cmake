# cmake -DMODULE=<file> -DTOOL=<nm or objdump> -DEXPECTED=<a;b;c> -P CheckBundleExports.cmake
#
# Fails unless the module's exported (dynamic, defined) symbols are exactly EXPECTED.
# ELF: `nm -D --defined-only`; PE: the export name table of `objdump -p`.
if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "module not found: ${MODULE}")
endif()

if(MODULE MATCHES "\\.so$")
  execute_process(COMMAND ${TOOL} -D --defined-only "${MODULE}"
                  OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCHALL "[^\n]+" lines "${dump}")
  set(names "")
  foreach(line ${lines})
    # "<address> <type> <name>[@@version]"
    if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^ @]+)")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
else()
  execute_process(COMMAND ${TOOL} -p "${MODULE}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCHALL "[^\n]+" lines "${dump}")
  set(names "")
  set(in_table FALSE)
  foreach(line ${lines})
    if(line MATCHES "\\[Ordinal/Name Pointer\\] Table")
      set(in_table TRUE)
    elseif(in_table AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
      list(APPEND names "${CMAKE_MATCH_1}")
    elseif(in_table)
      set(in_table FALSE)
    endif()
  endforeach()
endif()
if(failed)
  message(FATAL_ERROR "${TOOL} failed on ${MODULE}")
endif()

list(SORT names)
list(SORT EXPECTED)
if(NOT names STREQUAL EXPECTED)
  message(FATAL_ERROR "exported symbols of ${MODULE}:\n  ${names}\nexpected exactly:\n  ${EXPECTED}")
endif()
message(STATUS "exports: ${names}")
