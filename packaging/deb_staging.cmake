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

# file(INSTALL) would put DESTDIR, which CPack sets while this runs, in front
# of the staging directory again: the files are copied by hand.
function(stage source destination)
  get_filename_component(dir "${destination}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${source}" "${destination}")
  file(CHMOD "${destination}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
stage("${CPACK_LEXRA_DEB_CHANGELOG}" "${usr}/share/doc/lexra/changelog.Debian.gz")
stage("${CPACK_LEXRA_LINTIAN_OVERRIDES}" "${usr}/share/lintian/overrides/lexra")

file(GLOB programs "${usr}/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_LEXRA_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
