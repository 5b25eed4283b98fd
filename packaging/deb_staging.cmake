# Run by CPack in the staging folder of the Debian package, after the install and before the package is made:
# adds the window's manual page, gzips the manual pages and adds the package's documentation, as Debian policy
# asks, with a link to the manual that the install put where the program finds it.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})

# -n leaves the name and time out of the header, so the same text always gives the same bytes.
function(gzip_to source target)
    execute_process(COMMAND gzip -9n -c ${source} OUTPUT_FILE ${target} COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD ${target} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# The window's page: Debian asks for one for every program.
file(COPY ${CPACK_TQ73_DEBIAN_DOCS}/TQ-73set.1 DESTINATION ${root}/share/man/man1
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE man_pages ${root}/share/man/*.[1-9])
if(NOT man_pages)
    message(FATAL_ERROR "deb_staging: no manual page in ${root}/share/man")
endif()
foreach(page IN LISTS man_pages)
    gzip_to(${page} ${page}.gz)
    file(REMOVE ${page})
endforeach()

file(MAKE_DIRECTORY ${doc})
gzip_to(${CPACK_TQ73_DEBIAN_DOCS}/changelog ${doc}/changelog.gz)
# The program opens /usr/share/tq73set/manual, which must work without /usr/share/doc: the documentation
# folder only points there.
if(NOT EXISTS ${root}/share/${CPACK_PACKAGE_NAME}/manual/index.html)
    message(FATAL_ERROR "deb_staging: no manual in ${root}/share/${CPACK_PACKAGE_NAME}/manual")
endif()
file(CREATE_LINK ../../${CPACK_PACKAGE_NAME}/manual ${doc}/manual SYMBOLIC)
# COPY, not INSTALL, which would put CPack's DESTDIR before the staging folder a second time.
file(COPY ${CPACK_TQ73_DEBIAN_DOCS}/copyright ${CPACK_TQ73_DEBIAN_DOCS}/README.Debian DESTINATION ${doc}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
