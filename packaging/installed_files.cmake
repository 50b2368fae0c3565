# SPDX-License-Identifier: GPL-3.0-or-later
# Every file an install puts under its prefix, sorted; the install check and the package check
# both hold the build to this one list.
set(TESSARIN_INSTALLED_FILES
    bin/tessarin
    bin/tessarin-export
    lib/tessarin/plugins/tessarin-map-svg.so
    share/applications/tessarin.desktop
    share/doc/tessarin/changelog.gz
    share/doc/tessarin/copyright
    share/icons/hicolor/scalable/apps/tessarin.svg
    share/man/man1/tessarin-export.1.gz
    share/man/man1/tessarin.1.gz
    share/metainfo/io.github.tessarin.tessarin.metainfo.xml)
