# Runs at install time: installs the headers in KVT_HEADER_ROOTS (folders of
# KVT_SOURCE_DIR, wildcards allowed, without their subfolders) and every header of the
# source tree that they include, directly or through others, keeping their paths below
# KVT_HEADER_DESTINATION (relative to the install prefix).
cmake_policy(VERSION 3.25)
set(pending)
foreach(root ${KVT_HEADER_ROOTS})
    file(GLOB headers RELATIVE ${KVT_SOURCE_DIR} ${KVT_SOURCE_DIR}/${root}/*.h)
    list(APPEND pending ${headers})
endforeach()

set(closure)
while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST closure)
        continue()
    endif()
    list(APPEND closure ${header})
    file(STRINGS ${KVT_SOURCE_DIR}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" included "${line}")
        if(EXISTS ${KVT_SOURCE_DIR}/${included})
            list(APPEND pending ${included})
        else()
            message(FATAL_ERROR "${header} includes \"${included}\", which is not a file "
                                "of the library below ${KVT_SOURCE_DIR}")
        endif()
    endforeach()
endwhile()

list(SORT closure)
foreach(header ${closure})
    get_filename_component(dir ${header} DIRECTORY)
    file(INSTALL ${KVT_SOURCE_DIR}/${header}
         DESTINATION ${CMAKE_INSTALL_PREFIX}/${KVT_HEADER_DESTINATION}/${dir})
endforeach()
