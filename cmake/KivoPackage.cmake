# `make package`: the Debian package, built by CPack from exactly what `cmake --install` installs. The
# package build (KIVO_DEBIAN_PACKAGE, the `package` preset) also installs the documents Debian asks of
# every package and is compiled with Debian's hardening flags.
include(GNUInstallDirs)
option(KIVO_DEBIAN_PACKAGE "Build for the Debian package (make package)" OFF)

if(KIVO_DEBIAN_PACKAGE)
  find_program(KIVO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${KIVO_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()

  # The changelog's date follows SOURCE_DATE_EPOCH, so the same sources make the same package.
  string(TIMESTAMP KIVO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(doc "${CMAKE_BINARY_DIR}/package-doc")
  configure_file("${CMAKE_SOURCE_DIR}/resources/debian/changelog.in" "${doc}/changelog" @ONLY)
  add_custom_command(OUTPUT "${doc}/changelog.gz"
    COMMAND gzip -9nc "${doc}/changelog" > "${doc}/changelog.gz"
    DEPENDS "${doc}/changelog" VERBATIM)
  add_custom_target(kivo_package_doc ALL DEPENDS "${doc}/changelog.gz")
  install(FILES "${CMAKE_SOURCE_DIR}/resources/debian/copyright" "${doc}/changelog.gz"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kivo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Kivo maintainers <maintainers@kivo.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps you away from chosen websites")
# The summary is the synopsis; CPack indents the lines below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kivo sends the browser tabs that your rules block to a page of your choice
and makes switching a rule off take time behind a countdown that covers
every screen. It also sets the brightness of your displays on a schedule.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kivo.app/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from the program (dpkg-shlibdeps); what it calls or loads at run time is named here:
# the accessibility bus, the X11 platform plugin and SVG icons, Qt's own texts in the interface language.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "at-spi2-core, qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "packagekit")
include(CPack)
