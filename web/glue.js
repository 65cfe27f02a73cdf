// The game's side of the page, compiled into vovava-animals.js: what the
// engine's browser backends call (fetch, picture decoding, command answers,
// saved files) and the page events they need (pointers, keys, back,
// visibility, the first touch that lets sound play).

// --- progress in the browser's database ------------------------------------
// Progress, the book and the settings live in /data, kept in IndexedDB. The
// game writes a file whole and renames it into place; each rename (or a file
// closed after writing) asks for a sync, and a sync stores every changed file
// whole in one transaction, so a save cut short leaves the old file or the new one.
Module.vovavaDataDir = "/data";
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const dir = Module.vovavaDataDir;
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  let syncing = false;    // a sync of the file system under way
  let flushing = 0;       // last-moment transactions under way (see flush)
  let dirty = false;      // changed since the last sync or flush started
  let settled = [];       // waiting for every change so far to be stored (or to fail)
  let onAbort = null;     // the sync in progress, told when its transaction is aborted
  let lastTransaction = null;
  let lastStored = true;  // how the newest write that ended went
  let started = 0;        // writes to the database started, numbered
  let newestEnded = 0;    // the number of the newest write that ended
  const stored = new Set();  // every path the database may hold
  const isFull = (errors) => errors.some(function (e) { return e && e.name === "QuotaExceededError"; });
  // A full disk aborts the whole transaction, which the file system's own
  // code never hears of: its transactions are watched here.
  const getDB = IDBFS.getDB;
  IDBFS.getDB = function (name, callback) {
    return getDB(name, function (err, db) {
      if (db && !db.vovavaWatched) {
        db.vovavaWatched = true;
        const transaction = db.transaction;
        db.vovavaTransaction = transaction;
        db.transaction = function () {
          const tx = transaction.apply(this, arguments);
          lastTransaction = tx;
          tx.addEventListener("abort", function () { if (onAbort) onAbort(tx.error || new Error("aborted")); });
          return tx;
        };
      }
      callback(err, db);
    });
  };
  const getRemoteSet = IDBFS.getRemoteSet;
  IDBFS.getRemoteSet = function (mount, callback) {
    return getRemoteSet(mount, function (err, remote) {
      if (remote) Object.keys(remote.entries).forEach(function (p) { stored.add(p); });
      callback(err, remote);
    });
  };
  const getLocalSet = IDBFS.getLocalSet;
  IDBFS.getLocalSet = function (mount, callback) {
    return getLocalSet(mount, function (err, local) {
      if (local) Object.keys(local.entries).forEach(function (p) { stored.add(p); });
      callback(err, local);
    });
  };
  // An older write ending after a newer one says nothing of the newest changes.
  const ended = function (n, err, txError) {
    if (n > newestEnded) {
      newestEnded = n;
      lastStored = !err;
      if (err) Module.vovavaStorage(isFull([err, txError]) ? "full" : "failed", err);
      else Module.vovavaStorage("saved", null);
    }
    if (syncing || flushing || dirty) return;
    if (journaled && lastStored) dropJournal();
    const waiting = settled;
    settled = [];
    waiting.forEach(function (resolve) { resolve(lastStored); });
  };
  const sync = function () {
    if (syncing || !dirty) return;
    dirty = false;
    syncing = true;
    const n = ++started;
    let finished = false;
    const finish = function (err) {
      if (finished) return;
      finished = true;
      onAbort = null;
      syncing = false;
      if (dirty) sync();
      // An aborted transaction fails its requests first (AbortError); why it
      // was aborted is the transaction's own error.
      ended(n, err, lastTransaction && lastTransaction.error);
    };
    onAbort = finish;
    FS.syncfs(false, finish);
  };
  // The page is going: a sync of the file system takes several steps, each
  // waiting for the one before, and a closed page runs none of them. So every
  // file in /data goes whole into one transaction started now; the database
  // runs it after any transaction already under way, so the last change wins,
  // and it lands whole or not at all.
  const flush = function () {
    if (dirty || syncing) writeJournal();
    const db = IDBFS.dbs[dir];
    // A sync under way may still be reading what the database holds, and
    // its store would start only after the page has gone.
    if (!(dirty || syncing) || !db || !db.vovavaTransaction) return sync();
    let tx;
    try { tx = db.vovavaTransaction([IDBFS.DB_STORE_NAME], "readwrite"); } catch (e) { return sync(); }
    dirty = false;
    flushing++;
    const n = ++started;
    tx.addEventListener("complete", function () { flushing--; ended(n, null); });
    tx.addEventListener("abort", function () {
      flushing--;
      ended(n, tx.error || new Error("aborted"), tx.error);
    });
    try {
      const store = tx.objectStore(IDBFS.DB_STORE_NAME);
      IDBFS.getLocalSet({ mountpoint: dir }, function (err, local) {
        if (err) throw err;
        Object.keys(local.entries).sort().forEach(function (p) {
          IDBFS.loadLocalEntry(p, function (err, entry) {
            if (err) throw err;
            store.put(entry, p);
          });
        });
        stored.forEach(function (p) { if (!(p in local.entries)) store.delete(p); });
      });
      if (tx.commit) tx.commit();
    } catch (e) {
      // Nothing of it is stored; the changes wait for the next sync.
      dirty = true;
      try { tx.abort(); } catch (_) { /* already aborted */ }
      setTimeout(sync, 0);
    }
  };
  // A reload or a closed tab also ends database work the page started as it
  // went, before it is done. So the page going with changes not yet stored
  // also writes every file in /data whole into one entry of the page's local
  // storage, which is written at once; the next start puts those files back
  // in place and stores them, and the entry is dropped once all is stored.
  const journalKey = "vovava-journal:" + dir;
  let journaled = false;  // an entry written or put back, not yet known stored
  const toText = function (bytes) {
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  };
  const writeJournal = function () {
    try {
      const files = {};
      IDBFS.getLocalSet({ mountpoint: dir }, function (err, local) {
        if (err) throw err;
        Object.keys(local.entries).forEach(function (p) {
          files[p] = FS.isDir(FS.stat(p).mode) ? null : toText(FS.readFile(p));
        });
      });
      localStorage.setItem(journalKey, JSON.stringify({ at: Date.now(), files: files }));
      journaled = true;
    } catch (e) {
      // No room or no local storage: the database's transaction is all there is.
    }
  };
  const dropJournal = function () {
    journaled = false;
    try { localStorage.removeItem(journalKey); } catch (e) { /* no local storage */ }
  };
  // All or nothing: an entry that does not read whole is dropped and the
  // database's files stay as they are; so is one older than a file the
  // database holds (another tab of the game saved after this one went).
  const readJournal = function () {
    let files = null;
    try {
      const entry = JSON.parse(localStorage.getItem(journalKey));
      if (entry === null) return;
      const inside = (p) => inData(p) && p !== dir && !p.split("/").some((part) => part === "." || part === "..");
      let newest = 0;
      IDBFS.getLocalSet({ mountpoint: dir }, function (err, local) {
        if (err) throw err;
        Object.keys(local.entries).forEach(function (p) { newest = Math.max(newest, local.entries[p].timestamp.getTime()); });
      });
      if (!(entry.at >= newest) || !entry.files || typeof entry.files !== "object") throw new Error("stale or damaged");
      files = new Map();
      Object.keys(entry.files).sort().forEach(function (p) {
        const v = entry.files[p];
        if (!inside(p) || !(v === null || typeof v === "string")) throw new Error("not a file of " + dir + ": " + p);
        files.set(p, v === null ? null : Uint8Array.from(atob(v), (c) => c.charCodeAt(0)));
      });
    } catch (e) {
      dropJournal();
      return;
    }
    // Each file written aside and renamed into place; what the page no
    // longer held when it went is removed.
    files.forEach(function (bytes, p) {
      if (bytes === null) FS.mkdirTree(p);
      else {
        FS.writeFile(p + ".journal", bytes);
        FS.rename(p + ".journal", p);
      }
    });
    IDBFS.getLocalSet({ mountpoint: dir }, function (err, local) {
      if (err) return;
      Object.keys(local.entries).sort().reverse().forEach(function (p) {
        if (files.has(p)) return;
        try {
          if (FS.isDir(FS.stat(p).mode)) FS.rmdir(p);
          else FS.unlink(p);
        } catch (e) { /* a folder still holding files */ }
      });
    });
    journaled = true;
  };
  const changed = function () {
    dirty = true;
    setTimeout(sync, 0);
  };
  // Resolves once nothing written so far is waiting to be stored: true when
  // the last attempt stored it, false when it failed.
  Module.vovavaSaved = function () {
    return new Promise(function (resolve) {
      if (!syncing && !flushing && !dirty) return resolve(lastStored);
      settled.push(resolve);
    });
  };
  // A tab being closed still gets its last change stored.
  window.addEventListener("pagehide", flush);
  // Another tab of the game may have stored newer progress while this one was
  // away. With nothing of its own waiting and its last save stored, what this
  // tab holds is what it stored, so whatever differs in the database is newer:
  // it is taken before the game goes on, or the next save here would put the
  // old progress back.
  Module.vovavaTakeStored = function (then) {
    if (syncing || flushing || dirty || !lastStored) return then();
    syncing = true;
    FS.syncfs(true, function (err) {
      syncing = false;
      if (err) console.warn("vovava: the stored files could not be read again: " + err);
      if (dirty) {
        sync();  // the files just taken, written back as they are: nothing changes
      } else if (!flushing) {
        const waiting = settled;
        settled = [];
        waiting.forEach(function (resolve) { resolve(lastStored); });
      }
      then();
    });
  };
  const inData = (p) => typeof p === "string" && (p === dir || p.startsWith(dir + "/"));
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const r = rename.apply(this, arguments);
    if (inData(to)) changed();
    return r;
  };
  const close = FS.close;
  FS.close = function (stream) {
    const wrote = stream && (stream.flags & 3) !== 0 && inData(stream.path);
    const r = close.apply(this, arguments);
    if (wrote) changed();
    return r;
  };
  const unlink = FS.unlink;
  FS.unlink = function (p) {
    const r = unlink.apply(this, arguments);
    if (inData(p)) changed();
    return r;
  };
  // Read once every wrapper is in, so that the database is watched from the
  // start and a change made as the very first page goes is stored too.
  Module.addRunDependency("vovava-data");
  FS.syncfs(true, function (err) {
    if (err) Module.vovavaStorage("unreadable", err);
    readJournal();
    Module.removeRunDependency("vovava-data");
  });
});

