# zelvaro_record_schema(<target> SCHEMA_DIR <dir> NAMESPACE <ns> INCLUDE_ROOT <root> [LINK ...])
#
# A static library of record types and enumerations generated at build time by the model's
# generators from another schema folder than model/schema: <dir>/records.json,
# registration_order.json, handwritten.json and enums.json. The classes go into namespace
# <ns>; the headers are included as "<root>/<t>.h" and "<root>/enums/<e>.h" and are written
# into the build folder only. Configuring again picks up new types; a change of a schema file
# or of a generator regenerates what changed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(zelvaro_record_schema target)
  cmake_parse_arguments(ARG "" "SCHEMA_DIR;NAMESPACE;INCLUDE_ROOT" "LINK" ${ARGN})
  set(generator_dir ${PROJECT_SOURCE_DIR}/model/generator)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_generated)
  set(enum_root ${ARG_INCLUDE_ROOT}/enums)
  set(enum_map ${CMAKE_CURRENT_BINARY_DIR}/${target}_enum_map.json)
  set(generator_files
    ${generator_dir}/generate_records.py ${generator_dir}/generate_enums.py
    ${generator_dir}/schema_common.py ${generator_dir}/schema_keys.py ${generator_dir}/enum_common.py)
  set(schema_files
    ${ARG_SCHEMA_DIR}/records.json ${ARG_SCHEMA_DIR}/registration_order.json
    ${ARG_SCHEMA_DIR}/handwritten.json ${ARG_SCHEMA_DIR}/enums.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${schema_files} ${generator_files})

  set(enum_args --schema ${ARG_SCHEMA_DIR} --namespace ${ARG_NAMESPACE} --include-root ${enum_root})
  set(record_args
    --schema ${ARG_SCHEMA_DIR}/records.json --order ${ARG_SCHEMA_DIR}/registration_order.json
    --handwritten ${ARG_SCHEMA_DIR}/handwritten.json --enums ${enum_map}
    --namespace ${ARG_NAMESPACE} --include-root ${ARG_INCLUDE_ROOT})

  # The enumeration map is written at configure time: the record generator's list of outputs
  # and its typed enumeration fields follow it.
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${generator_dir}/generate_enums.py ${enum_args} --list --map ${enum_map}
    OUTPUT_VARIABLE enum_outputs ERROR_VARIABLE list_error RESULT_VARIABLE list_result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT list_result EQUAL 0)
    message(FATAL_ERROR "${target}: enumerations: ${list_error}")
  endif()
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${generator_dir}/generate_records.py ${record_args} --list-outputs
    OUTPUT_VARIABLE record_outputs ERROR_VARIABLE list_error RESULT_VARIABLE list_result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT list_result EQUAL 0)
    message(FATAL_ERROR "${target}: record declarations: ${list_error}")
  endif()
  list(TRANSFORM enum_outputs PREPEND ${out}/${enum_root}/)
  list(TRANSFORM record_outputs PREPEND ${out}/)

  add_custom_command(
    OUTPUT ${enum_outputs}
    COMMAND ${Python3_EXECUTABLE} ${generator_dir}/generate_enums.py ${enum_args}
            --order ${ARG_SCHEMA_DIR}/registration_order.json --out ${out}/${enum_root}
    DEPENDS ${schema_files} ${generator_files}
    COMMENT "Generating the enumerations of ${target}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${record_outputs}
    COMMAND ${Python3_EXECUTABLE} ${generator_dir}/generate_records.py ${record_args} --out ${out}
    DEPENDS ${schema_files} ${generator_files} ${enum_map}
    COMMENT "Generating the record declarations of ${target}"
    VERBATIM)

  set(sources ${enum_outputs} ${record_outputs})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  zelvaro_library(${target} SOURCES ${sources} LINK ${ARG_LINK})
  target_include_directories(${target} PUBLIC ${out})
endfunction()
