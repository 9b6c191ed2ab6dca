# cmake -DSOURCE_DIR=DIR -P layercheck.cmake: fails, naming the file and the line, on every
# include of the game's code that points up the layer order, and on a source folder that
# has no place in it.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(faults 0)
macro(fault message)
  message("${message}")
  math(EXPR faults "${faults} + 1")
endmacro()

file(GLOB top_entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(entry IN LISTS top_entries)
  if(IS_DIRECTORY ${SOURCE_DIR}/${entry} AND NOT entry MATCHES "^(\\.|build)"
     AND NOT entry IN_LIST STORMHALLOW_LAYERS AND NOT entry IN_LIST STORMHALLOW_PROGRAM_FOLDERS
     AND NOT entry IN_LIST STORMHALLOW_FREE_FOLDERS)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${entry}/*.cpp ${SOURCE_DIR}/${entry}/*.h)
    if(sources)
      fault("${entry}/: a folder of sources with no place in the layer order (cmake/layers.cmake)")
    endif()
  endif()
endforeach()

list(LENGTH STORMHALLOW_LAYERS top)
set(order "${STORMHALLOW_LAYERS}")
string(REPLACE ";" " < " order "${order}")
foreach(layer IN LISTS STORMHALLOW_LAYERS)
  list(FIND STORMHALLOW_LAYERS ${layer} own)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.cpp
       ${SOURCE_DIR}/${layer}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/[^\"]*\"")
        set(folder ${CMAKE_MATCH_1})
        list(FIND STORMHALLOW_LAYERS ${folder} theirs)
        if(theirs EQUAL -1)
          set(theirs ${top})
        endif()
        if(theirs GREATER own)
          string(STRIP "${line}" line)
          fault("${source}:${number}: ${line} points up the layer order (${order}, then the programs)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layer order")
endif()
