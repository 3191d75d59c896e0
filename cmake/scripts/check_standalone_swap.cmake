# Checks that a file of the libraries and the standalone ova's stand-in for it define the same
# symbols, weak ones aside (inline functions and templates, which any object may carry). ova links
# the stand-in so that the library file's object stays in its archive: a symbol that only the
# library file defines would pull that object in after all, and the two would clash; one that only
# the stand-in defines replaces a symbol of some other file without a word.
#
#   cmake -DNM=nm -DLIBRARY_FILE=path -DLIBRARY_OBJECT=file.o -DSTANDIN=path -DSTANDIN_OBJECT=file.o
#         -P check_standalone_swap.cmake

function(strong_symbols object out)
  if(NOT EXISTS "${object}")
    message(FATAL_ERROR "No object file for ${ARGN} (\"${object}\")")
  endif()
  execute_process(COMMAND ${NM} -g --defined-only -P "${object}" OUTPUT_VARIABLE listing
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(symbols)
  foreach(line IN LISTS lines)
    # nm -P: name, type, value, size. Weak symbols are W, w, V, v; unique globals u.
    if(line MATCHES "^([^ ]+) ([A-Za-z])")
      set(name ${CMAKE_MATCH_1})
      if(NOT CMAKE_MATCH_2 MATCHES "^[WwVvu]$")
        list(APPEND symbols ${name})
      endif()
    endif()
  endforeach()
  list(SORT symbols)
  set(${out} ${symbols} PARENT_SCOPE)
endfunction()

strong_symbols("${LIBRARY_OBJECT}" library ${LIBRARY_FILE})
strong_symbols("${STANDIN_OBJECT}" standin ${STANDIN})
if(NOT "${library}" STREQUAL "${standin}")
  set(only_library ${library})
  set(only_standin ${standin})
  if(standin)
    list(REMOVE_ITEM only_library ${standin})
  endif()
  if(library)
    list(REMOVE_ITEM only_standin ${library})
  endif()
  list(JOIN only_library " " only_library)
  list(JOIN only_standin " " only_standin)
  message(FATAL_ERROR "${STANDIN} must define what ${LIBRARY_FILE} defines and nothing else.\n"
                      "  only in ${LIBRARY_FILE}: ${only_library}\n"
                      "  only in ${STANDIN}: ${only_standin}")
endif()
