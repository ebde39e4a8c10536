// The engine's message boxes as in-page modal dialogs with the same texts and buttons. The
// engine's call that shows one waits for the answer. Enter takes the first button; Escape
// (closing the box) takes its last one (Cancel or No), or OK.
import { DialogButton, DialogKind } from './enums.js';

const CAPTIONS = {
  [DialogButton.OK]: 'OK',
  [DialogButton.Cancel]: 'キャンセル',
  [DialogButton.Yes]: 'はい',
  [DialogButton.No]: 'いいえ',
};
const ICONS = { [DialogKind.Error]: '✖', [DialogKind.Information]: 'ℹ', [DialogKind.Confirmation]: '?' };
// The name of an engine's code in one of its enumerations.
const nameOf = (enumeration, code) => Object.keys(enumeration).find((k) => enumeration[k] === code);

// whileOpen() is called each time a box opens (the page reads the pads meanwhile).
export function createDialogs(host, whileOpen = () => {}) {
  const dialog = document.createElement('dialog');
  dialog.id = 'message-box';
  host.appendChild(dialog);
  return {
    element: dialog,
    isOpen: () => dialog.open,
    // Closes the box as Escape does: with its last button.
    cancel() {
      if (dialog.open) dialog.dispatchEvent(new Event('cancel', { cancelable: true }));
    },
    show(kind, message, codes) {
      return new Promise((resolve) => {
        dialog.replaceChildren();
        dialog.dataset.kind = (nameOf(DialogKind, kind) || 'Information').toLowerCase();
        const body = document.createElement('div');
        body.className = 'message-body';
        const icon = document.createElement('span');
        icon.className = 'message-icon';
        icon.textContent = ICONS[kind] || ICONS[DialogKind.Information];
        const text = document.createElement('p');
        text.className = 'message-text';
        text.textContent = message;
        body.append(icon, text);
        const row = document.createElement('div');
        row.className = 'message-buttons';
        const answer = (code) => {
          dialog.close();
          resolve(code);
        };
        for (const code of codes) {
          const button = document.createElement('button');
          button.type = 'button';
          button.dataset.answer = nameOf(DialogButton, code);
          button.textContent = CAPTIONS[code] || 'OK';
          button.addEventListener('click', () => answer(code));
          row.appendChild(button);
        }
        dialog.append(body, row);
        dialog.oncancel = (event) => {
          event.preventDefault();
          answer(codes[codes.length - 1]);
        };
        dialog.showModal();
        row.firstChild.focus();
        whileOpen();
      });
    },
  };
}
