# Writes OUTPUT: one line of the help-file table for every help file in RESOURCE_DIR/help, named by
# its file name without the .txt extension (KOVA.HLP.txt is the help file KOVA.HLP).
file(GLOB files ${RESOURCE_DIR}/help/*.txt)
list(SORT files)
set(body "")
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  string(REGEX REPLACE "\\.txt$" "" name "${name}")
  file(READ ${file} text)
  string(APPEND body "{\"${name}\", R\"ovahelp(${text})ovahelp\"},\n")
endforeach()
file(WRITE ${OUTPUT}.new
"// Generated from resources/help; do not edit.
${body}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
