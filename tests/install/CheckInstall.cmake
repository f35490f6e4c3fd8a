# Installs the build into a staging folder and checks what lands there: exactly
# the expected files, a valid desktop entry and valid AppStream metadata.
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
    usr/share/metainfo/org.tambrelune.Tambrelune.metainfo.xml)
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

# The icon is the size its folder says.
file(READ ${STAGE}/usr/share/icons/hicolor/48x48/apps/org.tambrelune.Tambrelune.png header
    LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000003000000030")
    message(FATAL_ERROR "the 48x48 icon is not 48 x 48: ${size}")
endif()
