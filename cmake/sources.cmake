# The source lists that the desktop build and the browser build share, each found once here:
# the engine core, the portable parts and the records of a run. TAMRIK_ROOT names the
# repository's root.
file(GLOB_RECURSE TAMRIK_CORE_SOURCES CONFIGURE_DEPENDS ${TAMRIK_ROOT}/engine/*.cpp)
file(GLOB TAMRIK_PORTABLE_SOURCES CONFIGURE_DEPENDS ${TAMRIK_ROOT}/platform/portable/*.cpp)
file(GLOB TAMRIK_RECORD_SOURCES CONFIGURE_DEPENDS ${TAMRIK_ROOT}/platform/record/*.cpp)
