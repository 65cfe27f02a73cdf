// JavaScript the game's code needs from emscripten's own library. SDL's
// WebAudio backend calls autoResumeAudioContext and dynCall from its inline
// JavaScript, which pulls in nothing by itself: the page's start-up names them here.
mergeInto(LibraryManager.library, {
  vovava_library_deps__deps: ["$autoResumeAudioContext", "$dynCall"],
  vovava_library_deps: function () {},
});
