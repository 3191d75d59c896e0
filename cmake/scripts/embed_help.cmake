# Writes OUTPUT: a C++ table of the help files in RESOURCE_DIR/help, each named by its file name
# without the .txt extension (KOVA.HLP.txt is the help file KOVA.HLP).
file(GLOB files ${RESOURCE_DIR}/help/*.txt)
list(SORT files)
set(body "")
set(count 0)
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  string(REGEX REPLACE "\\.txt$" "" name "${name}")
  file(READ ${file} text)
  string(APPEND body "    {\"${name}\", R\"ovahelp(${text})ovahelp\"},\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  set(body "    {\"\", \"\"},\n")
endif()
file(WRITE ${OUTPUT}.new
"// Generated from resources/help; do not edit.
#include \"platform/user/help/help_files.h\"

namespace platform::user::help {

const HelpFileText kHelpFiles[] = {
${body}};
const int kHelpFileCount = ${count};

}  // namespace platform::user::help
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
