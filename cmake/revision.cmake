# Run at every build (cmake -P): writes OUTPUT with the project's VERSION and the git
# revision of SOURCE_DIR, empty when SOURCE_DIR is not the top of a git checkout (a
# tarball, even one unpacked inside another repository) or git is missing. The file is
# rewritten only when it changes, so an unchanged revision rebuilds nothing.
set(revision "")
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(top STREQUAL source)
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short HEAD
        OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed
        ERROR_QUIET)
      if(failed)
        set(revision "")
      endif()
    endif()
  endif()
endif()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT
  "#define STORMHALLOW_VERSION \"${VERSION}\"\n#define STORMHALLOW_REVISION \"${revision}\"\n")
