# Engine sources the browser build leaves out: libcurl, FFmpeg's system build,
# the desktop window and the desktop's helpers stay behind the engine's
# interfaces, and engine/browser/ (the browser build only) has the page's own.
set(VOVAVA_DESKTOP_ONLY_SOURCES
  net/HttpClient.cpp
  net/UrlCurl.cpp
  platform/SdlWindowPlatform.cpp
  resources/PngRows.cpp
  resources/ResourcePackages.cpp
  web/SystemBrowser.cpp)
