# One library target per source folder. The precompiled Qt and standard headers are built
# twice for the whole tree: once for libraries (-fPIC) and once for programs; every other
# target reuses one of the two, since GCC only accepts a precompiled header made with the
# same code-generation flags.
# nlohmann/json and the coroutine headers are the heaviest ones most files include.
set(ZELVARO_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QVariant> <QtCore/QByteArray> <QtCore/QPointer>
  <QCoroTask> <nlohmann/json.hpp>
  <functional> <memory> <optional> <string> <vector>)

set(_zelvaro_pch_stub ${CMAKE_BINARY_DIR}/zelvaro_pch_stub.cpp)
file(WRITE ${_zelvaro_pch_stub} "// Only here to give the shared precompiled headers a target.\n")

add_library(zelvaro_pch_library STATIC ${_zelvaro_pch_stub})
target_link_libraries(zelvaro_pch_library PRIVATE Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
target_precompile_headers(zelvaro_pch_library PRIVATE ${ZELVARO_PCH_HEADERS})

set(_zelvaro_pch_program_stub ${CMAKE_BINARY_DIR}/zelvaro_pch_program_stub.cpp)
file(WRITE ${_zelvaro_pch_program_stub} "// Only here to give the shared precompiled headers a target.\nint main() { return 0; }\n")
add_executable(zelvaro_pch_program ${_zelvaro_pch_program_stub})
target_link_libraries(zelvaro_pch_program PRIVATE Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
target_precompile_headers(zelvaro_pch_program PRIVATE ${ZELVARO_PCH_HEADERS})

function(zelvaro_precompile target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_precompile_headers(${target} REUSE_FROM zelvaro_pch_program)
  else()
    target_precompile_headers(${target} REUSE_FROM zelvaro_pch_library)
  endif()
endfunction()

# zelvaro_library(<name> [SHARED] SOURCES ... [PUBLIC ...] [PRIVATE ...] [LINK ...])
# PUBLIC: what the target's own headers include (its users need it too); PRIVATE: what only
# its sources include. Every target links what it includes itself, never relying on what
# another target passes on. LINK is the older form and means PUBLIC.
# All includes are written from the repository root ("data_framework/records/x.h"), so the
# root is every target's include path; scripts/check_layers.py (ctest `layering_check`)
# keeps each folder to the layers its README allows and to the targets it links.
function(zelvaro_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;PUBLIC;PRIVATE;LINK" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} ${ARG_LINK} PRIVATE ${ARG_PRIVATE})
  zelvaro_precompile(${name})
endfunction()
