# Run by CPack on the staged installation, before it makes the package: the files Debian
# wants beside the programs. Manual pages and the changelog are compressed as Debian's
# tools do it, with no name or time in the header, so that the same sources give the same
# package.
set(staged ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${staged}/share/doc/${CPACK_PACKAGE_NAME})

# The changelog's newest entry is the version being packaged: a new version needs its entry.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog newest LIMIT_COUNT 1)
set(version ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${version}\\) ")
  message(FATAL_ERROR "package/changelog begins with \"${newest}\": "
                      "expected an entry for ${CPACK_PACKAGE_NAME} (${version})")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${doc}/copyright COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
               ${staged}/share/lintian/overrides/${CPACK_PACKAGE_NAME} COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${doc}/changelog.Debian COPYONLY)
file(GLOB pages ${staged}/share/man/man*/*)
foreach(file ${doc}/changelog.Debian ${pages})
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endforeach()
