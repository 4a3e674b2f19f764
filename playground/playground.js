// The playground page: wires the controls to esslc's WebAssembly compiler
// and shows every compile's results. Runs entirely in the page; nothing is
// sent anywhere.
(function (Playground) {
  'use strict';

  const DEBOUNCE_MS = 150;
  const DEFAULT_EXAMPLE = 'waves.frag';
  // Browsers refuse addresses of a few megabytes; a longer shader gets no link.
  const MAX_LINK_LENGTH = 1 << 20;

  const $ = (selector) => document.querySelector(selector);
  const controls = { example: $('#example'), kind: $('#kind'), spec: $('#spec') };
  const status = $('#status');
  const editor = Playground.createEditor($('#source'), $('#gutter-lines'), $('#line-marks'));
  const preview = Playground.createPreview($('#preview'), $('#preview-status'));
  const examples = window.ESSLC_EXAMPLES || [];
  const compilers = new Map();
  let generation = 0;
  let timer = 0;
  let writtenHash = '';

  function setStatus(text, failed) {
    status.textContent = text;
    status.classList.toggle('failed', !!failed);
  }

  function currentState() {
    return { kind: controls.kind.value, spec: controls.spec.value, source: editor.value };
  }

  // One compiler per kind and rule set, made on first use and kept; a failed
  // construction is forgotten so that the next compile tries again.
  function compilerFor(esslc, kind, spec) {
    const key = kind + '/' + spec;
    if (!compilers.has(key)) {
      const made = Promise.resolve().then(() => esslc.createCompiler({ kind, spec }));
      made.catch(() => compilers.delete(key));
      compilers.set(key, made);
    }
    return compilers.get(key);
  }

  // The tree dump follows the diagnostics in the info log of a compile that asks for it.
  function treeDump(compiler, source, plainLog) {
    const log = compiler.compile(source, { tree: true }).infoLog;
    return log.startsWith(plainLog) ? log.slice(plainLog.length) : log;
  }

  async function compileNow(esslc) {
    const run = ++generation;
    const state = currentState();
    const compiler = await compilerFor(esslc, state.kind, state.spec);
    if (run !== generation) return;  // a newer edit is on its way
    const result = compiler.compile(state.source, { objectCode: true, variables: true });
    const tree = result.compiled ? treeDump(compiler, state.source, result.infoLog) : '';

    Playground.results.renderDiagnostics($('#diagnostics'), result, (diagnostic) => editor.goToLine(diagnostic.line));
    Playground.results.renderText($('#info-log pre'), result.infoLog, 'The info log is empty.');
    Playground.results.renderTranslation($('#translation'), result);
    Playground.results.renderVariables($('#variables'), result);
    Playground.results.renderText($('#tree pre'), tree, 'No tree: the shader did not compile.');
    editor.setMarks(result.diagnostics);
    writeLink(state);
    setStatus(Playground.results.summary(result));

    // The browser's own compile of a long shader can take seconds: esslc's
    // results are painted first.
    setTimeout(() => {
      if (run !== generation) return;
      preview.show({ ...state, esslcCompiled: result.compiled });
      document.documentElement.dataset.compiles = String(run);
    }, 0);
  }

  function writeLink(state) {
    const hash = Playground.permalink.encode(state);
    writtenHash = hash.length <= MAX_LINK_LENGTH ? hash : '';
    history.replaceState(null, '', writtenHash || location.pathname + location.search);
  }

  function schedule(esslc, delay) {
    clearTimeout(timer);
    timer = setTimeout(() => compileNow(esslc).catch((error) => setStatus('esslc failed: ' + error.message, true)), delay);
  }

  function loadState(state) {
    controls.kind.value = state.kind;
    controls.spec.value = state.spec;
    editor.value = state.source;
    const example = examples.find((e) => e.source === state.source);
    controls.example.value = example ? example.name : '';
  }

  function loadExample(name) {
    const example = examples.find((e) => e.name === name);
    if (!example) return;
    loadState({ kind: example.kind, spec: controls.spec.value, source: example.source });
  }

  function fillExampleMenu() {
    const custom = new Option('(your shader)', '');
    custom.disabled = true;
    controls.example.appendChild(custom);
    for (const example of examples) controls.example.appendChild(new Option(example.name, example.name));
  }

  function initialState() {
    const shared = Playground.permalink.decode(location.hash);
    if (shared) return shared;
    const example = examples.find((e) => e.name === DEFAULT_EXAMPLE) || examples[0];
    if (example) return { kind: example.kind, spec: 'webgl', source: example.source };
    return { kind: 'fragment', spec: 'webgl', source: '' };
  }

  async function copyLink() {
    if (!writtenHash) {
      setStatus('This shader is too long for a link.', true);
      return;
    }
    try {
      await navigator.clipboard.writeText(location.href);
      setStatus('Link copied.');
    } catch (error) {
      window.prompt('Copy this link:', location.href);
    }
  }

  async function start() {
    fillExampleMenu();
    loadState(initialState());
    $('#copy-link').addEventListener('click', copyLink);

    const esslc = window.esslc;
    if (!esslc || typeof esslc.createCompiler !== 'function') {
      setStatus('Could not load esslc: its scripts are missing from esslc/.', true);
      return;
    }

    editor.onInput(() => { controls.example.value = ''; schedule(esslc, DEBOUNCE_MS); });
    controls.kind.addEventListener('change', () => schedule(esslc, 0));
    controls.spec.addEventListener('change', () => schedule(esslc, 0));
    controls.example.addEventListener('change', () => { loadExample(controls.example.value); schedule(esslc, 0); });
    window.addEventListener('hashchange', () => {
      const shared = Playground.permalink.decode(location.hash);
      if (!shared || location.hash === writtenHash) return;
      loadState(shared);
      schedule(esslc, 0);
    });
    schedule(esslc, 0);
  }

  start();
})(window.Playground = window.Playground || {});
