# Fails with a clear word when the generated resources are not there yet.
foreach(file ipad/dovuzor.mp4 ipad/game-logo.png ipad/sounds/bg-african.mp3 ipadhd/game-logo.png)
  if(NOT EXISTS "${ASSETS}/${file}")
    message(FATAL_ERROR "${ASSETS}/${file} is missing: build the 'assets' target first (cmake --build <dir>)")
  endif()
endforeach()
