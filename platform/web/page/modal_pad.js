// A pad in the page's menu or a message box, by the engine's rule for every modal box (the
// action comes from the engine): A presses the control with the focus, B or Start closes
// the box, up and down move the focus through its controls, right and left raise and lower
// a slider's value and move the focus on and back on any other control.
import { ModalPadAction as Action } from './enums.js';

// The controls of box a player can reach, in their order on the page.
function controlsOf(box) {
  return [...box.querySelectorAll('button, a[href], input, select')].filter(
    (c) => !c.disabled && !c.closest('[hidden]') && c.getClientRects().length > 0);
}

// close() closes the box without an answer; pressDefault: A with no focus in the box presses
// its first control (a message box's first button) rather than only giving it the focus.
export function answerPad(action, box, { close, pressDefault = false }) {
  if (action === Action.Close) {
    close();
    return;
  }
  const controls = controlsOf(box);
  if (!controls.length) return;
  const at = controls.indexOf(document.activeElement);
  const move = (step) => {
    const next = at < 0 ? (step > 0 ? 0 : controls.length - 1) : (at + step + controls.length) % controls.length;
    controls[next].focus();
  };
  switch (action) {
    case Action.Press:
      if (at >= 0) controls[at].click();
      else if (pressDefault) controls[0].click();
      else move(1);
      break;
    case Action.Next:
    case Action.Previous:
      move(action === Action.Next ? 1 : -1);
      break;
    case Action.Raise:
    case Action.Lower: {
      const slider = at >= 0 && controls[at].type === 'range' ? controls[at] : null;
      if (!slider) {
        move(action === Action.Raise ? 1 : -1);
        break;
      }
      if (action === Action.Raise) slider.stepUp();
      else slider.stepDown();
      slider.dispatchEvent(new Event('input', { bubbles: true }));
      slider.dispatchEvent(new Event('change', { bubbles: true }));
      break;
    }
    default:
      break;
  }
}
