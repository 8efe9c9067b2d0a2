# SPDX-License-Identifier: GPL-2.0-or-later
# Embeds the program's bitmaps into the program at build time. Each file
# resources/bitmaps/N.bmp or N.png is bitmap N; a generated source holds the
# files' bytes as arrays and the table ProgramBitmaps, sorted by id. The
# pictures are drawn by tools/bitmaps/make_bitmaps.py.
#
# Sets QD_BITMAP_SOURCE, the generated source to add to the program.
file(GLOB QD_BITMAP_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/bitmaps/*.bmp
     ${CMAKE_CURRENT_LIST_DIR}/bitmaps/*.png)
set(QD_BITMAP_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/resources/bitmaps_data.cpp)
add_custom_command(
  OUTPUT ${QD_BITMAP_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_CURRENT_LIST_DIR}/bitmaps -DOUTPUT=${QD_BITMAP_SOURCE}
          -P ${CMAKE_CURRENT_LIST_DIR}/bitmaps_embed.cmake
  DEPENDS ${QD_BITMAP_FILES} ${CMAKE_CURRENT_LIST_DIR}/bitmaps_embed.cmake
  COMMENT "Embedding the program's bitmaps"
  VERBATIM)
