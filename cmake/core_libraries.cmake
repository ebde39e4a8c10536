# The libraries that the desktop build and the browser build both make, each from one list
# of sources: the engine core, the portable parts and the records of a run. TAMRIK_ROOT names
# the repository's root.
file(GLOB_RECURSE TAMRIK_CORE_SOURCES CONFIGURE_DEPENDS ${TAMRIK_ROOT}/engine/*.cpp)
file(GLOB TAMRIK_PORTABLE_SOURCES CONFIGURE_DEPENDS ${TAMRIK_ROOT}/platform/portable/*.cpp)
file(GLOB TAMRIK_RECORD_SOURCES CONFIGURE_DEPENDS ${TAMRIK_ROOT}/platform/record/*.cpp)

# The engine core: standard library only.
add_library(tamrik_core STATIC ${TAMRIK_CORE_SOURCES})
target_include_directories(tamrik_core PUBLIC ${TAMRIK_ROOT})

# Standard C++ parts that more than one platform uses (the picture decoder).
add_library(tamrik_portable STATIC ${TAMRIK_PORTABLE_SOURCES})
target_link_libraries(tamrik_portable PUBLIC tamrik_core)

# The records of a run (dialogs, screen texts, invalidated parts) and its state file as JSON,
# written by the headless runs and the browser page's test mode alike.
add_library(tamrik_record STATIC ${TAMRIK_RECORD_SOURCES})
target_link_libraries(tamrik_record PUBLIC tamrik_core)
