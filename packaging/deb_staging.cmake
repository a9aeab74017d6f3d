# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the files staged for the Debian
# package, after the install rules and before the .deb is made. It does
# what Debian's packaging tools would:
#   - share/doc/lexra/changelog.Debian.gz, the Debian changelog
#     (dh_installchangelogs);
#   - share/lintian/overrides/lexra, the lintian tags that do not apply,
#     each with its reason (dh_lintian);
#   - the programs stripped of the compilers' .comment and .note sections
#     as well (dh_strip; CPACK_STRIP_FILES strips the symbols).
# These belong to the package alone: cmake --install leaves them out.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/bin")
  message(FATAL_ERROR "deb_staging.cmake: no staged programs in ${usr}/bin")
endif()

set(read_only OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(dirs OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(INSTALL "${CPACK_LEXRA_DEB_CHANGELOG}" DESTINATION "${usr}/share/doc/lexra"
     FILE_PERMISSIONS ${read_only} DIRECTORY_PERMISSIONS ${dirs})
file(INSTALL "${CPACK_LEXRA_LINTIAN_OVERRIDES}" DESTINATION "${usr}/share/lintian/overrides"
     RENAME lexra FILE_PERMISSIONS ${read_only} DIRECTORY_PERMISSIONS ${dirs})

file(GLOB programs "${usr}/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_LEXRA_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
