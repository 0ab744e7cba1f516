// SPDX-License-Identifier: MIT
// The PC speaker through Web Audio: square waves, the audio context
// suspended whenever no tone sounds (a running context costs a core's share
// even in silence).
'use strict';

var ZrnSound = (function () {
  var audio = null;
  var sounding = 0;

  // Only a visitor's gesture may start the context; afterwards it is
  // resumed for each tone.
  function start() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || audio) return;
    audio = new Context();
    audio.suspend();
  }

  function play(hertz, seconds) {
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = hertz;
    gain.gain.value = 0.06;
    oscillator.connect(gain).connect(audio.destination);
    ++sounding;
    oscillator.onended = function () {
      oscillator.disconnect();
      gain.disconnect();
      if (--sounding === 0) audio.suspend();
    };
    oscillator.start();
    oscillator.stop(audio.currentTime + seconds);
  }

  function tone(hertz, seconds) {
    if (!audio || hertz < 20 || hertz > 20000 || seconds <= 0) return;
    if (audio.state === 'running') {
      play(hertz, seconds);
      return;
    }
    ++sounding;  // a tone on its way keeps the context from being suspended meanwhile
    audio.resume().then(function () {
      --sounding;
      play(hertz, seconds);
    }, function () {
      if (--sounding === 0) audio.suspend();
    });
  }

  function state() {
    return audio ? audio.state : 'none';
  }

  return { start: start, tone: tone, state: state };
})();
