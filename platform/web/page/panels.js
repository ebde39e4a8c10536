// The engine's panels (settings, save and load, name entry) as HTML elements, made and
// updated from the engine's control model and placed at its pixel positions inside the
// stage, which scales them with the game's canvas. The player's actions go back to the
// engine as control actions; the model may refuse one, and every element then takes the
// model again.
export const Action = { Click: 0, DblClick: 1, Text: 2, Select: 3, Up: 4, Down: 5, Enter: 6 };

export function createPanels(stage, act, focused) {
  const elements = new Map();
  let focus = '';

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
        // Text typed through an input method reaches the engine when it is committed.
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
        input.addEventListener('click', (e) => {
          e.preventDefault();
          act(c.name, Action.Click);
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
        el.addEventListener('click', (e) => {
          const row = e.target.closest('[data-row]');
          if (row) act(c.name, Action.Select, row.dataset.row);
        });
        el.addEventListener('dblclick', () => act(c.name, Action.DblClick));
        el.addEventListener('keydown', (e) => {
          const current = Number(el.dataset.index);
          const count = el.childElementCount;
          if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
            e.preventDefault();
            const next = Math.max(0, Math.min(count - 1, current + (e.key === 'ArrowDown' ? 1 : -1)));
            if (count) act(c.name, Action.Select, String(next));
          } else if (e.key === 'Enter') {
            act(c.name, Action.DblClick);
          }
        });
        break;
      default:
        el = document.createElement('div');
    }
    el.id = c.name;
    el.classList.add('control', `control-${c.kind}`);
    el.addEventListener('focusin', () => {
      focus = c.name;
      focused(c.name);
    });
    const parent = c.parent ? elements.get(c.parent) : stage;
    (parent || stage).appendChild(el);
    elements.set(c.name, el);
    return el;
  };

  const update = (c) => {
    const el = elements.get(c.name) || make(c);
    const [left, top, right, bottom] = c.bounds;
    el.style.left = `${left}px`;
    el.style.top = `${top}px`;
    if (right > left) {
      el.style.width = `${right - left}px`;
      el.style.height = `${bottom - top}px`;
    }
    el.hidden = !c.visible;
    el.style.font = `${c.font_bold ? 'bold ' : ''}${c.font_height}px ${c.font_proportional ? 'TamrikPGothic' : 'TamrikGothic'}`;
    el.style.color = c.font_color;
    switch (c.kind) {
      case 'panel':
        el.style.background = c.color;
        break;
      case 'label':
        el.textContent = c.caption;
        el.style.whiteSpace = c.word_wrap ? 'normal' : 'nowrap';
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

  return {
    // Applies the model's changed controls and its focus.
    sync(json) {
      const model = JSON.parse(json);
      for (const c of model.controls) update(c);
      if (model.focus && model.focus !== focus) {
        const el = elements.get(model.focus);
        const target = el && (el.querySelector('input') || el);
        if (target && !target.closest('[hidden]')) target.focus({ preventScroll: true });
        focus = model.focus;
      }
    },
    // Whether a page element at this point belongs to a visible panel.
    covers(target) {
      return !!(target && target.closest && target.closest('.control'));
    },
  };
}
