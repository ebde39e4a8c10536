// The browser's gamepads (the Gamepad API's "standard" mapping), read before each tick:
// buttons that changed are handed to the engine's input layer, the sticks' deflections each
// time they move. The engine turns them into the player's actions. A button may act on a
// panel and so open a message box: the engine's calls (send) are asynchronous, and each
// is awaited before the next. While the page's menu or a message box is open the pad's
// presses are the box's, by the engine's rule for a modal box (modal_pad.js), not the game's.

import { PadButton, PadStick } from './enums.js';

// Standard mapping button index -> the engine's button.
const BUTTONS = new Map([
  [0, PadButton.A],  // bottom: advance
  [1, PadButton.B],  // right: menu
  [2, PadButton.X],  // left: auto-advance
  [3, PadButton.Y],  // top: backlog
  [8, PadButton.Back],
  [9, PadButton.Start],  // options
  [4, PadButton.LeftShoulder],
  [5, PadButton.RightShoulder],  // fast-forward while held
  [12, PadButton.DpadUp],
  [13, PadButton.DpadDown],
  [14, PadButton.DpadLeft],
  [15, PadButton.DpadRight],
]);

// send(name, ...args) calls the engine's export name and returns a promise; modal tells
// whether a box is open over the game (isOpen(): the page's menu or a message box, which takes
// the presses the game never sees), whether the engine waits in it (blocksEngine(): a message
// box, while which nothing is sent to the engine), and takes a press (press(button)).
export function createGamepads(send, modal) {
  const held = new Map();    // pad index -> set of the engine's button values held
  const kept = new Set();    // buttons pressed while the menu was open: the game never saw them
  const sticks = new Map();  // pad index -> last [lx, ly, rx, ry]
  return {
    async poll() {
      const pads = navigator.getGamepads ? navigator.getGamepads() : [];
      const seen = new Set();
      for (const pad of pads) {
        if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
        seen.add(pad.index);
        const was = held.get(pad.index) || new Set();
        const now = new Set();
        for (const [index, button] of BUTTONS) {
          const b = pad.buttons[index];
          if (b && (b.pressed || b.value > 0.5)) now.add(button);
        }
        for (const button of now) {
          if (was.has(button)) continue;
          if (modal.isOpen()) {
            kept.add(button);
            modal.press(button);
          } else {
            await send('web_pad_button', button, 1);
          }
        }
        if (modal.blocksEngine()) {
          // What the game holds is let go once the box has closed; sticks wait too.
          for (const button of was) {
            if (!now.has(button) && !kept.delete(button)) now.add(button);
          }
          held.set(pad.index, now);
          continue;
        }
        for (const button of was) {
          if (now.has(button)) continue;
          if (!kept.delete(button)) await send('web_pad_button', button, 0);
        }
        held.set(pad.index, now);
        const axes = [0, 1, 2, 3].map((i) => pad.axes[i] || 0);
        const last = sticks.get(pad.index) || [0, 0, 0, 0];
        if (axes[0] !== last[0] || axes[1] !== last[1]) await send('web_pad_stick', PadStick.Left, axes[0], axes[1]);
        if (axes[2] !== last[2] || axes[3] !== last[3]) await send('web_pad_stick', PadStick.Right, axes[2], axes[3]);
        sticks.set(pad.index, axes);
      }
      // A pad taken away lets go of what it held.
      for (const [index, buttons] of held) {
        if (seen.has(index) || modal.blocksEngine()) continue;
        for (const button of buttons) await send('web_pad_button', button, 0);
        await send('web_pad_stick', PadStick.Left, 0, 0);
        await send('web_pad_stick', PadStick.Right, 0, 0);
        held.delete(index);
        sticks.delete(index);
      }
    },
  };
}
