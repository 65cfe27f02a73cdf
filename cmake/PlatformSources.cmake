# Engine sources that only one of the two builds uses; every other engine file
# is in both. The desktop links libcurl and FFmpeg behind these; the browser
# build has the page's own fetch, decoder, tabs and canvas instead.
set(VOVAVA_DESKTOP_ONLY_SOURCES
  engine/net/HttpClient.cpp
  engine/platform/SdlWindowPlatform.cpp
  engine/resources/PictureDecoder.cpp
  engine/resources/ResourcePackages.cpp
  engine/web/SystemBrowser.cpp)
set(VOVAVA_BROWSER_ONLY_SOURCES
  engine/net/HttpClientBrowser.cpp
  engine/platform/BrowserPlatform.cpp
  engine/resources/PictureDecoderBrowser.cpp
  engine/resources/ResourcePackagesBrowser.cpp
  engine/web/SystemBrowserPage.cpp)

# The engine's sources for this build: `out` gets the list.
function(vovava_engine_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/engine/*.cpp)
  if(EMSCRIPTEN)
    list(REMOVE_ITEM sources ${VOVAVA_DESKTOP_ONLY_SOURCES})
  else()
    list(REMOVE_ITEM sources ${VOVAVA_BROWSER_ONLY_SOURCES})
  endif()
  list(TRANSFORM sources PREPEND ${CMAKE_SOURCE_DIR}/)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
