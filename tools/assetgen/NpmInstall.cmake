# Installs the pinned emoji artwork into the build tree: cmake -DNPM=... -DSOURCE=... -DDEST=... -P NpmInstall.cmake
file(MAKE_DIRECTORY ${DEST})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${DEST})
execute_process(
  COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund
  WORKING_DIRECTORY ${DEST}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${DEST}/node_modules/@twemoji/svg/package.json)
  message(FATAL_ERROR
    "assetgen: 'npm ci' failed (${result}). The game's animal artwork is the npm package "
    "@twemoji/svg pinned in tools/assetgen/package-lock.json, so the npm registry must be reachable. "
    "Configure with -DVOVAVA_BUILD_ASSETS=OFF to build without resources.")
endif()
file(TOUCH ${DEST}/installed.stamp)
