# Fast builds: ccache for compiling, mold for linking, when they are installed.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Precompiled headers and __DATE__/__TIME__ would otherwise make every compilation
  # uncacheable. Paths are hashed relative to the source tree and the working folder is not
  # hashed, so a second clone or a fresh build folder at the same place reuses the cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
      CCACHE_NOHASHDIR=1
      ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# ZELVARO_SANITIZE=ON: AddressSanitizer and UndefinedBehaviorSanitizer for every target,
# compile and link alike. Undefined behaviour stops the program at its first report, so a
# test cannot pass over one. scripts/test builds the tests labelled `sanitize` this way in
# a folder of their own (build-sanitize).
option(ZELVARO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZELVARO_SANITIZE)
  set(ZELVARO_SANITIZE_FLAGS
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${ZELVARO_SANITIZE_FLAGS})
  add_link_options(${ZELVARO_SANITIZE_FLAGS})
endif()
