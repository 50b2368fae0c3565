# SPDX-License-Identifier: GPL-3.0-or-later
# tessarin-export map as the real program, its pictures read back by ImageMagick and Qt.
tessarin_add_test(map_picture_test SOURCES map_picture_test.cpp LIBS ui)
target_compile_definitions(map_picture_test PRIVATE
    TESSARIN_EXPORT_PROGRAM="$<TARGET_FILE:tessarin-export>"
    TESSARIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(map_picture_test tessarin-export)
if(TESSARIN_SANITIZE)
    target_compile_definitions(map_picture_test PRIVATE TESSARIN_SANITIZE_BUILD)
endif()
