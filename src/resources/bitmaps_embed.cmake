# SPDX-License-Identifier: GPL-2.0-or-later
# cmake -DFOLDER=<bitmaps folder> -DOUTPUT=<source> -P bitmaps_embed.cmake
# Writes a C++ source with the bytes of every N.bmp, N.png and N@2x.png of
# the folder and the table of the program's bitmaps (ProgramBitmaps), sorted by N.
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*.bmp ${FOLDER}/*.png)
list(SORT files COMPARE NATURAL)

# CMake's regular expressions have no {n}: sixteen bytes to a line, spelled out.
string(REPEAT "0x..," 16 line_of_bytes)
set(arrays "")
set(rows "")
# N@2x.png is bitmap N drawn at twice the size, for screens that scale by 2.
foreach(name ${files})
  string(REGEX MATCH "^([0-9]+)(@2x)?\\.(bmp|png)$" matched ${name})
  if(NOT matched)
    message(FATAL_ERROR "${name}: a bitmap's file name is its id, N.bmp or N.png (N@2x.png at twice the size)")
  endif()
  set(id ${CMAKE_MATCH_1})
  set(twice "${CMAKE_MATCH_2}")
  set(array Bitmap${id})
  if(twice)
    set(array Bitmap${id}_2x)
  endif()
  file(READ ${FOLDER}/${name} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${line_of_bytes})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "// ${name}\nconst unsigned char ${array}[] = {\n    ${bytes}\n};\n\n")
  if(NOT twice)
    if(EXISTS ${FOLDER}/${id}@2x.png)
      string(APPEND rows "    {${id}, Bitmap${id}, sizeof Bitmap${id}, Bitmap${id}_2x, sizeof Bitmap${id}_2x},\n")
    else()
      string(APPEND rows "    {${id}, Bitmap${id}, sizeof Bitmap${id}},\n")
    endif()
  endif()
endforeach()

file(WRITE ${OUTPUT} "// Generated from src/resources/bitmaps by bitmaps_embed.cmake at build time.
#include \"pm/resource.h\"
#include \"resources/resources.h\"

namespace {

${arrays}const PMBITMAP BitmapTable[] = {
${rows}};

}  // namespace

const PMBITMAP* const ProgramBitmaps = BitmapTable;
const size_t ProgramBitmapCount = sizeof BitmapTable / sizeof BitmapTable[0];
")
