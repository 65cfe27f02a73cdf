# Engine sources the browser build leaves out: libcurl, FFmpeg (decoded in a worker there),
# the desktop window and the desktop's helpers stay behind the engine's
# interfaces, and engine/browser/ (the browser build only) has the page's own.
set(VOVAVA_DESKTOP_ONLY_SOURCES
  net/HttpClient.cpp
  net/UrlCurl.cpp
  platform/SdlWindowPlatform.cpp
  resources/PngRows.cpp
  resources/ResourcePackages.cpp
  video/VideoDecoder.cpp
  video/VideoFramesDecoder.cpp
  web/SystemBrowser.cpp)
# The page's own video backend, which hands the decoding to a worker, and that
# worker's module (cmake/WebVideo.cmake), which holds the decoder and is no
# part of the engine's libraries in either build.
set(VOVAVA_BROWSER_ONLY_SOURCES video/VideoFramesWorker.cpp)
set(VOVAVA_VIDEO_WORKER_SOURCES video/VideoWorkerMain.cpp)
