// SPDX-License-Identifier: MIT
// The visitor's input for the program: keys, text from every source (key
// events, input methods, on-screen keyboards, paste), the pointer and touch.
'use strict';

var ZrnInput = (function () {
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

  // The browser's own keys, left to the browser: reload, full screen, find,
  // the address bar, zoom, new tab or window, closing the tab, paste (which
  // comes back as a paste event) and leaving the screen backwards. Each row:
  // the modifiers that must be down ('' none, 'c' Ctrl or Meta, 's' Shift,
  // 'a' Alt; others may be down too unless the row says '!') and the codes.
  var browserKeys = [
    ['', ['F5', 'F11', 'F6', 'BrowserBack', 'BrowserForward', 'BrowserRefresh']],
    ['c', ['KeyR', 'KeyF', 'KeyG', 'KeyL', 'KeyT', 'KeyN', 'KeyW', 'KeyV', 'Equal', 'Minus',
      'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0', 'Tab', 'PageUp', 'PageDown']],
    ['s', ['Tab', 'Insert']],
    ['a', ['KeyD', 'ArrowLeft', 'ArrowRight', 'Home']],
  ];

  function isBrowserKey(event) {
    for (var i = 0; i < browserKeys.length; ++i) {
      var needs = browserKeys[i][0];
      if (needs.indexOf('c') >= 0 && !(event.ctrlKey || event.metaKey)) continue;
      if (needs.indexOf('s') >= 0 && !event.shiftKey) continue;
      if (needs.indexOf('a') >= 0 && !event.altKey) continue;
      if (browserKeys[i][1].indexOf(event.code) >= 0) return true;
    }
    // The browser keeps its Ctrl+Shift keys too (developer tools and the like).
    return event.ctrlKey && event.shiftKey && !usageIds[event.code];
  }

  // The on-screen keys: their usage ids.
  var screenKeys = { Esc: 41, Enter: 40, Tab: 43, F10: 67 };

  function create(options) {
    var push = options.push;
    var canvas = options.canvas;
    var keys = options.keys;  // the text area that takes keys and text while the desktop has the focus
    var composing = false;

    function typeText(text) {
      var characters = Array.from(text.replace(/\r\n?/g, '\n'));
      for (var i = 0; i < characters.length; ++i) {
        var c = characters[i];
        if (c === '\n') push([1, usageIds.Enter, 0, 0]);
        else if (c === '\t') push([1, usageIds.Tab, 0, 0]);
        else push([5, c.codePointAt(0), 0, 0]);
      }
    }

    function onKeyDown(event) {
      var code = event.code;
      if (event.isComposing || event.keyCode === 229 || composing) return;  // an input method's
      if (event.altKey && !event.ctrlKey && (code === 'Enter' || code === 'NumpadEnter')) {
        event.preventDefault();
        if (!event.repeat) options.toggleFullScreen();
        return;
      }
      if (isBrowserKey(event)) return;
      if (event.metaKey) return;
      var usage = usageIds[code] || 0;
      var characters = Array.from(event.key);
      var codePoint = characters.length === 1 ? event.key.codePointAt(0) : 0;
      if (!usage && !codePoint) return;  // modifiers, dead keys
      event.preventDefault();
      options.startAudio();
      var altGraph = event.getModifierState && event.getModifierState('AltGraph');
      var flags = (event.getModifierState && event.getModifierState('NumLock') ? 1 : 0) |
        (event.ctrlKey ? 2 : 0) | (event.altKey || altGraph ? 4 : 0);
      push([1, usage, flags, codePoint]);
    }

    // On-screen keyboards send text (and their own Enter and rub-out) as
    // input rather than as keys.
    var editKeys = {
      insertLineBreak: usageIds.Enter, insertParagraph: usageIds.Enter,
      deleteContentBackward: usageIds.Backspace, deleteContentForward: usageIds.Delete,
    };
    function onBeforeInput(event) {
      if (event.isComposing || composing) return;  // the composition's end types it
      if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') {
        event.preventDefault();
        typeText(event.data || (event.dataTransfer && event.dataTransfer.getData('text/plain')) || '');
      } else if (editKeys[event.inputType]) {
        event.preventDefault();
        push([1, editKeys[event.inputType], 0, 0]);
      } else if (event.inputType !== 'insertFromPaste') {
        event.preventDefault();
      }
    }

    // What got into the text area anyway (a browser without beforeinput's
    // cancelling, a composition's result) is typed, and the area emptied.
    function takeValue() {
      if (composing || !keys.value) return;
      typeText(keys.value);
      keys.value = '';
    }

    function listen() {
      keys.addEventListener('keydown', onKeyDown);
      keys.addEventListener('beforeinput', onBeforeInput);
      keys.addEventListener('input', takeValue);
      keys.addEventListener('compositionstart', function () { composing = true; });
      keys.addEventListener('compositionend', function (event) {
        composing = false;
        keys.value = '';
        typeText(event.data || '');
      });
      keys.addEventListener('paste', function (event) {
        event.preventDefault();
        typeText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
      });
      keys.addEventListener('blur', function () { push([4, 0, 0, 0]); });
      listenPointer();
    }

    // The mouse driver's coordinates: 640x480 over the picture, whatever the mode.
    function point(event) {
      var box = canvas.getBoundingClientRect();
      var x = Math.floor((event.clientX - box.left) * 640 / box.width);
      var y = Math.floor((event.clientY - box.top) * 480 / box.height);
      return [Math.min(639, Math.max(0, x)), Math.min(479, Math.max(0, y))];
    }

    // Touch and pen press the left button; a press held by a pointer that
    // goes away (a cancelled touch, a lost capture) is released.
    var held = {};  // pointer id -> button bit
    function buttonBit(event) {
      if (event.pointerType !== 'mouse') return 1;
      return event.button === 0 ? 1 : event.button === 2 ? 2 : 0;
    }
    function release(event) {
      var bit = held[event.pointerId];
      if (!bit) return;
      delete held[event.pointerId];
      push([3, bit, 0, 0]);
    }

    function listenPointer() {
      canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
      canvas.addEventListener('pointermove', function (event) {
        var at = point(event);
        push([2, at[0], at[1], 0]);
      });
      canvas.addEventListener('pointerdown', function (event) {
        event.preventDefault();  // the text area keeps the focus
        focus();
        canvas.setPointerCapture(event.pointerId);
        options.startAudio();
        var bit = buttonBit(event);
        if (!bit) return;
        held[event.pointerId] = (held[event.pointerId] || 0) | bit;
        var at = point(event);
        push([2, at[0], at[1], 0]);
        push([3, bit, 1, event.pointerType === 'mouse' ? 0 : 1]);
      });
      canvas.addEventListener('pointerup', function (event) {
        var bit = held[event.pointerId];
        if (!bit) return;
        var up = buttonBit(event);
        var at = point(event);
        push([2, at[0], at[1], 0]);
        if (event.pointerType === 'mouse' && up !== bit) {
          held[event.pointerId] = bit & ~up;
          push([3, up, 0, 0]);
          return;
        }
        release(event);
      });
      canvas.addEventListener('pointercancel', release);
      canvas.addEventListener('lostpointercapture', release);
    }

    // The desktop takes the focus without bringing up an on-screen
    // keyboard; the keyboard button asks for one.
    function focus() {
      keys.focus({ preventScroll: true });
    }
    function showKeyboard() {
      keys.setAttribute('inputmode', 'text');
      keys.blur();
      focus();
    }
    keys.addEventListener('blur', function () { keys.setAttribute('inputmode', 'none'); });

    function pressScreenKey(name) {
      options.startAudio();
      push([1, screenKeys[name], 0, 0]);
    }

    return { listen: listen, focus: focus, showKeyboard: showKeyboard, pressScreenKey: pressScreenKey,
      typeText: typeText };
  }

  return { create: create, screenKeys: screenKeys };
})();