// --- strings into the game's memory -----------------------------------------
Module.vovavaWithString = function (text, use) {
  const n = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(n);
  stringToUTF8(text, ptr, n);
  try { return use(ptr); } finally { _free(ptr); }
};

// --- HTTP through fetch ------------------------------------------------------
const vovavaFetches = new Map();
Module.vovavaFetch = function (id, url, timeoutMs, cap, follow) {
  const abort = new AbortController();
  const entry = { abort: abort, reason: "" };
  vovavaFetches.set(id, entry);
  const timer = setTimeout(function () { entry.reason = "timed out"; abort.abort(); }, timeoutMs);
  let landed = "";
  const finish = function (ok, status, bytes, error) {
    clearTimeout(timer);
    if (!vovavaFetches.delete(id)) return;  // shut down meanwhile
    const body = bytes || new Uint8Array(0);
    const ptr = _malloc(Math.max(1, body.length));
    HEAPU8.set(body, ptr);
    Module.vovavaWithString(error || "", function (err) {
      Module.vovavaWithString(landed, function (where) {
        _vovava_fetched(id, ok ? 1 : 0, status, ptr, body.length, err, where);
      });
    });
    _free(ptr);
  };
  fetch(url, { redirect: follow ? "follow" : "manual", signal: abort.signal, credentials: "omit", cache: "no-store" })
    .then(async function (response) {
      // A redirect not followed shows as an opaque answer without a status.
      if (response.type === "opaqueredirect") return finish(false, 0, null, "redirected; redirects are not followed");
      landed = response.url;
      const length = Number(response.headers.get("content-length") || "0");
      if (length > cap) {
        entry.reason = "body larger than " + cap + " bytes";
        abort.abort();
        return finish(false, 0, null, entry.reason);
      }
      const reader = response.body ? response.body.getReader() : null;
      const parts = [];
      let size = 0;
      while (reader) {
        const chunk = await reader.read();
        if (chunk.done) break;
        size += chunk.value.length;
        if (size > cap) {
          entry.reason = "body larger than " + cap + " bytes";
          abort.abort();
          return finish(false, 0, null, entry.reason);
        }
        parts.push(chunk.value);
      }
      const body = new Uint8Array(size);
      let at = 0;
      for (const p of parts) { body.set(p, at); at += p.length; }
      finish(true, response.status, body, "");
    })
    .catch(function (e) { finish(false, 0, null, entry.reason || String(e && e.message || e)); });
};
Module.vovavaFetchAbort = function (id) {
  const entry = vovavaFetches.get(id);
  vovavaFetches.delete(id);
  if (entry) entry.abort.abort();
};

