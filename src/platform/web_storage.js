// The browser's side of platform/web_storage: IndexedDB (IDBFS) mounted at the data folder,
// read once at start and copied out after the store's commits and when the page is hidden.
// Its first function also brings in what SDL2's audio and timers call in the page
// (Emscripten's own SDL2 port adds these; the SDL2 built from Debian's source needs them too).
mergeInto(LibraryManager.library, {
  skv_storage_mount__deps: ['$FS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],
  skv_storage_mount: function (dirPtr) {
    var dir = UTF8ToString(dirPtr);
    var st = Module.skvStorage = {dir: dir, ready: false, failed: false, busy: false, again: false};
    st.sync = function () {
      if (!st.ready || st.failed) return;
      if (st.busy) { st.again = true; return; }
      st.busy = true;
      FS.syncfs(false, function (err) {
        st.busy = false;
        if (err) console.warn('skarvello: saving to IndexedDB failed: ' + err);
        if (st.again) { st.again = false; st.sync(); }
      });
    };
    try {
      FS.mkdirTree(dir);
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      console.warn('skarvello: no IndexedDB: ' + e);
      st.failed = true;
      st.ready = true;
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('skarvello: reading IndexedDB failed: ' + err);
        st.failed = true;
      }
      st.ready = true;
    });
    document.addEventListener('visibilitychange', function () { if (document.hidden) st.sync(); });
    window.addEventListener('pagehide', function () { st.sync(); });
  },
  skv_storage_ready: function () { return Module.skvStorage && Module.skvStorage.ready ? 1 : 0; },
  skv_storage_failed: function () { return Module.skvStorage && Module.skvStorage.failed ? 1 : 0; },
  skv_storage_sync: function () { if (Module.skvStorage) Module.skvStorage.sync(); },
});
