# Writes the engine's enumerations that the browser page passes to and gets from the engine
# as a JavaScript module (JS=FILE: `export const Name = Object.freeze({Member: value, ...})`),
# read from the C++ headers, so that the page holds no copy of them. CHECK=FILE also writes
# them as `TAMRIK_PAGE_ENUM(Name, Member, value)` lines, which a native test compiles against
# the headers. Run with cmake -DTAMRIK_ROOT=... -DJS=... [-DCHECK=...] -P page_enums.cmake.

cmake_minimum_required(VERSION 3.22)

# Header, then the enumerations (enum class, members optionally `= value`) taken from it.
set(PAGE_ENUMS
  "engine/platform/platform.h:DialogKind,DialogButton"
  "engine/shell/controls.h:ControlAction"
  "engine/shell/engine.h:EngineKey"
  "engine/shell/tick.h:MouseButton"
  "engine/input/input_names.h:InputKey,PadButton,PadStick"
  "engine/input/modal_pad.h:ModalPadAction")

set(js "// The engine's enumerations that the page hands to the engine and takes from it, written\n")
string(APPEND js "// at build time from the C++ headers by cmake/page_enums.cmake.\n")
set(check "")
foreach(entry ${PAGE_ENUMS})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 header)
  list(GET parts 1 names)
  string(REPLACE "," ";" names "${names}")
  file(READ "${TAMRIK_ROOT}/${header}" text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  foreach(name ${names})
    string(REGEX MATCH "enum class ${name}[^;{]*{([^}]*)}" found "${text}")
    if(NOT found)
      message(FATAL_ERROR "${header}: no enum class ${name}")
    endif()
    string(REGEX REPLACE "[ \t\r\n]" "" body "${CMAKE_MATCH_1}")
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
