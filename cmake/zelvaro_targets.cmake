# One library target per source folder; every one gets the same precompiled Qt headers.
set(ZELVARO_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QVariant> <QtCore/QByteArray>
  <functional> <memory> <optional> <string> <vector>)

function(zelvaro_precompile target)
  target_precompile_headers(${target} PRIVATE ${ZELVARO_PCH_HEADERS})
endfunction()

# zelvaro_library(<name> [SHARED] SOURCES ... LINK ...)
function(zelvaro_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;LINK" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  zelvaro_precompile(${name})
endfunction()