// --- pictures through the browser's decoder, in a worker --------------------
// The rows come in bands (web/page/decoder.js) and wait here, outside the
// game's memory, until a frame takes them in (vovava_rows_came asks for one):
// each row is copied straight to where the game wants it (a big picture's
// cutter) and the band's buffer handed back, which lets the decoder go on.
let vovavaDecoder = null;
const vovavaRows = [];  // the decoder's messages not yet taken in, in order
const vovavaTakeBand = function (m) {
  if (m.failed) return _vovava_decoded(m.id, 0);
  const stride = m.width * 4;
  let ok = m.rows > 0 && m.band.byteLength >= m.rows * stride;
  for (let r = 0; ok && r < m.rows; r++) {
    const ptr = _vovava_decode_row(m.id, m.width, m.height, m.row + r);
    if (!ptr) { ok = false; break; }
    HEAPU8.set(new Uint8Array(m.band, r * stride, stride), ptr);
    _vovava_decode_row_written(m.id);
  }
  vovavaDecoder.postMessage({ give: m.band }, [m.band]);
  if (m.last) _vovava_decoded(m.id, 1);
  return m.rows * stride;
};
// Takes bands in, oldest first, up to about `bytes` (at least one).
Module.vovavaTakeRows = function (bytes) {
  let taken = 0;
  while (vovavaRows.length && (taken === 0 || taken < bytes)) taken += vovavaTakeBand(vovavaRows.shift()) || 0;
};
Module.vovavaRowsWaiting = function () { return vovavaRows.length > 0; };
// Every band up to picture `id`'s last, if that came (for a frame that cannot wait).
Module.vovavaTakeRowsOf = function (id) {
  const end = vovavaRows.findIndex(function (m) { return m.id === id && (m.last || m.failed); });
  if (end < 0) return false;
  for (let i = 0; i <= end; i++) vovavaTakeBand(vovavaRows.shift());
  return true;
};
Module.vovavaDecode = function (id, bytes) {
  if (!vovavaDecoder) {
    vovavaDecoder = new Worker(Module.locateFile ? Module.locateFile("decoder.js", "") : "decoder.js");
    vovavaDecoder.onmessage = function (e) {
      vovavaRows.push(e.data);
      if (vovavaRows.length === 1) _vovava_rows_came();
    };
  }
  const copy = bytes.slice();
  vovavaDecoder.postMessage({ id: id, bytes: copy.buffer }, [copy.buffer]);
};

