# Writes OUTPUT: a C++ table of the text of every picture in RESOURCE_DIR/bitmaps and
# RESOURCE_DIR/icons, named by its file name without the extension.
file(GLOB bitmaps ${RESOURCE_DIR}/bitmaps/*.txt)
file(GLOB icons ${RESOURCE_DIR}/icons/*.txt)
list(SORT bitmaps)
list(SORT icons)
set(body "")
set(count 0)
foreach(kind 0 1)
  if(kind EQUAL 0)
    set(files ${bitmaps})
  else()
    set(files ${icons})
  endif()
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME_WE)
    file(READ ${file} text)
    string(APPEND body "    {${kind}, \"${name}\", R\"ovapicture(${text})ovapicture\"},\n")
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()
if(count EQUAL 0)
  set(body "    {-1, \"\", \"\"},\n")
endif()
file(WRITE ${OUTPUT}.new
"// Generated from resources/bitmaps and resources/icons; do not edit.
#include \"platform/gdi/internal/picture_table.h\"

namespace platform::gdi {

const PictureTextEntry kPictureTextTable[] = {
${body}};
const int kPictureTextCount = ${count};

}  // namespace platform::gdi
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
