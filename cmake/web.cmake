# The browser's program: the platform room on SDL2 (built from Debian's source by
# scripts/web.sh), WebGL 2 and SQLite compiled in, the app room, and the page build-web/index.html
# with content/ and the fonts packaged beside it (index.data).
set(SKV_SQLITE_DIR ${SKV_WEB_DEPS}/sqlite)
if(NOT EXISTS ${SKV_WEB_DEPS}/lib/libSDL2.a OR NOT EXISTS ${SKV_SQLITE_DIR}/sqlite3.c)
    message(FATAL_ERROR "${SKV_WEB_DEPS} lacks SDL2 or SQLite: scripts/web.sh --build builds them")
endif()

# SQLite without threads or extension loading; the store picks a rollback journal here.
add_library(skv_sqlite STATIC ${SKV_SQLITE_DIR}/sqlite3.c)
target_include_directories(skv_sqlite SYSTEM PUBLIC ${SKV_SQLITE_DIR})
target_compile_definitions(skv_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(skv_sqlite PRIVATE -w)

add_library(skv_sdl2 INTERFACE)
target_include_directories(skv_sdl2 SYSTEM INTERFACE ${SKV_WEB_DEPS}/include)
target_link_libraries(skv_sdl2 INTERFACE ${SKV_WEB_DEPS}/lib/libSDL2.a)

skv_room(platform skv_sdl2 skv_sqlite)
target_include_directories(skv_platform SYSTEM PRIVATE ${SKV_WEB_DEPS}/include/stb)
# The race commentary, spoken at build time as on the desktop and packaged as speech/ beside
# the page's working folder (the root of the page's files; build-web/ for the Node.js program).
include(cmake/speech.cmake)
add_dependencies(skv_platform skv_speech)
target_compile_definitions(skv_platform PRIVATE SKV_CONTENT_DIR="${SKV_CONTENT_PATH}"
                           SKV_SPEECH_DIR="speech")
skv_room(app)
target_compile_definitions(skv_app PRIVATE SKV_CONTENT_DIR="${SKV_CONTENT_PATH}")

add_executable(skarvello src/app/web_main.cpp)
target_link_libraries(skarvello PRIVATE skv_app)
set(skv_fonts /usr/share/fonts/truetype/dejavu)
# The program is index.js (+ .wasm, .data); the page that loads it is ours, copied beside it
# (Debian's emcc 3.1.6 fails to minify a page it generates).
set_target_properties(skarvello PROPERTIES OUTPUT_NAME index SUFFIX .js)
configure_file(${CMAKE_SOURCE_DIR}/src/app/web_page.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
target_link_options(skarvello PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=[FS] -sENVIRONMENT=web
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web_storage.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${SKV_SPEECH_DIR}@/speech"
    "SHELL:--preload-file ${skv_fonts}/DejaVuSans.ttf@${skv_fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${skv_fonts}/DejaVuSans-Bold.ttf@${skv_fonts}/DejaVuSans-Bold.ttf")
set_property(TARGET skarvello APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/src/platform/web_storage.js)

# The command line under Node.js (simulate, validate, balance on the files of this machine),
# to compare what the browser's build computes with the desktop's. It runs in build-web/,
# where content/ leads to the source tree's and speech/ is the commentary:
#   cd build-web && node --no-experimental-fetch skarvello_node.js simulate ...
option(SKV_WEB_NODE "Also build build-web/skarvello_node.js, the command line for Node.js" OFF)
if(SKV_WEB_NODE)
    add_executable(skarvello_node src/app/main.cpp)
    target_link_libraries(skarvello_node PRIVATE skv_app)
    target_link_options(skarvello_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
                        -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sMAX_WEBGL_VERSION=2
                        "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web_storage.js")
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/content SYMBOLIC)
endif()
