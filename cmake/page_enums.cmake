# Writes the engine's enumerations and format constants that the browser page passes to and
# gets from the engine, or reads files by, as a JavaScript module (JS=FILE: `export const Name =
# Object.freeze({Member: value, ...})` for an enumeration, `export const Name = value` for a
# constant, its leading k dropped), read from the C++ headers, so that the page holds no copy
# of them. CHECK=FILE also writes them as `TAMRIK_PAGE_ENUM(Name, Member, value)` and
# `TAMRIK_PAGE_CONSTANT(kName, value)` lines, which a native test compiles against the
# headers. Run with cmake -DTAMRIK_ROOT=... -DJS=... [-DCHECK=...] -P page_enums.cmake.

cmake_minimum_required(VERSION 3.22)

# Header, then the enumerations (enum class, members optionally `= value`) taken from it.
set(PAGE_ENUMS
  "engine/platform/platform.h:DialogKind,DialogButton"
  "engine/shell/controls.h:ControlAction"
  "engine/shell/engine.h:EngineKey"
  "engine/shell/tick.h:MouseButton"
  "engine/input/input_names.h:InputKey,PadButton,PadStick"
  "engine/input/modal_pad.h:ModalPadAction")

# Header, then the constants taken from it: `inline constexpr TYPE kName = VALUE;` with an
# integer or a string for VALUE. A char array (`kName[]`) is written as its bytes, the string's
# terminating zero byte included.
set(PAGE_CONSTANTS
  "engine/save/slot_format.h:kSlotFileSize,kSlotSignature,kSlotNamePrefix,kStartupSlotName,kFirstPlayerSlot,kLastPlayerSlot"
  "engine/shell/front_end.h:kTickMilliseconds"
  "engine/shell/options.h:kMinMusicVolume,kMaxMusicVolume")

# An entry "HEADER:NAME,...": sets header, names (a list) and text (the header without its
# comments).
macro(read_entry entry)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 header)
  list(GET parts 1 names)
  string(REPLACE "," ";" names "${names}")
  file(READ "${TAMRIK_ROOT}/${header}" text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
endmacro()

# The first match of pattern in the header's text, its groups in match_1 and match_2; stops
# with "HEADER: missing" when there is none.
function(match_in_header pattern missing)
  string(REGEX MATCH "${pattern}" found "${text}")
  if(NOT found)
    message(FATAL_ERROR "${header}: ${missing}")
  endif()
  set(match_1 "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(match_2 "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# Writes the enumeration name of the header's text into js and check.
function(write_enum name)
  match_in_header("enum class ${name}[^;{]*{([^}]*)}" "no enum class ${name}")
  string(REGEX REPLACE "[ \t\r\n]" "" body "${match_1}")
  string(REPLACE "," ";" members "${body}")
  set(value 0)
  set(fields "")
  foreach(member ${members})
    if(member MATCHES "^([A-Za-z_][A-Za-z0-9_]*)(=(-?[0-9]+))?$")
      set(member_name "${CMAKE_MATCH_1}")
      set(explicit "${CMAKE_MATCH_3}")
      if(NOT explicit STREQUAL "")
        set(value "${explicit}")
      endif()
    else()
      message(FATAL_ERROR "${header}: ${name} has a member this script cannot read: ${member}")
    endif()
    list(APPEND fields "${member_name}: ${value}")
    string(APPEND check "TAMRIK_PAGE_ENUM(${name}, ${member_name}, ${value})\n")
    math(EXPR value "${value} + 1")
  endforeach()
  list(JOIN fields ", " fields)
  string(APPEND js "export const ${name} = Object.freeze({ ${fields} });\n")
  set(js "${js}" PARENT_SCOPE)
  set(check "${check}" PARENT_SCOPE)
endfunction()

# Writes the constant name of the header's text into js and check.
function(write_constant name)
  match_in_header("inline constexpr [^=;]* ${name}(\\[\\])? = (-?[0-9]+|\"[^\"\\\\]*\");"
    "no constant ${name} this script can read")
  set(array "${match_1}")
  set(value "${match_2}")
  string(REGEX REPLACE "^k" "" js_name "${name}")
  if(array)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" letters "${value}")
    string(HEX "${letters}" hex)
    set(bytes "")
    string(LENGTH "${hex}" hex_length)
    set(at 0)
    while(at LESS hex_length)
      string(SUBSTRING "${hex}" ${at} 2 digits)
      math(EXPR byte "0x${digits}")
      list(APPEND bytes "${byte}")
      math(EXPR at "${at} + 2")
    endwhile()
    list(APPEND bytes 0)
    list(JOIN bytes ", " bytes)
    string(APPEND js "export const ${js_name} = Object.freeze([${bytes}]);\n")
  else()
    string(APPEND js "export const ${js_name} = ${value};\n")
  endif()
  string(APPEND check "TAMRIK_PAGE_CONSTANT(${name}, ${value})\n")
  set(js "${js}" PARENT_SCOPE)
  set(check "${check}" PARENT_SCOPE)
endfunction()

set(js "// The engine's enumerations and constants that the page hands to the engine, takes from it\n")
string(APPEND js "// or reads files by, written at build time from the C++ headers by cmake/page_enums.cmake.\n")
set(check "")
foreach(kind ENUMS CONSTANTS)
  foreach(entry ${PAGE_${kind}})
    read_entry("${entry}")
    foreach(name ${names})
      if(kind STREQUAL "ENUMS")
        write_enum(${name})
      else()
        write_constant(${name})
      endif()
    endforeach()
  endforeach()
endforeach()

# Written only when they change, so that nothing depending on them is made again for nothing.
foreach(out JS CHECK)
  if(${out})
    if(out STREQUAL "JS")
      set(content "${js}")
    else()
      set(content "${check}")
    endif()
    set(old "")
    if(EXISTS "${${out}}")
      file(READ "${${out}}" old)
    endif()
    if(NOT old STREQUAL content)
      file(WRITE "${${out}}" "${content}")
    endif()
  endif()
endforeach()
