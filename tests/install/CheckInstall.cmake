# Installs the build into a staging folder and checks what lands there: exactly
# the expected files, a valid desktop entry and valid AppStream metadata, and a
# file type for the teacher's sets that the desktop entry opens.
file(REMOVE_RECURSE ${STAGE})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
        ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

file(GLOB_RECURSE installed RELATIVE ${STAGE} ${STAGE}/*)
list(SORT installed)
set(expected
    usr/games/tambrelune
    usr/share/applications/org.tambrelune.Tambrelune.desktop
    usr/share/doc/tambrelune/changelog.gz
    usr/share/doc/tambrelune/copyright
    usr/share/icons/hicolor/48x48/apps/org.tambrelune.Tambrelune.png
    usr/share/icons/hicolor/scalable/apps/org.tambrelune.Tambrelune.svg
    usr/share/man/man6/tambrelune.6.gz
    usr/share/metainfo/org.tambrelune.Tambrelune.metainfo.xml
    usr/share/mime/packages/org.tambrelune.Tambrelune.xml)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed files:\n  ${installed}\nexpected:\n  ${expected}")
endif()

execute_process(
    COMMAND desktop-file-validate
        ${STAGE}/usr/share/applications/org.tambrelune.Tambrelune.desktop
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate failed")
endif()
execute_process(
    COMMAND appstreamcli validate --no-net
        ${STAGE}/usr/share/metainfo/org.tambrelune.Tambrelune.metainfo.xml
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate failed")
endif()

# The set files' type, as a MIME database built from our file alone knows it
# (update-mime-database says nothing of a file it cannot parse: the database
# is what tells). The desktop entry opens that type.
set(mime ${STAGE}-mime)
file(REMOVE_RECURSE ${mime})
file(COPY ${STAGE}/usr/share/mime/packages DESTINATION ${mime})
execute_process(COMMAND update-mime-database ${mime} RESULT_VARIABLE status OUTPUT_QUIET
    ERROR_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "update-mime-database failed: ${status}")
endif()
file(STRINGS ${mime}/globs2 globs REGEX "^[0-9]+:application/x-tambrelune:\\*\\.tambrelune$")
file(STRINGS ${mime}/subclasses parents REGEX "^application/x-tambrelune text/plain$")
file(REMOVE_RECURSE ${mime})
if(NOT globs OR NOT parents)
    message(FATAL_ERROR "the MIME database does not know *.tambrelune as application/x-tambrelune, "
        "a kind of text/plain")
endif()
file(STRINGS ${STAGE}/usr/share/applications/org.tambrelune.Tambrelune.desktop opens
    REGEX "^MimeType=application/x-tambrelune;$")
if(NOT opens)
    message(FATAL_ERROR "the desktop entry does not open application/x-tambrelune")
endif()

# The icon is the size its folder says.
file(READ ${STAGE}/usr/share/icons/hicolor/48x48/apps/org.tambrelune.Tambrelune.png header
    LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000003000000030")
    message(FATAL_ERROR "the 48x48 icon is not 48 x 48: ${size}")
endif()
