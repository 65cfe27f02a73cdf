# The game for a web browser (configured by scripts/web.sh with emcmake): the
# same engine and game sources over the SDL family, tinyxml2 and FFmpeg built
# for the browser into VOVAVA_WEB_DEPS, with the page's own backends in place
# of libcurl, the desktop window and the worker threads.
set(VOVAVA_WEB_DEPS "" CACHE PATH "Prefix holding the libraries built for the browser")
set(VOVAVA_WEB_ASSETS "" CACHE PATH "Resource root (ipad/ and ipadhd/) the page's packages are made from")
if(NOT VOVAVA_WEB_DEPS)
  message(FATAL_ERROR "VOVAVA_WEB_DEPS is not set: build with scripts/web.sh")
endif()

set(dep_libs)
foreach(lib SDL2_mixer SDL2_image SDL2_ttf SDL2 freetype z tinyxml2 avformat avcodec swscale avutil)
  set(path ${VOVAVA_WEB_DEPS}/lib/lib${lib}.a)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "missing ${path}: run scripts/web.sh")
  endif()
  list(APPEND dep_libs ${path})
endforeach()

add_library(web_deps INTERFACE)
# Plain -I, so that "SDL.h" inside the SDL2 headers is ours and not the SDL 1
# headers emscripten puts on its own system path.
target_include_directories(web_deps INTERFACE ${VOVAVA_WEB_DEPS}/include/SDL2)
target_include_directories(web_deps SYSTEM INTERFACE ${VOVAVA_WEB_DEPS}/include)
target_link_libraries(web_deps INTERFACE ${dep_libs})

vovava_engine_sources(ENGINE_SOURCES)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(engine PUBLIC web_deps)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX ".*/game/app/Main\\.cpp$")
add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR}/game)
target_link_libraries(game PUBLIC engine)

# The page decides when main runs: first the resource set for its screen.
add_executable(vovava-animals game/app/Main.cpp)
target_link_libraries(vovava-animals PRIVATE game)
target_compile_definitions(vovava-animals PRIVATE
  VOVAVA_BUILD_ASSETS_DIR="/assets" VOVAVA_INSTALLED_ASSETS_DIR="/assets")
set(web_link_flags
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"callMain\",\"UTF8ToString\",\"addRunDependency\",\"removeRunDependency\",\"stringToUTF8\",\"lengthBytesUTF8\"]"
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"

  --pre-js ${CMAKE_SOURCE_DIR}/web/glue.js --js-library ${CMAKE_SOURCE_DIR}/web/library.js)
target_link_options(vovava-animals PRIVATE ${web_link_flags})
set_property(TARGET vovava-animals APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/glue.js ${CMAKE_SOURCE_DIR}/web/library.js)

# The page: the game, its loader and one resource package per part of the game.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
add_custom_target(web-page ALL
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/bundle.py
    --game $<TARGET_FILE_DIR:vovava-animals> --page ${CMAKE_SOURCE_DIR}/web/page
    --assets ${VOVAVA_WEB_ASSETS}
    --out ${CMAKE_BINARY_DIR}/web
  DEPENDS vovava-animals ${web_page_files} ${CMAKE_SOURCE_DIR}/web/bundle.py
  COMMENT "Putting the page together in ${CMAKE_BINARY_DIR}/web"
  VERBATIM)
