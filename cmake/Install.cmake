# Installing the game the way Linux desktop games are installed: the program and its art, a menu
# entry with its icon, AppStream metainfo, a manual page, and a Debian package of the same files.
#   cmake --install build/release --prefix P      (tools/package builds the .deb)
include(GNUInstallDirs)

set(HILLHAUL_APP_ID org.hillhaul.hillhaul)
set(HILLHAUL_HOMEPAGE "https://hillhaul.example.org" CACHE STRING
    "The game's home page; the metainfo's screenshots are published under its screenshots/ folder")
set(HILLHAUL_MAINTAINER "Hillhaul maintainers <maintainers@users.noreply.c-seed-c8aff90e.example>" CACHE STRING
    "The Debian package's maintainer")
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

# The installed program is the same game linked without the build tree's asset folder
# (src/BuildTreeAssets.cpp), so it only ever reads the art installed beside it.
add_executable(hillhaul_installed ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(hillhaul_installed PRIVATE hillhaul_app)
set_target_properties(hillhaul_installed PROPERTIES OUTPUT_NAME hillhaul HILLHAUL_INSTALLED ON
                      RUNTIME_OUTPUT_DIRECTORY ${generated}/bin)

# The icon at every size a desktop asks for, rasterized from our SVG: the small sizes from a
# simpler drawing (no crate, thicker lines) that still reads as a truck on a hill at 16 px.
find_program(HILLHAUL_RSVG rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256 512)
    if(size LESS_EQUAL 32)
        set(drawing ${packaging}/hillhaul-small.svg)
    else()
        set(drawing ${packaging}/hillhaul.svg)
    endif()
    set(png ${generated}/icons/${size}x${size}/${HILLHAUL_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}x${size}
                       COMMAND ${HILLHAUL_RSVG} -w ${size} -h ${size} -o ${png} ${drawing}
                       DEPENDS ${drawing} VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page, written from the program's own --help and --version.
find_program(HILLHAUL_HELP2MAN help2man REQUIRED)
set(manpage ${generated}/hillhaul.6)
add_custom_command(OUTPUT ${manpage}.gz
                   COMMAND ${HILLHAUL_HELP2MAN} --no-info --section=6 --name "haul cargo over the hills"
                           --include=${packaging}/hillhaul.h2m --output=${manpage} $<TARGET_FILE:hillhaul_installed>
                   COMMAND gzip -9nf ${manpage}
                   DEPENDS hillhaul_installed ${packaging}/hillhaul.h2m VERBATIM)
add_custom_target(hillhaul_packaging ALL DEPENDS ${icon_pngs} ${manpage}.gz)

# The metainfo names the version being built, so it must be among its releases.
file(READ ${packaging}/${HILLHAUL_APP_ID}.metainfo.xml.in metainfo_text)
if(NOT metainfo_text MATCHES "<release version=\"${PROJECT_VERSION}\"")
    message(FATAL_ERROR "packaging/${HILLHAUL_APP_ID}.metainfo.xml.in has no release ${PROJECT_VERSION}")
endif()
configure_file(${packaging}/${HILLHAUL_APP_ID}.metainfo.xml.in ${generated}/${HILLHAUL_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${generated}/changelog)

install(TARGETS hillhaul_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hillhaul)
install(FILES ${packaging}/${HILLHAUL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/hillhaul.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${HILLHAUL_APP_ID}.svg)
install(FILES ${generated}/${HILLHAUL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hillhaul)

# The display font comes from its Debian package, where the configure step found it.
if(HILLHAUL_FONT MATCHES "/comfortaa/")
    set(font_package fonts-comfortaa)
else()
    set(font_package fonts-dejavu-core)
endif()

# The Debian package: the same install, its library dependencies worked out from the binary.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hillhaul)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${HILLHAUL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view truck game of hauling cargo over hills")
file(READ ${packaging}/description.txt CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${HILLHAUL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${font_package})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

# The checks distributions run, and an install that plays from its own files. The two installs
# run one at a time: each rewrites the build tree's install_manifest.txt.
if(HILLHAUL_TESTS)
    set(checks ${CMAKE_SOURCE_DIR}/tests/install)
    add_test(NAME install.desktop_entry
             COMMAND ${checks}/desktop_entry.sh ${packaging}/${HILLHAUL_APP_ID}.desktop)
    add_test(NAME install.metainfo
             COMMAND ${checks}/metainfo.sh ${generated}/${HILLHAUL_APP_ID}.metainfo.xml ${packaging}/screenshots)
    add_test(NAME install.installed_game COMMAND ${checks}/installed_game.sh ${CMAKE_BINARY_DIR} ${HILLHAUL_APP_ID}.desktop)
    add_test(NAME install.package_files COMMAND ${checks}/package_files.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install.installed_game install.package_files PROPERTIES
                         RESOURCE_LOCK install_manifest ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endif()
