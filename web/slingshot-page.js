// The page's side of the game: the canvas, the data folder in the browser's storage (IndexedDB), the
// figures a test reads, and the command line (?args=replay+--scene+...).
'use strict';

(function () {
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');
  const dataFolder = '/data';
  const query = new URLSearchParams(location.search);
  const args = query.has('args') ? query.get('args').split(' ').filter(Boolean) : [];

  // Told once, then the game plays on with its values in memory.
  let storageWarned = false;
  function storageProblem(what) {
    console.warn('slingshot: ' + what);
    if (storageWarned) return;
    storageWarned = true;
    notice.textContent = what + ' The game plays on; progress is kept until the page closes.';
    notice.style.display = 'block';
    setTimeout(() => { notice.style.display = 'none'; }, 8000);
  }

  // One write-through at a time; a save that comes during one is written right after it.
  // What a test reads: write-throughs done, and whether one is under way or waiting.
  const storage = window.slingshotStorage = { saves: 0, pending: false };
  let persistent = false, syncing = false, again = false;
  function persist() {
    if (!persistent) return;
    storage.pending = true;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) storageProblem('Progress could not be stored in this browser (' + (err.message || err.code || err) + ').');
      else ++storage.saves;
      if (again) { again = false; persist(); } else storage.pending = false;
    });
  }

  function mountDataFolder() {
    FS.mkdir(dataFolder);
    // Files a test places before the game starts (input scripts for a replay).
    for (const [path, text] of Object.entries(window.slingshotFiles || {})) FS.writeFile(path, text);
    if (typeof indexedDB === 'undefined') {
      storageProblem('This browser keeps no storage for the page.');
      return;
    }
    try {
      FS.mount(IDBFS, {}, dataFolder);
    } catch (e) {
      storageProblem('The browser refused storage for the page (' + e + ').');
      return;
    }
    Module.addRunDependency('slingshot-data');
    FS.syncfs(true, (err) => {
      if (err) storageProblem('The stored progress could not be read (' + (err.message || err) + ').');
      else persistent = true;
      Module.removeRunDependency('slingshot-data');
    });
    // Ask that the browser not evict the storage under pressure; it may say no.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  window.slingshotFrames = { first: -1, work: [] };
  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    preRun: [mountDataFolder],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => { status.textContent = text; status.style.display = text ? 'block' : 'none'; },
    persistDataFolder: persist,  // called by the game after each durable save
    slingshotFrame: (frame, workMs) => {
      const f = window.slingshotFrames;
      if (frame === 0) {
        f.first = performance.now();
        status.style.display = 'none';
      }
      f.work.push(workMs);
      if (f.work.length > 2000) f.work.splice(0, 1000);
    },
    slingshotFailed: (message) => { status.textContent = 'The game cannot start: ' + message; },
    onExit: (code) => { window.slingshotExit = code; },
  };
  // A closed tab still gets its last save written through when the browser allows.
  document.addEventListener('visibilitychange', () => { if (document.hidden) persist(); });
})();
