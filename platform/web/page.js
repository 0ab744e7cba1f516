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

  // KeyboardEvent.code to the USB HID usage id of the physical key, for the
  // keys that give no text (the program maps them to the PC's keys).
  var usageIds = {
    Enter: 40, Escape: 41, Backspace: 42, Tab: 43, NumpadEnter: 88,
    F1: 58, F2: 59, F3: 60, F4: 61, F5: 62, F6: 63, F7: 64, F8: 65, F9: 66, F10: 67, F11: 68,
    F12: 69, Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77, PageDown: 78,
    ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82,
    Numpad1: 89, Numpad2: 90, Numpad3: 91, Numpad4: 92, Numpad5: 93, Numpad6: 94,
    Numpad7: 95, Numpad8: 96, Numpad9: 97, Numpad0: 98, NumpadDecimal: 99,
  };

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
    if (waker) waker();
  }

  // The picture: the largest whole multiple of 640x480 device pixels that
  // fits (smaller than one only when even that does not fit).
  function fit() {
    var stage = document.getElementById('stage');
    var ratio = window.devicePixelRatio || 1;
    var width = stage.clientWidth * ratio, height = stage.clientHeight * ratio;
    var scale = Math.min(width / 640, height / 480);
    if (scale >= 1) scale = Math.floor(scale);
    canvas.style.width = (640 * scale / ratio) + 'px';
    canvas.style.height = (480 * scale / ratio) + 'px';
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.getElementById('stage').requestFullscreen().catch(function () {});
  }

  var audio = null;
  function startAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio) audio = new Context();
    if (audio.state === 'suspended') audio.resume();
  }

  function tone(hertz, seconds) {
    if (!audio || audio.state !== 'running' || hertz < 20 || hertz > 20000 || seconds <= 0) return;
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = hertz;
    gain.gain.value = 0.06;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + seconds);
  }

  // The mouse driver's coordinates: 640x480 over the picture, whatever the mode.
  function point(event) {
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * 640 / box.width);
    var y = Math.floor((event.clientY - box.top) * 480 / box.height);
    return [Math.min(639, Math.max(0, x)), Math.min(479, Math.max(0, y))];
  }

  function buttonBit(event) {
    return event.button === 0 ? 1 : event.button === 2 ? 2 : 0;
  }

  function onKeyDown(event) {
    var code = event.code;
    if (event.altKey && !event.ctrlKey && (code === 'Enter' || code === 'NumpadEnter')) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    if (event.metaKey) return;
    var usage = usageIds[code] || 0;
    var characters = Array.from(event.key);
    var codePoint = characters.length === 1 ? event.key.codePointAt(0) : 0;
    if (!usage && !codePoint) return;  // modifiers, dead keys
    // The browser keeps its own Ctrl+Shift keys (developer tools and the like).
    if (event.ctrlKey && event.shiftKey && !usage) return;
    event.preventDefault();
    startAudio();
    var altGraph = event.getModifierState && event.getModifierState('AltGraph');
    var flags = (event.getModifierState && event.getModifierState('NumLock') ? 1 : 0) |
      (event.ctrlKey ? 2 : 0) | (event.altKey || altGraph ? 4 : 0);
    push([1, usage, flags, codePoint]);
  }

  function listen() {
    window.addEventListener('resize', fit);
    document.addEventListener('fullscreenchange', fit);
    document.getElementById('fullscreen').addEventListener('click', function () {
      toggleFullScreen();
      canvas.focus();
    });
    if (replay) return;  // a replay takes its input from the script alone
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('blur', function () { push([4, 0, 0, 0]); });
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    canvas.addEventListener('pointermove', function (event) {
      var at = point(event);
      push([2, at[0], at[1], 0]);
    });
    canvas.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      canvas.focus();
      canvas.setPointerCapture(event.pointerId);
      startAudio();
      var at = point(event);
      push([2, at[0], at[1], 0]);
      push([3, buttonBit(event), 1, 0]);
    });
    canvas.addEventListener('pointerup', function (event) {
      var at = point(event);
      push([2, at[0], at[1], 0]);
      push([3, buttonBit(event), 0, 0]);
    });
  }

  var presents = 0;
  function present(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = null;
    }
    if (!image) image = context.createImageData(width, height);
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    if (presents++ === 0) setStatus('');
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

  function prepare() {
    addRunDependency('page-files');
    fetchFiles().then(function () {
      removeRunDependency('page-files');
    }, function (error) {
      notice('The page could not load its files: ' + error.message);
      done(2);
    });
  }

  fit();
  listen();
  canvas.focus();
  return {
    wait: wait,
    takeEvent: function () { return inputs.shift(); },
    present: present,
    tone: tone,
    output: output,
    notice: notice,
    done: done,
    prepare: prepare,
    presents: 0,
    lastPresentAt: 0,
    lastInputAt: 0,
  };
})();

var Module = {
  preRun: [Zrn.prepare],
  printErr: function (text) { console.warn(text); },
};
