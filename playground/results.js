// Renders one compile's results into the page: diagnostics, info log,
// translation, active variables and tree. Every text goes in through
// textContent: shader text and messages are never parsed as markup.
(function (Playground) {
  'use strict';

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function emptyState(text) {
    return element('div', 'empty', text);
  }

  function describeDiagnostic(diagnostic) {
    return diagnostic.token ? `'${diagnostic.token}' : ${diagnostic.message}` : diagnostic.message;
  }

  function renderDiagnostics(container, result, onPick) {
    if (result.diagnostics.length === 0) {
      container.replaceChildren(emptyState(result.compiled ? 'No errors or warnings.' : 'The compile failed without a diagnostic line: see the info log.'));
      return;
    }
    const rows = result.diagnostics.map((diagnostic) => {
      const row = element('button', diagnostic.severity);
      row.type = 'button';
      // A message about the whole shader has no line to go to.
      const line = Number.isInteger(diagnostic.line) && diagnostic.line > 0 ? diagnostic.line : null;
      let where = '';
      if (line !== null) where = diagnostic.string > 0 ? `${diagnostic.string}:${line}` : `line ${line}`;
      row.append(
        element('span', 'severity', diagnostic.severity.toUpperCase()),
        element('span', 'line', where),
        element('span', 'message', describeDiagnostic(diagnostic)));
      if (line !== null) {
        row.dataset.line = String(line);
        row.title = 'Go to line ' + line;
        row.addEventListener('click', () => onPick(diagnostic));
      }
      return row;
    });
    container.replaceChildren(...rows);
  }

  function countOf(diagnostics, severity) {
    return diagnostics.filter((d) => d.severity === severity).length;
  }

  function plural(count, word) {
    return `${count} ${word}${count === 1 ? '' : 's'}`;
  }

  function renderTranslation(container, result) {
    container.classList.remove('empty');
    if (result.compiled && typeof result.objectCode === 'string') {
      container.textContent = result.objectCode;
      return;
    }
    container.classList.add('empty');
    const errors = countOf(result.diagnostics, 'error');
    container.textContent = errors > 0
      ? `No translation: the shader has ${plural(errors, 'error')}.`
      : 'No translation: the shader did not compile.';
  }

  function renderVariables(container, result) {
    const rows = [];
    for (const [kind, list] of [['attribute', result.attributes || []], ['uniform', result.uniforms || []]]) {
      for (const variable of list) rows.push({ kind, ...variable });
    }
    if (rows.length === 0) {
      container.replaceChildren(emptyState(result.compiled
        ? 'No active attributes or uniforms.'
        : 'No variables: the shader did not compile.'));
      return;
    }
    const table = element('table');
    const head = element('tr');
    for (const title of ['Name', 'Type', 'Size', 'Kind']) head.appendChild(element('th', '', title));
    table.appendChild(element('thead')).appendChild(head);
    const body = table.appendChild(element('tbody'));
    for (const row of rows) {
      const tr = element('tr', row.kind);
      tr.append(element('td', 'name', row.name), element('td', 'type', row.type),
        element('td', 'size', String(row.size)), element('td', 'kind', row.kind));
      body.appendChild(tr);
    }
    container.replaceChildren(table);
  }

  function renderText(pre, text, emptyText) {
    pre.classList.toggle('empty', !text);
    pre.textContent = text || emptyText;
  }

  function summary(result) {
    const errors = countOf(result.diagnostics, 'error');
    const warnings = countOf(result.diagnostics, 'warning');
    if (result.compiled) return warnings ? `Compiled, ${plural(warnings, 'warning')}` : 'Compiled';
    return `Rejected: ${plural(errors, 'error')}` + (warnings ? `, ${plural(warnings, 'warning')}` : '');
  }

  Playground.results = { renderDiagnostics, renderTranslation, renderVariables, renderText, summary };
})(window.Playground = window.Playground || {});
