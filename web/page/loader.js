// Starts Vovava Animals in the page: checks what the browser can do, fetches
// the game, the resource package the menu needs and the one of the language
// the animals' names are spoken in, starts the game, and fetches each world's
// package when the game asks. The menu asks for every world ahead, one after
// another: those wait in the page's own cache (kept on disk by the browser,
// not in the page's memory) and are unpacked when the child goes there; a
// world the game lets go is dropped and unpacked from that cache again when it
// is next needed. Says plainly what went wrong when something does, instead of
// leaving a blank canvas.
(function () {
  "use strict";
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const message = document.getElementById("message");
  const notice = document.getElementById("notice");

  const text = {
    noWasm: "This browser cannot run Vovava Animals: it has no WebAssembly. Please open the page in an up-to-date browser.",
    noWebGL: "This browser cannot draw Vovava Animals: WebGL 2 is turned off or missing. Please turn on graphics acceleration or use another browser.",
    part: (name) => "A part of the game could not be loaded (" + name + "). Please check the connection and reload the page.",
    stopped: "The game stopped because of an error. Please reload the page.",
    ended: "The game has closed. Reload the page to play again.",
    notStarted: "The game could not start. Please reload the page.",
    storageFull: "The browser's storage is full: you can go on playing, but your progress cannot be saved.",
    storageFailed: "Your progress cannot be saved in this browser right now.",
    storageUnreadable: "Your saved progress could not be read in this browser.",
  };

  function fail(what) {
    status.hidden = true;
    canvas.hidden = true;
    message.textContent = what;
    message.hidden = false;
    document.title = "Vovava Animals - not started";
  }
  function tell(what) {
    notice.textContent = what;
    notice.hidden = !what;
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") return fail(text.noWasm);
  if (!document.createElement("canvas").getContext("webgl2")) return fail(text.noWebGL);

  // index.html?seed=N replays a run; ?lang=xx picks the language; ?more-games=URL names the more-games server.
  const query = new URLSearchParams(location.search);
  const args = ["--assets", "/assets", "--data-dir", "/data", "--script", "-"];
  const seed = query.get("seed");
  if (seed !== null) {
    if (/^[0-9]{1,20}$/.test(seed)) args.push("--seed", seed);
    else console.warn("vovava: ignoring ?seed=" + seed + ": not a number");
  }
  // The game's own rule decides: a language it has, else the browser's, else English.
  const lang = query.get("lang");
  // ?more-games=URL: the more-games server (scheme and host), as the desktop's
  // --more-games-host; only an address the game's link rule allows.
  const moreGames = query.get("more-games");

  let set = "";
  let manifest = null;
  const parts = new Map();  // name -> Promise of the part's files being in place
  const loaded = new Map();  // name -> the part's index, its files in place
  let prefetching = Promise.resolve();

  // The worlds' packages as this page fetched them, in its own cache (started
  // anew with each page, so a new build is never mixed with an old one).
  // Without one (a browser that keeps none here) a world stays in memory.
  const kStore = "vovava-packages";
  let storeNow = null;
  const store = (typeof caches === "object" && caches !== null
    ? caches.delete(kStore).then(function () { return caches.open(kStore); })
    : Promise.reject(new Error("no cache storage")))
    .then(function (s) { storeNow = s; return s; })
    .catch(function (err) { console.warn("vovava: the worlds stay in memory: " + err); return null; });
  const keeping = new Map();  // url -> Promise: true once it is in the page's cache

  // Fetched once into the page's cache; false when there is none or it took
  // nothing (full): the caller fetches for itself.
  function keep(url) {
    if (!keeping.has(url)) {
      const job = store.then(async function (s) {
        if (!s) return false;
        if (await s.match(url).catch(function () { return null; })) return true;
        const response = await fetch(url);
        if (!response.ok) throw new Error(url + ": HTTP " + response.status);
        try {
          await s.put(url, response);
          return true;
        } catch (err) {
          console.warn("vovava: " + url + " not kept: " + err);
          return false;
        }
      });
      job.catch(function () { keeping.delete(url); });  // asked again, tried again
      keeping.set(url, job);
    }
    return keeping.get(url);
  }

  async function fetchOk(url, as, kept) {
    let response = null;
    if (kept && (await keep(url))) response = (await storeNow.match(url).catch(function () { return null; })) || null;
    if (!response) response = await fetch(url);
    if (!response.ok) throw new Error(url + ": HTTP " + response.status);
    return as === "json" ? response.json() : response.arrayBuffer();
  }

  function makeDirs(path) {
    let at = "";
    for (const piece of path.split("/").slice(1, -1)) {
      at += "/" + piece;
      try { Module.FS.mkdir(at); } catch (e) { /* already there */ }
    }
  }

  // A package's index names plain paths inside the resources ("polar/ui/a.png":
  // no "..", no empty piece), each file wholly inside the package's bytes.
  function checkIndex(index, length) {
    if (!index || !Array.isArray(index.files)) throw new Error("no list of files");
    for (const f of index.files) {
      const name = f && f.name;
      if (typeof name !== "string" || !name.split("/").every((p) => p !== "" && p !== "." && p !== ".." && !p.includes("\\")))
        throw new Error("a file outside the resources: " + JSON.stringify(name));
      if (!Number.isSafeInteger(f.offset) || !Number.isSafeInteger(f.size) || f.offset < 0 || f.size < 0 ||
          f.offset + f.size > length)
        throw new Error(name + ": outside the package's " + length + " bytes");
    }
  }

  function loadPart(name) {
    if (parts.has(name)) return parts.get(name);
    const base = "packages/" + set + "/" + name;
    const kept = isWorld(name);
    const job = Promise.all([fetchOk(base + ".json", "json", kept), fetchOk(base + ".bin", "bin", kept)])
      .then(function (got) {
        const index = got[0];
        const bytes = new Uint8Array(got[1]);
        checkIndex(index, bytes.length);
        for (const f of index.files) {
          const path = "/assets/" + set + "/" + f.name;
          makeDirs(path);
          Module.FS.writeFile(path, bytes.subarray(f.offset, f.offset + f.size), { canOwn: true });
        }
        loaded.set(name, index);
        if (Module.calledRun) Module.vovavaWithString(name, function (p) { Module._vovava_package_ready(p); });
      })
      .catch(function (err) {
        console.error("vovava: package " + name + " failed: " + err);
        fail(text.part(name));
        throw err;
      });
    parts.set(name, job);
    return job;
  }

  // The part's files go (the package's bytes with them); asked for again, it
  // comes from the page's cache. One still on its way stays, and so does
  // every one when there is no cache to take it from.
  function releasePart(name) {
    const index = loaded.get(name);
    if (!index || !storeNow || !isWorld(name)) return;
    for (const f of index.files) {
      try { Module.FS.unlink("/assets/" + set + "/" + f.name); } catch (e) { /* not there */ }
    }
    loaded.delete(name);
    parts.delete(name);
  }

  // Into the page's cache only; without one, unpacked at once as it comes.
  function warmPart(name) {
    if (parts.has(name)) return Promise.resolve();
    const base = "packages/" + set + "/" + name;
    return keep(base + ".json")
      .then(function (kept) { return kept && keep(base + ".bin"); })
      .then(function (kept) { return kept || loadPart(name); });
  }

  function isWorld(name) { return manifest !== null && manifest.sets[set].parts.includes(name); }

  // What the game asks (engine ResourcePackages): parts not packaged on their own came first.
  function isPartReady(name) {
    return loaded.has(name) || !isWorld(name);
  }

  let commands = Promise.resolve();
  let started = null;
  const startedPromise = new Promise(function (resolve) { started = resolve; });
  window.vovava = {
    // One line of the game's script language; resolves once it is carried out
    // (with what it printed: the JSON text for "dump -").
    command: function (line) {
      const run = commands.then(function () { return startedPromise; })
        .then(function () { return Module.vovavaCommand(line); });
      commands = run.catch(function () {});
      return run;
    },
    ready: startedPromise,
    // Resolves once every file the game wrote so far is stored (true) or failed to be (false).
    saved: function () { return Module.vovavaSaved(); },
    resourceSet: function () { return set; },
    packagesLoaded: function () { return Array.from(loaded.keys()); },
  };

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
    locateFile: function (file) { return file; },
    // The game's code, fetched here so that a failed download is reported
    // instead of ending as an unhandled error.
    instantiateWasm: function (imports, done) {
      fetch("vovava-animals.wasm")
        .then(function (response) {
          if (!response.ok) throw new Error("vovava-animals.wasm: HTTP " + response.status);
          return WebAssembly.instantiateStreaming(response, imports);
        })
        .then(function (result) { done(result.instance, result.module); })
        .catch(function (err) {
          console.error("vovava: the game could not be loaded: " + err);
          fail(text.part("vovava-animals.wasm"));
        });
      return {};
    },
    onAbort: function (what) {
      console.error("vovava: the game stopped: " + what);
      fail(text.stopped);
    },
    vovavaPackageReady: function (name) { return isPartReady(name); },
    // The game asks for a part it waits for (soon false: at once) or will
    // need soon (one after another, behind the ones asked before, into the
    // page's cache).
    vovavaLoadPackage: function (name, soon) {
      if (!soon) { loadPart(name).catch(function () {}); return; }
      prefetching = prefetching.then(function () { return warmPart(name); }).catch(function (err) {
        console.error("vovava: package " + name + " failed: " + err);
        fail(text.part(name));
      });
    },
    vovavaReleasePackage: function (name) { releasePart(name); },
    vovavaEnded: function () { fail(text.ended); },
    vovavaStorage: function (state) {
      if (state === "full") tell(text.storageFull);
      else if (state === "failed") tell(text.storageFailed);
      else if (state === "unreadable") tell(text.storageUnreadable);
      else if (state === "saved") tell("");
    },
    onRuntimeInitialized: function () {
      // The picture set by the game's own rule for this canvas.
      const height = Math.floor(canvas.clientHeight * (window.devicePixelRatio || 1));
      set = Module.UTF8ToString(Module._vovava_resource_set(height));
      // The names' language by the game's own rule: only its package is fetched.
      const language = Module.vovavaWithString(lang === null ? "" : lang,
        function (p) { return Module.UTF8ToString(Module._vovava_language_folder(p)); });
      fetchOk("packages/manifest.json", "json")
        .then(function (m) {
          manifest = m;
          const first = [loadPart(manifest.first)];
          if ((manifest.sets[set].languages || []).includes(language)) first.push(loadPart(language));
          return Promise.all(first);
        })
        .then(function () {
          status.hidden = true;
          if (lang !== null) {
            const known = Module.vovavaWithString(lang, function (p) { return Module._vovava_has_language(p); });
            if (known) args.push("--language", lang);
            else console.warn("vovava: no names in ?lang=" + lang + "; the browser's language decides");
          }
          if (moreGames !== null) {
            const allowed = Module.vovavaWithString(moreGames, function (p) { return Module._vovava_address_allowed(p); });
            if (allowed) args.push("--more-games-host", moreGames);
            else console.warn("vovava: ignoring ?more-games=" + moreGames + ": only https addresses (http on this machine)");
          }
          Module.callMain(args);
          // Running, its frames on the page's clock; otherwise main said why on the console.
          if (!Module.vovavaRunning) {
            fail(text.notStarted);
            return;
          }
          Module.vovavaAttachInput();
          started();
        })
        .catch(function (err) {
          console.error("vovava: start failed: " + err);
          if (message.hidden) fail(text.part(manifest ? manifest.first : "packages"));
        });
    },
  };

  const game = document.createElement("script");
  game.src = "vovava-animals.js";
  game.onerror = function () { fail(text.part("vovava-animals.js")); };
  document.body.appendChild(game);
})();
