# Writes OUTPUT: one resource table line for the text of every picture in RESOURCE_DIR/bitmaps
# (RT_BITMAP) and RESOURCE_DIR/icons (RT_ICON), named by its file name without the extension.
file(GLOB bitmaps ${RESOURCE_DIR}/bitmaps/*.txt)
file(GLOB icons ${RESOURCE_DIR}/icons/*.txt)
list(SORT bitmaps)
list(SORT icons)
set(body "")
foreach(kind RT_BITMAP RT_ICON)
  if(kind STREQUAL "RT_BITMAP")
    set(files ${bitmaps})
  else()
    set(files ${icons})
  endif()
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME_WE)
    file(READ ${file} text)
    string(APPEND body "{${kind}, \"${name}\", R\"ovapicture(${text})ovapicture\"},\n")
  endforeach()
endforeach()
file(WRITE ${OUTPUT}.new
"// Generated from resources/bitmaps and resources/icons; do not edit.
${body}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
