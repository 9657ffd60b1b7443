// The page's side of the bridge that the web host calls: the canvas, the sleeps that
// Asyncify turns into returns to the browser, the idle notice and the end of the run.
// The page script (pixmonger_page.js) fills Module.page with its handlers.
mergeInto(LibraryManager.library, {
  web_present: function (ptr, w, h, y0, y1) {
    Module.page.present(HEAPU8.subarray(ptr, ptr + w * h * 4), w, h, y0, y1);
  },

  web_sleep__deps: ['$safeSetTimeout'],
  web_sleep: function (ms, wakeOnKey) {
    return Asyncify.handleSleep(function (wakeUp) {
      var done = false;
      function wake() {
        if (done) return;
        done = true;
        Module.page.wake = null;
        clearTimeout(timer);
        wakeUp();
      }
      var timer = null;
      if (ms <= 0) {
        // A message comes back sooner than a timer, which the browser holds back
        // to 4 ms once timers nest.
        var channel = new MessageChannel();
        channel.port1.onmessage = wake;
        channel.port2.postMessage(0);
      } else if (ms < 1e9) {
        timer = setTimeout(wake, ms);
      }   // longer: until a key, with no timer at all
      if (wakeOnKey) Module.page.wake = wake;
    });
  },

  web_idle_reached: function () {
    Module.page.idleReached();
  },

  // What the page takes from the runtime beside the program's own imports: IndexedDB's
  // file system for its folder and the strings it hands the hook's calls.
  web_start_time_ms__deps: ['$IDBFS', '$stringToNewUTF8'],
  web_start_time_ms: function () {
    return Module.page.startTimeMs();
  },

  web_ended: function (status) {
    Module.page.ended(status);
  },
});
