# cmake -DFOLDER=<bitmaps folder> -DOUTPUT=<source> -P bitmaps_embed.cmake
# Writes a C++ source with the bytes of every N.bmp and N.png of the folder
# and the table of the program's bitmaps (ProgramBitmaps), sorted by N.
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*.bmp ${FOLDER}/*.png)
list(SORT files COMPARE NATURAL)

# CMake's regular expressions have no {n}: sixteen bytes to a line, spelled out.
string(REPEAT "0x..," 16 line_of_bytes)
set(arrays "")
set(rows "")
foreach(name ${files})
  string(REGEX MATCH "^([0-9]+)\\.(bmp|png)$" matched ${name})
  if(NOT matched)
    message(FATAL_ERROR "${name}: a bitmap's file name is its id, N.bmp or N.png")
  endif()
  set(id ${CMAKE_MATCH_1})
  file(READ ${FOLDER}/${name} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${line_of_bytes})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "// ${name}\nconst unsigned char Bitmap${id}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND rows "    {${id}, Bitmap${id}, sizeof Bitmap${id}},\n")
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
