// SPDX-License-Identifier: MIT
// The page's side of the calls the program makes (platform/web/Page.h); the
// page itself is the global Zrn of page.js.
mergeInto(LibraryManager.library, {
  zrn_wait__deps: ['$Asyncify'],
  zrn_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Zrn.wait(ms, wakeUp);
    });
  },
  zrn_input_flag: function (flag) {
    Zrn.inputFlag = flag;
    Zrn.markInput();
  },
  zrn_take_event: function (fields) {
    var event = Zrn.takeEvent();
    if (!event) return 0;
    HEAP32[fields >> 2] = event[1] | 0;
    HEAP32[(fields >> 2) + 1] = event[2] | 0;
    HEAP32[(fields >> 2) + 2] = event[3] | 0;
    return event[0];
  },
  zrn_present: function (rgba, width, height, x, y, changedWidth, changedHeight) {
    Zrn.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
      x, y, changedWidth, changedHeight);
  },
  zrn_tone: function (hertz, seconds) {
    Zrn.tone(hertz, seconds);
  },
  zrn_output: function (kind, name, bytes, length) {
    Zrn.output(kind, UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
  },
  zrn_notice: function (text) {
    Zrn.notice(UTF8ToString(text));
  },
  zrn_announce: function (text) {
    Zrn.announce(UTF8ToString(text));
  },
  zrn_done: function (status) {
    Zrn.done(status);
  },
  // The status of a path: a missing one answered without the runtime's
  // thrown error (see keepLookups in page.js); otherwise as the runtime does.
  __syscall_stat64__deps: ['$zrnStat'],
  __syscall_stat64: function (path, buf) {
    return zrnStat(path, buf, true);
  },
  __syscall_lstat64__deps: ['$zrnStat'],
  __syscall_lstat64: function (path, buf) {
    return zrnStat(path, buf, false);
  },
  $zrnStat__deps: ['$SYSCALLS', '$FS'],
  $zrnStat: function (path, buf, follow) {
    try {
      path = SYSCALLS.getStr(path);
      var errno = Zrn.lookupError ? Zrn.lookupError(path, follow) : 0;
      if (errno) return -errno;
      return SYSCALLS.doStat(follow ? FS.stat : FS.lstat, path, buf);
    } catch (error) {
      if (typeof FS === 'undefined' || !(error instanceof FS.ErrnoError)) throw error;
      return -error.errno;
    }
  },
  zrn_prepare_start: function (home, size) {
    stringToUTF8(Zrn.prepareStart(), home, size);
  },
});
