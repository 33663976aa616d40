# Checks that the program's rooms include only themselves and the rooms below them:
# document <- services <- appmodel <- ui (resources sit on the services). The libraries already
# refuse most wrong-way includes; this also catches one that an added include path would let
# through. An include names a room's header when that path exists under the room's folder.
#
#   cmake -DAPP_DIR=<source>/app -P CheckRoomIncludes.cmake

cmake_minimum_required(VERSION 3.25)

set(rooms document services appmodel resources ui)
set(allowed_document document)
set(allowed_services services document)
set(allowed_appmodel appmodel services document)
set(allowed_resources resources services document)

foreach(room IN LISTS rooms)
  file(GLOB_RECURSE headers_${room} RELATIVE "${APP_DIR}/${room}" "${APP_DIR}/${room}/*.h")
endforeach()

set(failures "")
foreach(room document services appmodel resources)
  file(GLOB_RECURSE sources "${APP_DIR}/${room}/*.h" "${APP_DIR}/${room}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      set(found_below FALSE)
      foreach(below IN LISTS allowed_${room})
        if(included IN_LIST headers_${below})
          set(found_below TRUE)
        endif()
      endforeach()
      if(found_below)
        continue()
      endif()
      foreach(above IN LISTS rooms)
        if(NOT above IN_LIST allowed_${room} AND included IN_LIST headers_${above})
          file(RELATIVE_PATH shown "${APP_DIR}" "${source}")
          string(APPEND failures "  app/${shown} includes \"${included}\" from app/${above}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes that point up the rooms:\n${failures}")
endif()
