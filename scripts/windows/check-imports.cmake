# Checks a Windows PE binary's DLL imports (and optionally its exports) with mingw objdump.
#
#   cmake -DBINARY=<file.exe|file.dll> -DOBJDUMP=<x86_64-w64-mingw32-objdump>
#         -DALLOWED_DLLS=<comma-separated DLL names> [-DEXPORTS=<comma-separated names>]
#         -P check-imports.cmake
#
# Every imported DLL must be in ALLOWED_DLLS (compared case-insensitively, as Windows does):
# a mingw runtime DLL (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) or any other
# non-system DLL would have to be shipped beside the binary. With EXPORTS given, the binary
# must export exactly those names, no more and no fewer.
# Lists are comma-separated because ctest splits semicolons into separate arguments.

cmake_minimum_required(VERSION 3.25)

# Verdicts are printed unwrapped on one line (FATAL_ERROR text is re-flowed), then the script fails.
function(check_failed text)
  message(NOTICE "check-imports: FAILED: ${text}")
  message(FATAL_ERROR "check-imports failed")
endfunction()

foreach(var BINARY OBJDUMP ALLOWED_DLLS)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "check-imports: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${BINARY}")
  message(FATAL_ERROR "check-imports: ${BINARY} does not exist")
endif()

execute_process(COMMAND "${OBJDUMP}" -p "${BINARY}"
                OUTPUT_VARIABLE dump ERROR_VARIABLE dump_err RESULT_VARIABLE rc)
string(STRIP "${dump_err}" dump_err)
if(NOT rc EQUAL 0 OR NOT dump MATCHES "file format pei-x86-64")
  check_failed("${BINARY} is not a PE32+ x86-64 binary (${OBJDUMP}: ${rc} ${dump_err})")
endif()

string(REPLACE "," ";" allowed "${ALLOWED_DLLS}")
string(TOLOWER "${allowed}" allowed)

# Imports: one "DLL Name: X.dll" line per imported DLL.
string(REGEX MATCHALL "DLL Name: [^\r\n]+" import_lines "${dump}")
set(bad "")
set(imports "")
foreach(line IN LISTS import_lines)
  string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
  string(STRIP "${dll}" dll)
  list(APPEND imports "${dll}")
  string(TOLOWER "${dll}" dll_lower)
  if(NOT dll_lower IN_LIST allowed)
    list(APPEND bad "${dll}")
  endif()
endforeach()
if(NOT imports)
  check_failed("no import table found in ${BINARY}")
endif()
if(bad)
  list(JOIN bad ", " bad_text)
  check_failed("${BINARY} imports non-system DLL(s): ${bad_text}")
endif()

# Exports: the name pointer table lists "\t[   n] Name" lines after its heading.
if(DEFINED EXPORTS)
  string(REPLACE "," ";" expected "${EXPORTS}")
  set(exported "")
  string(FIND "${dump}" "[Ordinal/Name Pointer] Table" table_at)
  if(NOT table_at EQUAL -1)
    string(SUBSTRING "${dump}" ${table_at} -1 table)
    string(REGEX REPLACE "\r" "" table "${table}")
    string(REPLACE "\n" ";" table_lines "${table}")
    list(POP_FRONT table_lines)
    foreach(line IN LISTS table_lines)
      if(NOT line MATCHES "^[ \t]*\\[ *[0-9]+\\] +([^ \t]+)")
        break()
      endif()
      list(APPEND exported "${CMAKE_MATCH_1}")
    endforeach()
  endif()
  list(SORT expected)
  list(SORT exported)
  if(NOT "${exported}" STREQUAL "${expected}")
    check_failed("${BINARY} exports [${exported}], expected [${expected}]")
  endif()
endif()

list(JOIN imports ", " imports_text)
message(STATUS "check-imports: ${BINARY} imports only system DLLs (${imports_text})")
