// SPDX-License-Identifier: MIT
// The page around the program: the canvas and its scale, the visitor's
// input, sound, the files a replay needs, and what a replay adds to the page.
'use strict';

var Zrn = (function () {
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var image = null;
  var inputs = [];  // [kind, field, field, field], as platform/web/Page.h lists them
  var waker = null;
  var replay = params.has('events');

  // A yield of no time: a message, which unlike a timer is never clamped.
  var zeroWaits = [];
  var channel = new MessageChannel();
  channel.port1.onmessage = function () {
    var wakeUp = zeroWaits.shift();
    if (wakeUp) wakeUp();
  };

  function wait(ms, wakeUp) {
    if (ms <= 0 || inputs.length > 0) {
      zeroWaits.push(wakeUp);
      channel.port2.postMessage(0);
      return;
    }
    var timer = 0;
    var finish = function () {
      waker = null;
      clearTimeout(timer);
      wakeUp();
    };
    timer = setTimeout(finish, ms);
    waker = finish;
  }

  function push(input) {
    Zrn.lastInputAt = performance.now();  // for measuring input to present
    inputs.push(input);
    markInput();
    if (waker) waker();
  }

  // Tells the program, in its memory, whether input waits to be taken.
  function markInput() {
    if (Zrn.inputFlag) HEAP32[Zrn.inputFlag >> 2] = inputs.length > 0 ? 1 : 0;
  }

  // The picture: the largest whole multiple of the screen's device pixels
  // that fits (the graphics screen's 640x480, the text screen's 640x400),
  // centred in the 4:3 stage. Below 640 CSS pixels, or when not even one
  // multiple fits, it is fitted, smoothly.
  var smallScreen = window.matchMedia('(max-width: 639px)');
  function fit() {
    var stage = document.getElementById('stage');
    var ratio = window.devicePixelRatio || 1;
    var width = stage.clientWidth * ratio, height = stage.clientHeight * ratio;
    var whole = Math.floor(Math.min(width / canvas.width, height / canvas.height));
    var fitted = smallScreen.matches || whole < 1;
    var scale = whole;
    if (smallScreen.matches) scale = width / 640;  // the stage's height follows the picture's
    else if (fitted) scale = Math.min(width / 640, height / 480);
    canvas.style.width = (canvas.width * scale / ratio) + 'px';
    canvas.style.height = (canvas.height * scale / ratio) + 'px';
    canvas.classList.toggle('fitted', fitted);
  }

  // Full screen asks for the keyboard lock, so that Esc reaches the shell
  // instead of leaving full screen; where it is refused an on-screen Esc
  // stands in.
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    document.getElementById('stage').requestFullscreen().then(function () {
      var keyboard = navigator.keyboard;
      if (!keyboard || !keyboard.lock) return Promise.reject(new Error('no keyboard lock'));
      return keyboard.lock(['Escape']);
    }).then(function () {
      Zrn.keyboardLocked = true;
    }, function () {
      Zrn.keyboardLocked = false;
      if (document.fullscreenElement) document.getElementById('screen-esc').hidden = false;
    });
  }

  function onFullScreenChange() {
    if (!document.fullscreenElement) {
      document.getElementById('screen-esc').hidden = true;
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
      Zrn.keyboardLocked = false;
    }
    fit();
    input.focus();
  }

  var input = ZrnInput.create({
    push: push, canvas: canvas, keys: document.getElementById('keys'),
    toggleFullScreen: toggleFullScreen, startAudio: ZrnSound.start,
  });

  function listen() {
    window.addEventListener('resize', fit);
    smallScreen.addEventListener('change', fit);
    document.addEventListener('fullscreenchange', onFullScreenChange);
    document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);
    if (replay) return;  // a replay takes its input from the script alone
    input.listen();
    var buttons = document.querySelectorAll('[data-key]');
    for (var i = 0; i < buttons.length; ++i) {
      buttons[i].addEventListener('pointerdown', function (event) { event.preventDefault(); });
      buttons[i].addEventListener('click', function (event) {
        input.pressScreenKey(event.currentTarget.dataset.key);
        input.focus();
      });
    }
    document.getElementById('keyboard').addEventListener('click', input.showKeyboard);
  }

  var presents = 0;
  // The picture kept whole in `image`; only the rows of the rectangle that
  // changed are copied into it and drawn.
  function present(rgba, width, height, x, y, changedWidth, changedHeight) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = null;
      fit();
    }
    if (!image) {
      image = context.createImageData(width, height);
      x = 0;
      y = 0;
      changedWidth = width;
      changedHeight = height;
    }
    if (changedWidth === width) {
      image.data.set(rgba.subarray(y * width * 4, (y + changedHeight) * width * 4), y * width * 4);
    } else {
      for (var row = y; row < y + changedHeight; ++row) {
        var from = (row * width + x) * 4;
        image.data.set(rgba.subarray(from, from + changedWidth * 4), from);
      }
    }
    if (changedWidth > 0 && changedHeight > 0)
      context.putImageData(image, 0, 0, x, y, changedWidth, changedHeight);
    if (presents++ === 0) {
      setStatus('');
      loaded();
    }
    Zrn.presents = presents;
    Zrn.lastPresentAt = performance.now();
  }

  function base64(bytes) {
    var text = '';
    for (var at = 0; at < bytes.length; at += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    return btoa(text);
  }

  function output(kind, name, bytes) {
    var element;
    if (kind === 1) {
      element = document.createElement('img');
      element.dataset.shot = name;
      element.alt = name;
      element.src = 'data:image/png;base64,' + base64(bytes);
    } else {
      element = document.createElement('pre');
      element.dataset.dump = name;
      element.textContent = new TextDecoder().decode(bytes);
    }
    document.getElementById('outputs').appendChild(element);
  }

  function setStatus(text) {
    document.getElementById('status').textContent = text;
  }

  function notice(text) {
    document.getElementById('notice').textContent = text;
  }

  // The screen in words, for the live region that screen readers read.
  function announce(text) {
    document.getElementById('screen-words').textContent = text;
    Zrn.words = text;
  }

  function done(status) {
    setStatus('Ended with status ' + status + '.');
    document.title = 'zrn: done ' + status;
  }

  // Before the program starts: the home sent with the address (a folder
  // whose files.txt lists its files), the event script, the settings.
  async function fetchFiles() {
    var home = params.get('home');
    if (home) {
      if (!home.endsWith('/')) home += '/';
      var list = await fetchBytes(home + 'files.txt');
      var names = new TextDecoder().decode(list).split(/\r?\n/).filter(function (n) { return n; });
      // A name must stay inside the home: nothing absolute, no empty, '.' or '..' part.
      var outside = names.filter(function (n) { return /^\/|(^|\/)\.{0,2}(\/|$)/.test(n); });
      if (outside.length) notice('Left out of the home: ' + outside.join(', ') + ' (not a path inside it).');
      names = names.filter(function (n) { return outside.indexOf(n) < 0; });
      for (var i = 0; i < names.length; ++i) {
        var path = '/home/page/' + names[i];
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, await fetchBytes(home + names[i]));
      }
      FS.mkdirTree('/home/page');
    }
    if (replay) {
      var events = params.get('events');
      var file = '/events/' + (events.split('/').pop() || 'events');
      FS.mkdirTree('/events');
      try {
        FS.writeFile(file, await fetchBytes(events));
      } catch (error) {
        // The program says it cannot read the script, as it would.
      }
      ENV.ZRN_EVENTS = file;
    }
    if (params.has('clock')) ENV.ZRN_CLOCK = params.get('clock');
    if (params.has('mouse')) ENV.ZRN_MOUSE = params.get('mouse');
  }

  async function fetchBytes(url) {
    var response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    return new Uint8Array(await response.arrayBuffer());
  }

  // Emscripten's memory file system keeps a file that a rename replaced in
  // its name lookup: once the new file is unlinked the old text comes back
  // (a store read after a restart would be an older one). The replaced node
  // leaves the lookup with the rename. Renames and unlinks in the home are
  // told to the page, which keeps what the shell wrote.
  function mendFiles() {
    var rename = FS.rename, unlink = FS.unlink;
    FS.rename = function (from, to) {
      var replaced = null, moved = null;
      try {
        moved = FS.lookupPath(from).node;
        replaced = FS.lookupPath(to).node;
      } catch (error) {
        // Nothing there yet (or nothing to move: the rename says so).
      }
      rename(from, to);
      if (replaced && replaced !== moved) FS.hashRemoveNode(replaced);
      filesChanged(to);
    };
    FS.unlink = function (path) {
      unlink(path);
      filesChanged(path);
    };
  }
  // A path's lookup in Emscripten's file system normalises and checks every
  // part, and a missing file costs a thrown error; the shell asks for the
  // same few paths at every script line it opens, and for missing ones at
  // every start. Each answer (the node, or the error number) is kept until
  // a name is added, removed or renamed, something is mounted, or a mode
  // changes, all of which pass through the functions wrapped here; a
  // lookup is walked as the runtime walks it, through the name table,
  // leaving what is not the memory file system's (and links) to it.
  function keepLookups() {
    var lookupPath = FS.lookupPath;
    var memoryLookup = FS.root.node_ops.lookup;
    var kept = new Map();
    // The node of that name in a directory, from the name table (null when none).
    function child(dir, name) {
      for (var at = FS.nameTable[FS.hashName(dir.id, name)]; at; at = at.name_next)
        if (at.parent.id === dir.id && at.name === name) return at;
      return null;
    }
    // { result } or { errno } for an absolute path; null where the runtime must walk.
    function walk(path, opts) {
      var parts = path.split('/').filter(function (part) { return part; });
      var node = FS.root, walked = '/';
      for (var i = 0; i < parts.length; ++i) {
        var last = i === parts.length - 1;
        if (last && opts.parent) break;
        var errno = FS.mayLookup(node);
        if (errno) return { errno: errno };
        var next = child(node, parts[i]);
        if (!next) return node.node_ops.lookup === memoryLookup ? { errno: 44 } : null;  // ENOENT
        node = next;
        walked = PATH.join2(walked, parts[i]);
        if (FS.isMountpoint(node) && (!last || opts.follow_mount !== false)) node = node.mounted.root;
        if (FS.isLink(node.mode) && (!last || opts.follow)) return null;
      }
      return { result: { path: walked, node: node } };
    }
    function find(path, opts) {
      var key = (opts.parent ? 'p' : '-') + (opts.follow ? 'f' : '-') +
        (opts.follow_mount === false ? 'm' : '-') + FS.cwd() + '\0' + path;
      var found = kept.get(key);
      if (found) return found;
      var absolute = PATH_FS.resolve(FS.cwd(), path);
      found = absolute ? walk(absolute, opts) : null;
      if (!found) {
        try {
          found = { result: lookupPath(path, opts) };
        } catch (error) {
          if (!(error instanceof FS.ErrnoError)) throw error;
          found = { errno: error.errno };
        }
      }
      if (kept.size >= 4096) kept.clear();  // a bound for a home read through and through
      kept.set(key, found);
      return found;
    }
    FS.lookupPath = function (path, opts) {
      opts = opts || {};
      if (opts.recurse_count) return lookupPath(path, opts);  // a link's target, inside a lookup
      var found = find(path, opts);
      if (found.errno) throw FS.genericErrors[found.errno] || new FS.ErrnoError(found.errno);
      return found.result;
    };
    // Whether a name may be made in a directory: as the runtime answers it,
    // without the error it throws and catches when the name is not there.
    var mayCreate = FS.mayCreate;
    FS.mayCreate = function (dir, name) {
      if (dir.node_ops.lookup !== memoryLookup) return mayCreate(dir, name);
      if (!FS.mayLookup(dir) && child(dir, name)) return 20;  // EEXIST
      return FS.nodePermissions(dir, 'wx');
    };
    // For the status calls: the error number of a path that cannot be
    // looked up, 0 for one that can, with nothing thrown.
    Zrn.lookupError = function (path, follow) {
      return find(path, { follow: follow }).errno || 0;
    };
    ['hashAddNode', 'hashRemoveNode', 'mount', 'unmount', 'chmod'].forEach(function (name) {
      var change = FS[name];
      FS[name] = function () {
        kept.clear();
        return change.apply(this, arguments);
      };
    });
  }

  function filesChanged(path) {
    if (Zrn.onFilesChanged) Zrn.onFilesChanged(PATH_FS.resolve(path));
  }

  function prepare() {
    keepLookups();
    mendFiles();
    addRunDependency('page-files');
    // The playground's script loads beside the program's; the first start
    // waits for it (and for the home it chooses), not the page.
    Promise.all([fetchFiles(), playgroundLoaded()]).then(function () {
      return Zrn.playground ? Zrn.playground.ready() : null;
    }).then(function () {
      removeRunDependency('page-files');
    }, function (error) {
      notice('The page could not load its files: ' + error.message);
      done(2);
    });
  }

  // Loading: the bytes of the module and of the demo home as they arrive
  // (both were asked for by the page's preload links before zrngui.js ran).
  var loading = { wasm: [0, 0], data: [0, 0] };
  function showProgress(which, loaded, total) {
    loading[which] = [loaded, Math.max(loaded, total || 0)];
    if (presents > 0 || Zrn.failure) return;
    var done = loading.wasm[0] + loading.data[0], all = loading.wasm[1] + loading.data[1];
    var bar = document.getElementById('progress');
    bar.hidden = false;
    bar.max = all || 1;
    bar.value = done;
    setStatus('Loading\u2026 ' + Math.round(done / 1024) + ' of ' + Math.round(all / 1024) + ' KiB');
  }
  function loaded() {
    document.getElementById('progress').hidden = true;
  }

  // The module read as it arrives, for the progress bar, then instantiated.
  function instantiateWasm(imports, receive) {
    var url = Module.locateFile('zrngui.wasm', '');
    fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      var total = Number(response.headers.get('Content-Length')) || 0;
      var reader = response.body.getReader();
      var parts = [], size = 0;
      function more() {
        return reader.read().then(function (step) {
          if (step.done) return;
          parts.push(step.value);
          size += step.value.length;
          showProgress('wasm', size, total);
          return more();
        });
      }
      return more().then(function () {
        var bytes = new Uint8Array(size), at = 0;
        for (var i = 0; i < parts.length; ++i) {
          bytes.set(parts[i], at);
          at += parts[i].length;
        }
        return WebAssembly.instantiate(bytes, imports);
      });
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (error) {
      failed('The page could not load zrngui.wasm: ' + error.message);
    });
    return {};
  }

  // Installable, and a second visit works offline: the service worker keeps
  // the page's files (a replay keeps nothing).
  function registerWorker() {
    if (replay || !('serviceWorker' in navigator)) return;
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function () {
        // Served where a worker cannot run (not https, say): online only.
      });
    });
  }

  // A file the page cannot load is named on the page, not left as
  // "Loading..." for good.
  function failed(what) {
    if (Zrn.failure) return;
    Zrn.failure = what;
    notice(what);
    setStatus('');
    loaded();
    document.title = 'zrn: failed';
  }
  var requested = [];  // the files the runtime asked for, by name
  function fileNamed(text) {
    var url = /(https?:[^\s)]+)/.exec(text);
    if (url) return url[1].split('/').pop();
    for (var i = 0; i < requested.length; ++i)
      if (text.indexOf(requested[i].split('.').pop()) >= 0) return requested[i];
    return '';
  }
  function loadError(event) {
    var target = event.target;
    if (target && target !== window && (target.src || target.href)) {
      failed('The page could not load ' + (target.src || target.href).split('/').pop() + '.');
    } else if (presents === 0 && event.message) {
      var file = fileNamed(event.message);
      failed(file ? 'The page could not load ' + file + ': ' + event.message.replace(/^Uncaught (Error: )?/, '')
        : 'The page could not start: ' + event.message);
    }
  }
  window.addEventListener('error', loadError, true);

  // Asked once the program runs, by when the parser has seen the
  // playground's script element (it stands before the program's).
  function playgroundLoaded() {
    return new Promise(function (resolve) {
      var script = document.getElementById('playground-script');
      if (Zrn.playground || Zrn.noPlayground || !script) return resolve();
      script.addEventListener('load', resolve);
      script.addEventListener('error', resolve);  // the page runs without it
    });
  }

  // The home directory of the next start. The playground (when the page
  // has one) writes the visitor's files there first.
  function prepareStart() {
    ++Zrn.starts;
    if (Zrn.playground) return Zrn.playground.prepareStart();
    return FS.analyzePath('/home/page').exists ? '/home/page' : '/home/demo';
  }

  fit();
  listen();
  registerWorker();
  input.focus();
  return {
    prepareStart: prepareStart,
    restart: function () { push([6, 0, 0, 0]); },
    // A key of the on-screen keys (Esc, Enter, Tab, F10) as if pressed.
    pressKey: function (name) { push([1, ZrnInput.screenKeys[name], 0, 0]); },
    isReplay: replay,
    params: params,
    wait: wait,
    takeEvent: function () {
      var input = inputs.shift();
      markInput();
      return input;
    },
    markInput: markInput,
    inputFlag: 0,
    present: present,
    tone: ZrnSound.tone,
    failed: failed,
    fileNamed: fileNamed,
    locateFile: function (path, prefix) {
      requested.push(path);
      return prefix + path;
    },
    failure: '',
    keyboardLocked: false,
    failed_: '',
    output: output,
    notice: notice,
    announce: announce,
    words: '',
    done: done,
    prepare: prepare,
    instantiateWasm: instantiateWasm,
    showProgress: showProgress,
    presents: 0,
    starts: 0,
    lastPresentAt: 0,
    lastInputAt: 0,
  };
})();

var Module = {
  preRun: [Zrn.prepare],
  printErr: function (text) { console.warn(text); },
  locateFile: Zrn.locateFile,
  instantiateWasm: Zrn.instantiateWasm,
  // The demo home's progress, as the runtime reports it.
  setStatus: function (text) {
    var bytes = /\((\d+)\/(\d+)\)/.exec(text);
    if (bytes) Zrn.showProgress('data', Number(bytes[1]), Number(bytes[2]));
  },
  onAbort: function (what) {
    var text = String(what || '').replace(/^(RuntimeError: )?Aborted\(|\)$/g, '');
    var file = Zrn.fileNamed(text);
    Zrn.failed('The page could not ' + (file ? 'load ' + file : 'start') + ': ' + text);
  },
};