// --- the intro's video, decoded in a worker (web/page/video.js) -------------
// The clip's file goes to a worker of its own, which sends pictures back as
// the game asks for them; ending the clip ends the worker and its memory.
// The first worker starts with the page, its decoder loading meanwhile.
const vovavaVideos = new Map();
let vovavaVideoAhead = null;
const vovavaVideoWorker = function () {
  return new Worker(Module.locateFile ? Module.locateFile("video.js", "") : "video.js");
};
(function () {
  const worker = vovavaVideoWorker();
  vovavaVideoAhead = worker;
  // Before the game asks, it only speaks to say it gave up (idle, or no decoder).
  const forget = function () {
    if (vovavaVideoAhead !== worker) return;
    vovavaVideoAhead = null;
    worker.terminate();
  };
  worker.onmessage = forget;
  worker.onerror = function (e) { e.preventDefault(); forget(); };
})();
Module.vovavaVideoOpen = function (id, path) {
  let bytes;
  try { bytes = FS.readFile(path); } catch (e) { return false; }
  const worker = vovavaVideoAhead || vovavaVideoWorker();
  vovavaVideoAhead = null;
  vovavaVideos.set(id, worker);
  const failed = function () {
    if (vovavaVideos.has(id)) _vovava_video_ended(id, 1);
  };
  worker.onerror = function (e) { e.preventDefault(); failed(); };
  worker.onmessage = function (e) {
    const m = e.data;
    if (!vovavaVideos.has(id)) return;
    if (m.type === "opened") {
      _vovava_video_opened(id, m.frameDuration);
    } else if (m.type === "frame") {
      // Straight into the frame's own rows in the game's memory.
      const fits = m.pixels && m.pixels.byteLength === m.width * m.height * 4;
      const ptr = fits ? _vovava_video_frame(id, m.width, m.height, m.pts) : 0;
      if (ptr) HEAPU8.set(new Uint8Array(m.pixels), ptr);
      else if (!fits) failed();
    } else if (m.type === "end") {
      _vovava_video_ended(id, m.failed ? 1 : 0);
    } else if (m.type === "idle") {
      failed();  // it gave up just as the clip came
    }
  };
  worker.postMessage({ type: "open", bytes: bytes.buffer }, [bytes.buffer]);
  return true;
};
Module.vovavaVideoMore = function (id, count) {
  const worker = vovavaVideos.get(id);
  if (worker) worker.postMessage({ type: "more", count: count });
};
Module.vovavaVideoClose = function (id) {
  const worker = vovavaVideos.get(id);
  vovavaVideos.delete(id);
  if (worker) worker.terminate();
};

