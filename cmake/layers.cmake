# One static library per layer, each defined in a file of its own under cmake/layers/ and made
# after the layers it links (CMakeLists.txt includes them in that order; a layer that links one
# made after it stops the configure step, so the order is the dependency order and there is no
# cycle). A layer names the folders it owns: every source and header below them, picked up by
# glob, so a new file needs no edit here. Its headers are offered to others through an include
# folder of its own under the build tree that holds links to them and to nothing else: a layer
# sees its own headers and those of the layers it links, so a source that includes a header of a
# layer it does not link fails to compile. Headers under an internal/ folder are linked into a
# second folder that only the layer itself sees.
#
#   ovametric_layer(NAME FOLDERS folder... [EXCLUDE file-or-folder...])
#
# Paths are relative to the source root. EXCLUDE leaves out single files or whole folders (such as
# a folder below this layer's that is a layer of its own).

set(OVAMETRIC_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)
set_property(GLOBAL PROPERTY OVAMETRIC_LAYER_SOURCES)
set_property(GLOBAL PROPERTY OVAMETRIC_LAYERS)
set_property(GLOBAL PROPERTY OVAMETRIC_PLATFORM_LAYERS)

function(ovametric_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDERS;EXCLUDE")
  set(files)
  foreach(folder IN LISTS layer_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
         ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND files ${found})
  endforeach()
  foreach(excluded IN LISTS layer_EXCLUDE)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${excluded})
      set(kept)
      foreach(file IN LISTS files)
        string(FIND "${file}" "${excluded}/" at)
        if(NOT at EQUAL 0)
          list(APPEND kept ${file})
        endif()
      endforeach()
      set(files ${kept})
    else()
      list(REMOVE_ITEM files ${excluded})
    endif()
  endforeach()

  set(public ${OVAMETRIC_LAYER_ROOT}/${name}/public)
  set(private ${OVAMETRIC_LAYER_ROOT}/${name}/private)
  file(REMOVE_RECURSE ${OVAMETRIC_LAYER_ROOT}/${name})
  set(sources)
  foreach(file IN LISTS files)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${file})
      message(FATAL_ERROR "Layer ${name}: ${file} does not exist")
    endif()
    if(file MATCHES "\\.h$")
      if(file MATCHES "/internal/")
        set(link ${private}/${file})
      else()
        set(link ${public}/${file})
      endif()
      get_filename_component(folder ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${file} ${link} SYMBOLIC)
    endif()
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  file(MAKE_DIRECTORY ${public} ${private})

  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${public} PRIVATE ${private})
  set_property(GLOBAL APPEND PROPERTY OVAMETRIC_LAYER_SOURCES ${files})
  set_property(GLOBAL APPEND PROPERTY OVAMETRIC_LAYERS ${name})
  # A layer whose every file lies under platform/ is one of the platform's layers, the only ones
  # the platform's tests see (cmake/tests.cmake).
  set(outside ${files})
  list(FILTER outside EXCLUDE REGEX "^platform/")
  if(NOT outside)
    set_property(GLOBAL APPEND PROPERTY OVAMETRIC_PLATFORM_LAYERS ${name})
  endif()
endfunction()

# Every layer links only layers made before it: the order of cmake/layers/ is the order of the
# dependencies, and no two layers reach each other (static libraries would link in a circle).
function(ovametric_check_layer_order)
  get_property(layers GLOBAL PROPERTY OVAMETRIC_LAYERS)
  set(made)
  foreach(layer IN LISTS layers)
    get_target_property(links ${layer} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link IN_LIST layers AND NOT link IN_LIST made)
        message(FATAL_ERROR "Layer ${layer} links ${link}, which is made after it or is itself: "
                            "reorder cmake/layers/ or break the cycle")
      endif()
    endforeach()
    list(APPEND made ${layer})
  endforeach()
endfunction()

# Every layer made so far, the highest first (a layer is made after those it links): what tests,
# benchmarks and fuzz targets link.
function(ovametric_all_layers out)
  get_property(layers GLOBAL PROPERTY OVAMETRIC_LAYERS)
  list(REVERSE layers)
  set(${out} ${layers} PARENT_SCOPE)
endfunction()

# The platform's layers, the highest first, and the include folders that show their headers, their
# internal ones included (what the platform's tests see).
function(ovametric_platform_layers out_layers out_includes)
  get_property(layers GLOBAL PROPERTY OVAMETRIC_PLATFORM_LAYERS)
  list(REVERSE layers)
  set(includes)
  foreach(layer IN LISTS layers)
    list(APPEND includes ${OVAMETRIC_LAYER_ROOT}/${layer}/public ${OVAMETRIC_LAYER_ROOT}/${layer}/private)
  endforeach()
  set(${out_layers} ${layers} PARENT_SCOPE)
  set(${out_includes} ${includes} PARENT_SCOPE)
endfunction()

# Every source of the layer folders belongs to a layer: a file or folder that none claims would
# otherwise be left out of the build without a word.
function(ovametric_check_layers_complete)
  get_property(claimed GLOBAL PROPERTY OVAMETRIC_LAYER_SOURCES)
  set(unclaimed)
  foreach(folder platform resources survey winstate views dialogs winapp dosedition)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
         ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(file IN LISTS found)
      if(NOT file IN_LIST claimed)
        list(APPEND unclaimed ${file})
      endif()
    endforeach()
  endforeach()
  if(unclaimed)
    list(JOIN unclaimed "\n  " text)
    message(FATAL_ERROR "These files belong to no layer (see cmake/layers.cmake):\n  ${text}")
  endif()
endfunction()

# Builds generated/resources/OUTPUT into `target` from the program's text files that match the
# GLOBS under resources/, with cmake/scripts/SCRIPT (run with RESOURCE_DIR and OUTPUT set).
#
#   ovametric_embed_resource_texts(TARGET OUTPUT SCRIPT COMMENT GLOBS glob...)
function(ovametric_embed_resource_texts target output script comment)
  cmake_parse_arguments(PARSE_ARGV 4 embed "" "" "GLOBS")
  list(TRANSFORM embed_GLOBS PREPEND ${CMAKE_SOURCE_DIR}/resources/)
  file(GLOB texts CONFIGURE_DEPENDS ${embed_GLOBS})
  set(generated ${CMAKE_BINARY_DIR}/generated/resources/${output})
  set(script ${CMAKE_SOURCE_DIR}/cmake/scripts/${script})
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DRESOURCE_DIR=${CMAKE_SOURCE_DIR}/resources -DOUTPUT=${generated}
            -P ${script}
    DEPENDS ${texts} ${script}
    COMMENT "${comment}")
  target_sources(${target} PRIVATE ${generated})
endfunction()
