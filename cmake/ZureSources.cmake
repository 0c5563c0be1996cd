# Every translation unit under source/ belongs to the shared code library.
file(GLOB_RECURSE ZURE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/source/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/source/*.h)
