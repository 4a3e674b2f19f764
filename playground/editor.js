// The source editor: a plain textarea with a gutter of line numbers and a
// layer behind the text that marks the lines diagnostics point at. The three
// share one fixed line height, so a line's position is line * height.
(function (Playground) {
  'use strict';

  // gutter holds the numbers and the gutter's marks; marks is the layer
  // behind the text. Both scroll with the textarea.
  function createEditor(textarea, gutter, marks) {
    const numbers = gutter.appendChild(document.createElement('div'));
    const gutterMarks = gutter.appendChild(document.createElement('div'));
    numbers.className = 'numbers';
    gutterMarks.className = 'gutter-marks';
    const lineHeight = () => parseFloat(getComputedStyle(textarea).lineHeight) || 20;
    let shownLines = 0;
    let lineMarks = new Map();

    function lineCount() {
      let count = 1;
      const text = textarea.value;
      for (let i = text.indexOf('\n'); i !== -1; i = text.indexOf('\n', i + 1)) count++;
      return count;
    }

    // One text node for all the numbers: a long shader has tens of thousands.
    function renderGutter() {
      const count = lineCount();
      if (count === shownLines) return;
      const lines = new Array(count);
      for (let line = 1; line <= count; line++) lines[line - 1] = line;
      numbers.textContent = lines.join('\n');
      shownLines = count;
    }

    function markRow(line, severity, top, text) {
      const mark = document.createElement('div');
      mark.className = severity;
      mark.dataset.line = String(line);
      mark.style.top = top + 'px';
      if (text) mark.textContent = text;
      return mark;
    }

    function renderMarks() {
      const height = lineHeight();
      const padding = parseFloat(getComputedStyle(textarea).paddingTop) || 0;
      const behindText = document.createDocumentFragment();
      const inGutter = document.createDocumentFragment();
      for (const [line, severity] of lineMarks) {
        const top = padding + (line - 1) * height;
        behindText.appendChild(markRow(line, severity, top));
        inGutter.appendChild(markRow(line, severity, top, String(line)));
      }
      marks.replaceChildren(behindText);
      gutterMarks.replaceChildren(inGutter);
    }

    function syncScroll() {
      gutter.style.transform = `translateY(${-textarea.scrollTop}px)`;
      marks.style.transform = `translate(${-textarea.scrollLeft}px, ${-textarea.scrollTop}px)`;
    }

    // An error outranks a warning on the same line.
    function setMarks(entries) {
      lineMarks = new Map();
      for (const { line, severity } of entries) {
        if (line < 1 || lineMarks.get(line) === 'error') continue;
        lineMarks.set(line, severity);
      }
      renderGutter();
      renderMarks();
    }

    // Puts the cursor at the start of a line and scrolls it into the middle.
    function goToLine(line) {
      const lines = textarea.value.split('\n');
      const target = Math.min(Math.max(line, 1), lines.length);
      let offset = 0;
      for (let i = 0; i < target - 1; i++) offset += lines[i].length + 1;
      textarea.focus();
      textarea.setSelectionRange(offset, offset);
      textarea.scrollTop = Math.max(0, (target - 1) * lineHeight() - textarea.clientHeight / 2);
      syncScroll();
    }

    // Tab indents with spaces instead of leaving the editor; insertText keeps undo.
    textarea.addEventListener('keydown', (event) => {
      if (event.key !== 'Tab' || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
      event.preventDefault();
      if (!document.execCommand('insertText', false, '    ')) {
        textarea.setRangeText('    ', textarea.selectionStart, textarea.selectionEnd, 'end');
        textarea.dispatchEvent(new Event('input'));
      }
    });
    textarea.addEventListener('scroll', syncScroll);
    textarea.addEventListener('input', renderGutter);

    return {
      get value() { return textarea.value; },
      set value(text) {
        textarea.value = text;
        textarea.scrollTop = 0;
        renderGutter();
        syncScroll();
      },
      setMarks,
      goToLine,
      onInput(handler) { textarea.addEventListener('input', handler); },
    };
  }

  Playground.createEditor = createEditor;
})(window.Playground = window.Playground || {});
