# The game as a web page (the browser build): the executable, whose main the
# page starts once the resources for its screen are in, and the page itself.
set(VOVAVA_WEB_ASSETS "" CACHE PATH "Resource root (ipad/ and ipadhd/) the page's packages are made from")

add_executable(vovava-animals game/app/Main.cpp)
target_link_libraries(vovava-animals PRIVATE game)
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

include(cmake/WebVideo.cmake)