// --- commands from the page (window.vovava.command) --------------------------
let vovavaCurrent = null;
Module.vovavaAnswer = function (ok, text) {
  const c = vovavaCurrent;
  vovavaCurrent = null;
  if (c) (ok ? c.resolve : c.reject)(ok ? text : new Error(text));
};
Module.vovavaCommand = function (line) {
  return new Promise(function (resolve, reject) {
    vovavaCurrent = { resolve: resolve, reject: reject };
    Module.vovavaWithString(String(line), function (p) { _vovava_command(p); });
  });
};

// --- page events into the game ----------------------------------------------
Module.vovavaAttachInput = function () {
  const canvas = Module.canvas;
  const toCanvas = function (e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / Math.max(1, r.width),
            (e.clientY - r.top) * canvas.height / Math.max(1, r.height)];
  };
  const phases = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
  const onPointer = function (e) {
    const finger = e.pointerType === "mouse" ? 0 : 1;
    if (e.type === "pointerdown") {
      Module.vovavaStartSound();
      if (finger) canvas.setPointerCapture(e.pointerId);
    }
    if (e.pointerType === "mouse" && e.button !== 0 && e.type !== "pointermove") return;
    const p = toCanvas(e);
    _vovava_pointer(phases[e.type], finger, e.pointerId, p[0], p[1]);
    e.preventDefault();
  };
  for (const type in phases) canvas.addEventListener(type, onPointer, { passive: false });
  // Escape is the back key, as on the desktop; the browser's back too.
  window.addEventListener("keyup", function (e) {
    if (e.key === "Escape") { e.preventDefault(); _vovava_back(); }
  });
  window.addEventListener("keydown", function () { Module.vovavaStartSound(); });
  history.pushState({ vovava: true }, "");
  window.addEventListener("popstate", function () {
    history.pushState({ vovava: true }, "");
    _vovava_back();
  });
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") return _vovava_visibility(1);
    // Back in front: the files first (another tab may have saved meanwhile), then the game.
    Module.vovavaTakeStored(function () {
      if (document.visibilityState !== "hidden") _vovava_visibility(0);
    });
  });
};

// Browsers keep sound off until the first touch or key.
Module.vovavaStartSound = function () {
  const sdl = Module.SDL2;
  if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
};
