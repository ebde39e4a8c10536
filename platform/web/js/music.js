// The page's music: one WAVE or MIDI piece at a time, played through Web Audio.
//
// A classic script (load it with <script src>; imported as a module for its side effect it
// works too, but then give synthUrl): it defines globalThis.TamrikMusic. WAVE pieces are decoded by the browser
// and played by an AudioBufferSourceNode; MIDI pieces are played by a SoundFont synthesizer
// (a WebAssembly build running in an AudioWorklet) with a General MIDI soundfont.
//
// Browsers let a page sound only after a user gesture. Until then a piece asked to play
// waits, and its time does not run: elapsedMs() counts only the time the piece has really
// sounded on the audio clock, so the engine's repeat of a looping piece comes when its
// sound ends, however late the sound began.
'use strict';

(() => {
  // The synthesizer's files, served in synth/ beside this script unless synthUrl says where.
  const scriptUrl = document.currentScript ? document.currentScript.src : document.baseURI;
  const kSynthFiles = {
    main: 'js-synthesizer.min.js',
    worklet: 'js-synthesizer.worklet.min.js',
    wasm: 'libfluidsynth-2.4.6.js',
  };
  // The synthesizer's gain: at its default (0.2) MIDI pieces sound far quieter than WAVE
  // pieces; at this gain the demo's MIDI pieces peak a little below its WAVE pieces, unclipped.
  const kSynthGain = 1.2;

  const loadedScripts = new Map();
  function loadScript(url) {
    if (!loadedScripts.has(url)) {
      loadedScripts.set(url, new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = url;
        script.onload = resolve;
        script.onerror = () => reject(new Error(`cannot load ${url}`));
        document.head.appendChild(script);
      }));
    }
    return loadedScripts.get(url);
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot load ${url}: ${response.status}`);
    return response.arrayBuffer();
  }

  // The bytes as an ArrayBuffer of their own for the decoder, which takes it over: the buffer
  // itself when the bytes fill it (the engine hands over a fresh copy), else a copy.
  function wholeBuffer(bytes) {
    const whole = bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength;
    return whole ? bytes.buffer : bytes.slice().buffer;
  }

  class TamrikMusic {
    constructor({soundfontUrl, synthUrl = new URL('synth/', scriptUrl).href} = {}) {
      this._soundfontUrl = soundfontUrl;
      this._synthUrl = synthUrl.endsWith('/') ? synthUrl : `${synthUrl}/`;
      // The audio output is made when first needed (see _audio).
      this._context = null;
      this._output = null;
      this._synthGate = null;
      this._volume = 1;
      this._synth = null;        // promise of the synthesizer with its soundfont loaded
      this._synthFailed = false; // the synthesizer or its soundfont could not be loaded
      this._piece = null;        // {kind, bytes, buffer (WAVE, once decoded), ready}
      this._state = 'idle';      // 'idle', 'waiting' (asked to play, cannot sound yet), 'sounding'
      this._startTime = 0;       // audio clock time at which the piece began to sound
      this._source = null;       // the WAVE piece's node while it sounds
      this._run = 0;             // counts the starts and halts, so that a late start knows it is late
    }

    // The audio output: the first one of a browser session can take a few hundred
    // milliseconds to open, so it is made when a piece needs it to sound or decode, on the
    // player's first gesture, or when the page calls startOutput() (in its idle time once the
    // game shows), never in the middle of the engine's call that opens a piece.
    _audio() {
      if (this._context) return this._context;
      this._context = new AudioContext();
      // Every piece sounds through this node, whose gain is the music volume.
      this._output = this._context.createGain();
      this._output.gain.value = this._volume;
      this._output.connect(this._context.destination);
      // The synthesizer sounds through a gate that silences it at once on stop, reverberation
      // included.
      this._synthGate = this._context.createGain();
      this._synthGate.connect(this._output);
      this._context.addEventListener('statechange', () => this._startIfWaiting());
      return this._context;
    }

    // Makes the audio output now and gets the open piece ready: a WAVE piece is decoded, a
    // MIDI piece asked to play loads the synthesizer.
    startOutput() {
      this._audio();
      const piece = this._piece;
      if (piece && (piece.kind === 'wave' || this._state === 'waiting')) this._prepare(piece);
      this._startIfWaiting();
    }

    // The audio graph, for the page and its tests: the node all music goes through.
    get context() { return this._audio(); }
    get output() { this._audio(); return this._output; }
    // The audio context if the output has been made, else null (pausing a page in the
    // background need not make it).
    get existingContext() { return this._context; }
    // 'idle', 'waiting' or 'sounding'.
    get state() { return this._state; }

    // Takes a piece ('wave' or 'midi'; bytes: a Uint8Array of the whole file, which the player
    // owns from now on: a WAVE file's buffer goes to the decoder) in place of the one open
    // before (a WAVE piece is decoded in the background at once, or as soon as there is an
    // audio output; a MIDI piece when it plays).
    // False when the piece cannot be played (an unknown kind, or MIDI without a synthesizer).
    open(kind, bytes) {
      this.close();
      if ((kind !== 'wave' && kind !== 'midi') || !(bytes instanceof Uint8Array)) return false;
      if (kind === 'midi' && this._synthFailed) return false;
      // A WAVE piece keeps only its decoded samples (its file until it is decoded); a MIDI
      // piece keeps its file, which the synthesizer reads again at every start.
      const piece = {kind, bytes, buffer: null, ready: false, preparing: false};
      this._piece = piece;
      // A WAVE piece is decoded now (once there is an audio output); the synthesizer and its
      // soundfont (some megabytes) are loaded only when a MIDI piece first plays.
      if (kind === 'wave' && this._context) this._prepare(piece);
      return true;
    }

    // Gets the piece ready to sound (in the background), once; it waits for the audio output.
    _prepare(piece) {
      if (piece.preparing || !this._context) return;
      piece.preparing = true;
      let prepared;
      if (piece.kind === 'wave') {
        const bytes = piece.bytes;
        piece.bytes = null;
        prepared = this._context.decodeAudioData(wholeBuffer(bytes)).then((buffer) => { piece.buffer = buffer; });
      } else {
        prepared = this._loadSynth();
      }
      prepared.then(() => {
        piece.ready = true;
        this._startIfWaiting();
      }, (error) => {
        console.warn(`music: ${piece.kind} piece cannot be played: ${error.message}`);
      });
    }

    // Plays the open piece from its beginning, as soon as it can sound.
    play() {
      if (!this._piece) return;
      if (this._piece.kind === 'midi') this._prepare(this._piece);
      this._halt();
      this._state = 'waiting';
      this._startIfWaiting();
    }

    stop() {
      this._halt();
      this._state = 'idle';
    }

    close() {
      this.stop();
      this._piece = null;
    }

    // The volume in percent (0-100) of this piece and every later one.
    setVolume(percent) {
      const p = Math.min(100, Math.max(0, Number(percent) || 0));
      this._volume = p / 100;
      if (this._output) this._output.gain.value = this._volume;
    }

    // Called on the page's first user gesture: sound may start now.
    unlock() {
      this.startOutput();
      return this._context.resume().then(() => this._startIfWaiting(), (error) => {
        console.warn(`music: the audio output cannot start: ${error.message}`);
      });
    }

    // Milliseconds the piece playing now has sounded, on the audio clock; 0 while it waits.
    elapsedMs() {
      if (this._state !== 'sounding') return 0;
      return Math.max(0, (this._context.currentTime - this._startTime) * 1000);
    }

    _startIfWaiting() {
      const piece = this._piece;
      if (this._state !== 'waiting' || !piece || !piece.ready || !this._context ||
          this._context.state !== 'running') {
        return;
      }
      this._state = 'sounding';
      this._startTime = this._context.currentTime;
      if (piece.kind === 'wave') {
        const source = this._context.createBufferSource();
        source.buffer = piece.buffer;
        source.connect(this._output);
        source.start(this._startTime);
        this._source = source;
      } else {
        const run = this._run;
        this._synth.then((synth) => {
          if (run !== this._run) return;  // stopped or started again meanwhile
          // The synthesizer's messages are handled in order: a later stop() follows these.
          synth.stopPlayer();
          const failed = (error) => console.warn(`music: MIDI piece cannot be played: ${error.message}`);
          synth.resetPlayer().catch(failed);
          synth.addSMFDataToPlayer(piece.bytes.slice().buffer).catch(failed);
          synth.playPlayer().catch(failed);
          this._synthGate.gain.value = 1;
        });
      }
    }

    // Silences the piece at once.
    _halt() {
      ++this._run;
      if (this._source) {
        this._source.stop();
        this._source.disconnect();
        this._source = null;
      }
      if (this._state === 'sounding' && this._piece && this._piece.kind === 'midi') {
        this._synthGate.gain.value = 0;
        this._synth.then((synth) => synth.stopPlayer());
      }
    }

    _loadSynth() {
      if (!this._synth) {
        this._synth = (async () => {
          const soundfont = fetchBytes(this._soundfontUrl);
          soundfont.catch(() => {});  // reported where it is awaited
          await loadScript(this._synthUrl + kSynthFiles.main);
          await this._context.audioWorklet.addModule(this._synthUrl + kSynthFiles.wasm);
          await this._context.audioWorklet.addModule(this._synthUrl + kSynthFiles.worklet);
          const synth = new globalThis.JSSynth.AudioWorkletNodeSynthesizer();
          synth.init(this._context.sampleRate);
          synth.createAudioNode(this._context, {initialGain: kSynthGain}).connect(this._synthGate);
          await synth.loadSFont(await soundfont);
          return synth;
        })();
        this._synth.catch(() => { this._synthFailed = true; });
      }
      return this._synth;
    }
  }

  globalThis.TamrikMusic = TamrikMusic;
})();
