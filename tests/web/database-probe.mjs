// The game's database at its hardest moments, put into the page before the
// game loads (page.evaluateOnNewDocument(databaseProbe)); inert until armed.
// hold: the first store of the files is kept open until release. goOnRead:
// the page goes (probe.go) in the very step a sync starts reading what the
// database holds. gone: the page has gone, and whatever database work it
// starts afterwards never reaches the database (it goes to a scratch one).
// refuse: the next store fails as a full disk fails it.
export function databaseProbe() {
  const probe = { hold: false, held: null, goOnRead: null, released: false, gone: false, refuse: false,
    scratch: null };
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
  probe.go = ({ file, then, refuse }) => {
    if (then !== undefined) probe.save(file, then);
    probe.refuse = !!refuse;
    const start = performance.now();
    window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false }));
    probe.goMs = performance.now() - start;  // the page's own work as it goes, for reports
    probe.gone = true;
    probe.released = true;
  };
}
