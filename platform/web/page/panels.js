// The engine's panels (settings, save and load, name entry) as HTML elements, made and
// updated from the engine's control model and placed at its pixel positions inside the
// stage, which scales them with the game's canvas. The player's actions go back to the
// engine as control actions; the model may refuse one, and every element then takes the
// model again. On a small or touch screen a panel is drawn larger than the picture's scale,
// so that a finger can use its buttons, within the part of the screen the browser shows; on
// a narrow upright screen (a phone held upright) its controls flow line by line across the
// screen's width instead, each as large as a finger needs.
import { ControlAction as Action } from './enums.js';
import { whenIdle } from './idle.js';

// Names for assistive technology of controls that no label on their panel names.
const NAMES = { SaveList: 'セーブデータ' };

// Text colour and background as '#rrggbb': the text colour, darkened or lightened as far as
// a reader needs it against the background (a contrast of 4.5 to 1, the usual floor for
// small text), else unchanged.
const MIN_CONTRAST = 4.5;
function luminance(hex) {
  const [r, g, b] = [1, 3, 5].map((i) => {
    const c = parseInt(hex.slice(i, i + 2), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
const contrast = (a, b) => {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
};
export function readable(text, background) {
  if (!/^#[0-9a-f]{6}$/i.test(text) || !/^#[0-9a-f]{6}$/i.test(background)) return text;
  const toward = luminance(background) > 0.18 ? 0 : 255;
  let colour = text;
  for (let step = 1; step <= 20 && contrast(colour, background) < MIN_CONTRAST; ++step) {
    colour = `#${[1, 3, 5].map((i) => {
      const c = parseInt(text.slice(i, i + 2), 16);
      return Math.round(c + ((toward - c) * step) / 20).toString(16).padStart(2, '0');
    }).join('')}`;
  }
  return colour;
}

// The size a finger needs: a button's smaller side in CSS pixels.
const FINGER = 40;
// The margin a panel laid out for an upright screen keeps from the shown area's edges.
const UPRIGHT_MARGIN = 8;

// A label whose caption stands over controls of the line below it as columns (words apart
// by runs of spaces).
const columnCaption = (caption) => /\S {3,}\S/.test(caption);

// The lines of a panel laid out for an upright screen: its visible controls in the model's
// order, a new line where a control stands below the one before it or to its left; a list or
// a group box takes a line of its own, a spin edit starts one (the label before it stands
// over it), and buttons one after another share theirs.
function flowLines(controls) {
  const alone = (c) => c.kind === 'list' || c.kind === 'group';
  // The rows two rectangles take overlap (a rectangle without height takes one pixel's).
  const sameRow = (a, b) => a[1] < Math.max(b[3], b[1] + 1) && b[1] < Math.max(a[3], a[1] + 1);
  const lines = [];
  let before = null;
  for (const c of controls) {
    const follows = before && !alone(before) && !alone(c) && c.kind !== 'spin' &&
      ((before.kind === 'button' && c.kind === 'button') ||
       (sameRow(before.bounds, c.bounds) && c.bounds[0] >= before.bounds[2] - 2));
    if (follows) lines[lines.length - 1].push(c.name);
    else lines.push([c.name]);
    before = c;
  }
  return lines;
}

export function createPanels(stage, act, focused) {
  const elements = new Map();
  const model = new Map();  // each control's last model
  let focus = '';
  let view = null;  // where the stage stands in the shown area (layOut)

  const make = (c) => {
    let el;
    switch (c.kind) {
      case 'panel':
        el = document.createElement('div');
        break;
      case 'label':
        el = document.createElement('div');
        break;
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        el.addEventListener('click', () => act(c.name, Action.Click));
        break;
      case 'edit': {
        el = document.createElement('input');
        el.type = 'text';
        el.autocomplete = 'off';
        el.spellcheck = false;
        // Text typed through an input method reaches the engine when it is committed. The
        // engine refuses a text too long for the edit or without a Shift-JIS form, and the
        // edit then shows the game's text again.
        const send = () => act(c.name, Action.Text, el.value);
        el.addEventListener('input', (e) => { if (!e.isComposing) send(); });
        el.addEventListener('compositionend', send);
        el.addEventListener('keydown', (e) => {
          if (e.key === 'Enter' && !e.isComposing) act(c.name, Action.Enter);
        });
        break;
      }
      case 'spin': {
        el = document.createElement('div');
        const field = document.createElement('input');
        field.type = 'text';
        field.readOnly = true;
        field.className = 'spin-field';
        field.addEventListener('dblclick', () => act(c.name, Action.DblClick));
        const arrow = (className, glyph, action) => {
          const button = document.createElement('button');
          button.type = 'button';
          button.className = className;
          button.tabIndex = -1;
          button.textContent = glyph;
          button.addEventListener('click', () => act(c.name, action));
          return button;
        };
        el.addEventListener('wheel', (e) => {
          e.preventDefault();
          act(c.name, e.deltaY < 0 ? Action.Up : Action.Down);
        });
        el.append(field, arrow('spin-up', '▲', Action.Up), arrow('spin-down', '▼', Action.Down));
        break;
      }
      case 'radio': {
        el = document.createElement('label');
        const input = document.createElement('input');
        input.type = 'radio';
        // The browser checks the button at once; once the engine has acted, the button
        // shows the model's state again (a refused click unchecks it).
        input.addEventListener('click', () => {
          const restore = () => { input.checked = el.dataset.checked === '1'; };
          act(c.name, Action.Click).then(restore, restore);
        });
        el.append(input, document.createElement('span'));
        break;
      }
      case 'group': {
        el = document.createElement('div');
        const legend = document.createElement('span');
        legend.className = 'legend';
        el.append(legend);
        el.addEventListener('click', (e) => { if (e.target === el) act(c.name, Action.Click); });
        break;
      }
      case 'list':
        el = document.createElement('div');
        el.tabIndex = 0;
        el.setAttribute('role', 'listbox');
        if (NAMES[c.name]) el.setAttribute('aria-label', NAMES[c.name]);
        el.addEventListener('click', (e) => {
          const row = e.target.closest('[data-row]');
          if (row) act(c.name, Action.Select, row.dataset.row);
        });
        el.addEventListener('dblclick', () => act(c.name, Action.DblClick));
        // The arrows and Enter reach the engine's input layer (main.js), which moves from
        // line to line and takes a line as a double click does.
        break;
      default:
        el = document.createElement('div');
    }
    el.id = c.name;
    el.classList.add('control', `control-${c.kind}`);
    // The focus goes to the innermost control that holds it (focusin bubbles up through the
    // panels and groups that hold the control).
    el.addEventListener('focusin', (e) => {
      if (e.target.closest('.control') !== el) return;
      focus = c.name;
      focused(c.name);
    });
    const parent = c.parent ? elements.get(c.parent) : stage;
    (parent || stage).appendChild(el);
    elements.set(c.name, el);
    return el;
  };

  // The colour of the panel a control stands on.
  const panelColour = (c) => {
    for (let p = c; p; p = model.get(p.parent)) if (p.kind === 'panel') return p.color;
    return '';
  };

  const update = (c) => {
    model.set(c.name, c);
    const el = elements.get(c.name) || make(c);
    // The model's place, which the style sheet applies unless the panel flows (every control
    // sets each of these: a custom property would otherwise be its parent's). A control
    // without a size takes its content's.
    const [left, top, right, bottom] = c.bounds;
    const sized = right > left;
    el.style.setProperty('--left', `${left}px`);
    el.style.setProperty('--top', `${top}px`);
    el.style.setProperty('--width', sized ? `${right - left}px` : 'auto');
    el.style.setProperty('--height', sized ? `${bottom - top}px` : 'auto');
    el.hidden = !c.visible;
    el.style.font = `${c.font_bold ? 'bold ' : ''}${c.font_height}px ${c.font_proportional ? 'TamrikPGothic' : 'TamrikGothic'}`;
    el.style.color = readable(c.font_color, panelColour(c));
    switch (c.kind) {
      case 'panel':
        el.style.background = c.color;
        break;
      case 'label':
        el.textContent = c.caption;
        // Runs of spaces are kept: captions line their words up over other controls. A line
        // is the font's height, so that a label as high as its font shows its glyphs whole.
        el.classList.toggle('word-wrap', c.word_wrap);
        el.classList.toggle('columns', columnCaption(c.caption));
        el.style.lineHeight = c.word_wrap ? '1.15' : '1';
        break;
      case 'button':
        el.textContent = c.caption;
        el.disabled = !c.enabled;
        break;
      case 'edit':
        if (el.value !== c.caption) el.value = c.caption;
        el.disabled = !c.enabled;
        break;
      case 'spin':
        el.firstChild.value = String(c.value);
        for (const child of el.children) child.disabled = !c.enabled;
        el.classList.toggle('disabled', !c.enabled);
        break;
      case 'radio':
        el.firstChild.checked = c.checked;
        el.dataset.checked = c.checked ? '1' : '0';
        el.firstChild.disabled = !c.enabled;
        el.lastChild.textContent = c.caption;
        break;
      case 'group': {
        el.firstChild.textContent = c.caption;
        // The caption breaks the frame's line in the colour of the panel behind it.
        const behind = elements.get(c.parent);
        el.firstChild.style.background = behind ? behind.style.background : '';
        break;
      }
      case 'list': {
        const wasHidden = el.dataset.shown !== '1';
        el.replaceChildren(...c.items.map((item, i) => {
          const row = document.createElement('div');
          row.dataset.row = String(i);
          row.setAttribute('role', 'option');
          row.textContent = item;
          if (i === c.item_index) row.classList.add('selected');
          return row;
        }));
        el.dataset.index = String(c.item_index);
        // A list opens scrolled to its top.
        if (c.visible && wasHidden) el.scrollTop = 0;
        el.dataset.shown = c.visible ? '1' : '0';
        break;
      }
    }
  };

  // The smaller side of the smallest button in a panel, in model pixels.
  const smallestButton = (panel) => {
    let least = Infinity;
    for (const b of panel.querySelectorAll('.control-button')) {
      const [l, t, r, bt] = model.get(b.id).bounds;
      least = Math.min(least, r - l, bt - t);
    }
    return least;
  };

  // Names an edit or a spin's field by the label standing on its row to its left, or by the
  // words of the label just above it that are centred over it.
  const nameField = (control, field) => {
    if (field.hasAttribute('aria-label') || field.hasAttribute('aria-labelledby')) return;
    const box = field.getBoundingClientRect();
    if (!box.width) return;
    let best = null;
    let bestGap = Infinity;
    for (const label of control.parentElement.querySelectorAll(':scope > .control-label')) {
      const r = label.getBoundingClientRect();
      const row = r.top < box.bottom && r.bottom > box.top && r.right <= box.left + 2;
      if (row && box.left - r.right < bestGap) {
        best = label;
        bestGap = box.left - r.right;
      }
    }
    if (best) {
      field.setAttribute('aria-labelledby', best.id);
      return;
    }
    const above = Array.from(control.parentElement.querySelectorAll(':scope > .control-label'))
      .map((label) => ({ label, r: label.getBoundingClientRect() }))
      .filter(({ label, r }) => r.bottom <= box.top + 2 && box.top - r.bottom <= box.height && label.firstChild)
      .sort((a, b) => b.r.bottom - a.r.bottom);  // the nearest first
    for (const { label } of above) {
      const text = label.firstChild;
      const words = [];
      for (const m of text.data.matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(text, m.index);
        range.setEnd(text, m.index + m[0].length);
        const w = range.getBoundingClientRect();
        const centre = (w.left + w.right) / 2;
        if (centre > box.left && centre < box.right) words.push(m[0]);
      }
      if (words.length) {
        field.setAttribute('aria-label', words.join(' '));
        return;
      }
    }
  };
  // The fields of the open panels are named in the page's idle time: reading where labels
  // stand makes the browser lay the panel out at once, which a tick would otherwise wait for.
  let naming = false;
  const nameFieldsSoon = () => {
    if (naming) return;
    naming = true;
    whenIdle(() => {
      naming = false;
      for (const panel of stage.children) {
        if (!panel.classList.contains('control') || panel.hidden) continue;
        for (const el of panel.querySelectorAll('.control-edit, .control-spin')) {
          if (!el.closest('[hidden]')) nameField(el, el.querySelector('input') || el);
        }
      }
    }, { timeout: 500 });
  };

  // Ends each line of a flowing panel with a break (a line of its own in the flex layout).
  const removeBreaks = (panel) => {
    for (const old of panel.querySelectorAll(':scope > .line-break')) old.remove();
  };
  const breakLines = (panel) => {
    removeBreaks(panel);
    const shown = Array.from(panel.children).filter((el) => el.classList.contains('control') && !el.hidden);
    for (const line of flowLines(shown.map((el) => model.get(el.id)))) {
      const brk = document.createElement('div');
      brk.className = 'line-break';
      elements.get(line[line.length - 1]).after(brk);
    }
  };

  // An open panel on an upright screen: across the shown area's width at one CSS pixel to
  // the pixel (the stage's scale undone), its controls flowing in lines; below the picture
  // where the space left there holds it, else at the bottom of the shown area, below the
  // page's menu button (scrolling within itself what the shown area cannot hold).
  const flowPanel = (el, b) => {
    const highest = Math.max(view.clearTop || 0, 0) + UPRIGHT_MARGIN;
    el.classList.add('flow');
    el.style.setProperty('--flow-width', `${view.width - 2 * UPRIGHT_MARGIN}px`);
    el.style.setProperty('--flow-height', `${view.height - highest - UPRIGHT_MARGIN}px`);
    breakLines(el);
    const height = el.offsetHeight;
    const pictureBottom = view.top + stage.offsetHeight * view.scale;
    const below = view.height - pictureBottom;
    const y = height + 2 * UPRIGHT_MARGIN <= below
      ? pictureBottom + (below - height) / 2
      : Math.max(highest, view.height - UPRIGHT_MARGIN - height);
    const dx = (UPRIGHT_MARGIN - view.left) / view.scale - b[0];
    const dy = (y - view.top) / view.scale - b[1];
    el.style.transformOrigin = '0 0';
    el.style.transform = `translate(${dx}px, ${dy}px) scale(${1 / view.scale})`;
  };

  // Scales each open panel (a control at the stage's top level) by its own transform: at the
  // picture's scale, or on a small or touch screen as large as a finger needs and the shown
  // area holds (never smaller than the picture's scale), about its own centre and moved
  // into the shown area; on an upright screen it flows (flowPanel).
  const placePanels = () => {
    if (!view) return;
    nameFieldsSoon();
    for (const el of stage.children) {
      if (!el.classList.contains('control')) continue;
      const b = model.get(el.id).bounds;
      if (view.upright && !el.hidden) {
        flowPanel(el, b);
        continue;
      }
      if (el.classList.contains('flow')) {
        el.classList.remove('flow');
        removeBreaks(el);
      }
      const w = b[2] - b[0];
      const h = b[3] - b[1];
      let k = view.scale;
      if (view.touch && !el.hidden && w > 0 && h > 0) {
        const fits = Math.min(view.width / w, view.height / h);
        k = Math.max(view.scale, Math.min(FINGER / smallestButton(el), fits));
      }
      if (k === view.scale) {
        el.style.transform = '';
        continue;
      }
      // The panel's corner in the shown area, then in the stage's pixels.
      const centreX = view.left + (b[0] + w / 2) * view.scale;
      const centreY = view.top + (b[1] + h / 2) * view.scale;
      const x = Math.max(0, Math.min(view.width - w * k, centreX - (w * k) / 2));
      const y = Math.max(0, Math.min(view.height - h * k, centreY - (h * k) / 2));
      const dx = (x - view.left) / view.scale - b[0];
      const dy = (y - view.top) / view.scale - b[1];
      el.style.transformOrigin = '0 0';
      el.style.transform = `translate(${dx}px, ${dy}px) scale(${k / view.scale})`;
    }
  };

  return {
    // Where the stage stands: the shown area's size, the picture's corner in it and its
    // scale, and whether panels are to be grown for a finger.
    layOut(where) {
      view = where;
      placePanels();
    },
    // Applies the model's changed controls and its focus.
    sync(json) {
      const changes = JSON.parse(json);
      for (const c of changes.controls) update(c);
      if (changes.controls.length) placePanels();
      if (changes.focus && changes.focus !== focus) {
        const el = elements.get(changes.focus);
        const target = el && (el.querySelector('input') || el);
        if (target && !target.closest('[hidden]')) target.focus({ preventScroll: true });
        focus = changes.focus;
      }
    },
  };
}
