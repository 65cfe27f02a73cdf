// Decodes the intro's video away from the page's frames, with the game's own
// decoder built as a small module of its own (vovava-video.js): the clip's
// bytes in, its pictures out as RGBA rows in display order, only as many as
// the game has asked for, so that a few frames at most wait in memory.
//   in:  {type: "open", bytes}, then {type: "more", count}
//   out: {type: "opened", frameDuration}, {type: "frame", pts, width, height, pixels},
//        {type: "end", failed}; {type: "idle"} from a worker never given a clip
// The page starts the worker with the game, so that its module is loaded by
// the time the intro asks for the clip.
let video = null;   // the module, once the clip is open in it
let given = false;  // a clip came
let wanted = 0;     // frames asked for and not sent yet
let over = false;
let pending = [];   // frames asked for before the clip was open
const kIdleMs = 10000;

const end = function (failed) {
  if (over) return;
  over = true;
  self.postMessage({ type: "end", failed: failed });
};

let loading;
try {
  importScripts("vovava-video.js");
  // A module that cannot load (its file missing) aborts: the clip has failed.
  loading = VovavaVideo({ print: function () {}, printErr: function (t) { console.log("video worker: " + t); },
    onAbort: function () { end(true); } });
} catch (e) {
  loading = Promise.reject(e);
}
loading.catch(function () { end(true); });

// Nobody asked for a clip (the intro left before it played): its memory goes.
setTimeout(function () {
  if (given) return;
  self.postMessage({ type: "idle" });
  self.close();
}, kIdleMs);

const pump = function () {
  while (video && !over && wanted > 0) {
    const got = video._vovava_worker_next();
    if (got <= 0) return end(got < 0);
    const width = video._vovava_worker_width();
    const height = video._vovava_worker_height();
    const at = video._vovava_worker_pixels();
    const pixels = video.HEAPU8.slice(at, at + width * height * 4);
    wanted--;
    self.postMessage({ type: "frame", pts: video._vovava_worker_pts(), width: width, height: height,
      pixels: pixels.buffer }, [pixels.buffer]);
  }
};

const open = function (bytes) {
  loading.then(function (m) {
    if (over) return;
    m.FS.writeFile("/clip", new Uint8Array(bytes));
    if (!m.ccall("vovava_worker_open", "number", ["string"], ["/clip"])) return end(true);
    video = m;
    self.postMessage({ type: "opened", frameDuration: m._vovava_worker_frame_duration() });
    const early = pending;
    pending = [];
    early.forEach(onMessage);
  }).catch(function () { end(true); });
};

const onMessage = function (m) {
  if (over) return;
  if (m.type === "open") {
    given = true;
    open(m.bytes);
  } else if (m.type === "more") {
    if (!video) { pending.push(m); return; }
    wanted += m.count;
    try { pump(); } catch (e) { end(true); }
  }
};
self.onmessage = function (e) { onMessage(e.data); };
