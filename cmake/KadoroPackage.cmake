# The Debian package, built by CPack from the install rules: kadoro_<version>_<arch>.deb.
# Its Depends come from the shared libraries the programs link (dpkg-shlibdeps), plus what they
# load or use at run time without linking it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kadoro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kadoro developers")
set(CPACK_PACKAGE_CONTACT "${KADORO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "renames old digital-camera files by their shooting date")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's Japanese fonts; the SVG icon engine of its buttons and icons; the image formats
# beyond Qt's own that lumo shows (TIFF, WebP, ...). Qt loads the last two as plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, libqt6svg6, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description; CPack puts the summary above it and indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kadoro copies the files of old digital cameras (.J6I images, the .REL index
files that list them, and .JPG images with a camera text block) into a
destination folder under names built from the shooting date inside them, by
one of eleven naming schemes. Nothing is ever overwritten, and a source file
is deleted, when asked, only once its copy is safely on disk.

The package holds the main window (kadoro), its companion image viewer
(lumo) and the command-line front end (kadoro-cli).")

include(CPack)
