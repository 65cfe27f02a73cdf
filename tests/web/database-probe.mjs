// The game's database at its hardest moments, put into the page before the
// game loads (page.evaluateOnNewDocument(databaseProbe)); inert until armed.
// hold: the first store of the files is kept open until release. goOnRead:
// the page goes (probe.go) in the very step a sync starts reading what the
// database holds. gone: the page has gone, and whatever database work it
// starts afterwards never reaches the database (it goes to a scratch one);
// lost: as a real reload or close, neither does the work it starts as it
// goes (its local storage, written at once, is kept). refuse: the next store
// fails as a full disk fails it, and so does local storage as the page goes.
export function databaseProbe() {
  const probe = { hold: false, held: null, goOnRead: null, released: false, gone: false, refuse: false,
    diskFull: false, unloaded: false, scratch: null };
  window.vovavaProbe = probe;
  probe.openScratch = () => new Promise((resolve, reject) => {
    const r = indexedDB.open("vovava-probe-scratch", 1);
    r.onupgradeneeded = () => r.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp");
    r.onsuccess = () => resolve(probe.scratch = r.result);
    r.onerror = () => reject(r.error);
  });
  const open = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode) {
    const real = this.name === "/data";  // the game's saves, not the page's other stores
    const tx = open.apply(probe.gone && real ? probe.scratch : this, arguments);
    if (probe.gone || !real) return tx;
    if (mode !== "readwrite") {
      // Once the sync has asked for what the database holds, before any answer.
      const last = probe.goOnRead;
      probe.goOnRead = null;
      if (last) queueMicrotask(() => probe.go(last));
    } else if (probe.refuse) {
      probe.refuse = false;
      tx.refused = true;
    } else if (probe.hold && !probe.held) {
      probe.held = tx;
      const store = tx.objectStore(tx.objectStoreNames[0]);
      const spin = () => { if (!probe.released) store.count().onsuccess = spin; };
      spin();
    }
    return tx;
  };
  // A full disk aborts the transaction once its requests are in.
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function () {
    const tx = this.transaction;
    const request = put.apply(this, arguments);
    if (tx.refused && !tx.aborting) {
      tx.aborting = true;
      tx.commit = () => {};
      Object.defineProperty(tx, "error", { get: () => new DOMException("The disk is full", "QuotaExceededError") });
      queueMicrotask(() => tx.abort());
    }
    return request;
  };
  // A gone page writes nothing more; a full disk refuses what it writes.
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function () {
    if (probe.unloaded) return;
    if (probe.diskFull) throw new DOMException("The disk is full", "QuotaExceededError");
    return setItem.apply(this, arguments);
  };
  const removeItem = Storage.prototype.removeItem;
  Storage.prototype.removeItem = function () { if (!probe.unloaded) return removeItem.apply(this, arguments); };
  // As the game saves: the file written whole, then renamed into place;
  // null removes it.
  probe.save = (file, text) => {
    const at = "/data/" + file;
    if (text === null) return Module.FS.unlink(at);
    Module.FS.writeFile(at + ".new", text);
    Module.FS.rename(at + ".new", at);
  };
  // In one step: the last change (then, if any), the page going, and from
  // then on nothing the page starts reaches the database.
  probe.go = ({ file, then, refuse, lost, reload }) => {
    if (then !== undefined) probe.save(file, then);
    if (reload) return location.reload();  // the browser's own going, for reports
    probe.refuse = probe.diskFull = !!refuse;
    probe.gone = !!lost;
    const start = performance.now();
    window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false }));
    probe.goMs = performance.now() - start;  // the page's own work as it goes, for reports
    probe.gone = probe.unloaded = true;
    probe.released = true;
  };
}
