// The npm package as users get it: installed from its tarball, it gives the
// native library's results, refuses bad arguments with a TypeError, survives
// hostile sources and loads in a web page's environment.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const vm = require('node:vm');

const { createCompiler } = require('esslc');

const tool = process.env.ESSLC_TOOL;
const examples = process.env.ESSLC_EXAMPLES;
const RESULT_FIELDS = ['compiled', 'infoLog', 'diagnostics', 'objectCode', 'attributes', 'uniforms'];

// The native tool's results for a file, in the package's shape.
function nativeResults(file, args = []) {
  const run = spawnSync(tool, ['--json', '-o', '-u', ...args, file], { encoding: 'utf8' });
  const entry = JSON.parse(run.stdout).files[0];
  assert.equal(entry.error, undefined, entry.error);
  return Object.fromEntries(RESULT_FIELDS.map((field) => [field, entry[field]]));
}

function kindOf(file) {
  return file.endsWith('.vert') ? 'vertex' : 'fragment';
}

test('the examples give the native results', async () => {
  const files = fs.readdirSync(examples).filter((name) => /\.(vert|frag)$/.test(name));
  assert.ok(files.length > 0);
  for (const spec of ['gles2', 'webgl']) {
    for (const name of files) {
      const file = path.join(examples, name);
      const compiler = await createCompiler({ kind: kindOf(name), spec });
      const result = compiler.compile(fs.readFileSync(file, 'utf8'));
      compiler.dispose();
      assert.deepEqual(result, nativeResults(file, ['--spec', spec]), `${name} under ${spec}`);
    }
  }
});

test('invalid shaders, resources and options give the native results', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'esslc-'));
  const cases = [
    {
      name: 'undeclared.frag',
      source: 'precision mediump float;\nvoid main() {\n  gl_FragColor = vec4(x);\n}\n',
      options: { kind: 'fragment', spec: 'gles2' },
      args: [],
    },
    {
      name: 'loop.frag',
      source: 'precision mediump float;\nuniform int n;\nvoid main() {\n  for (int i = 0; i < n; i++) {}\n  gl_FragColor = vec4(1.0 / 0.0);\n}\n',
      options: { kind: 'fragment', spec: 'webgl' },
      args: ['--spec', 'webgl'],
    },
    {
      name: 'buffers.frag',
      source: 'precision mediump float;\nuniform struct S { vec3 a[2]; mat2 m; } s[2];\nvoid main() { gl_FragData[3] = vec4(s[1].a[1], s[0].m[0][0]); }\n',
      options: { kind: 'fragment', resources: { maxDrawBuffers: 4 } },
      args: ['--resource', 'maxDrawBuffers=4'],
    },
    {
      name: 'derivatives.frag',
      source: '#extension GL_OES_standard_derivatives : require\nprecision mediump float;\nvarying vec2 v;\nvoid main() { gl_FragColor = vec4(dFdx(v), fwidth(v)); }\n',
      options: { kind: 'fragment', resources: { standardDerivatives: true } },
      args: ['--resource', 'standardDerivatives=1'],
    },
    {
      name: 'tree.vert',
      source: 'attribute vec4 p;\nvoid main() { gl_Position = p * 2.0; }\n',
      options: { kind: 'vertex' },
      compile: { tree: true, validateLoopIndexing: true },
      args: ['-i', '-l'],
    },
  ];
  for (const c of cases) {
    const file = path.join(dir, c.name);
    fs.writeFileSync(file, c.source);
    const compiler = await createCompiler(c.options);
    assert.deepEqual(compiler.compile(c.source, c.compile), nativeResults(file, c.args), c.name);
    compiler.dispose();
  }
  fs.rmSync(dir, { recursive: true, force: true });
});

test('options leave out what is not asked for, and strings are numbered', async () => {
  const compiler = await createCompiler({ kind: 'vertex', spec: 'webgl' });
  const source = 'attribute vec4 p;\nuniform float f;\nvoid main() { gl_Position = p * f; }\n';
  const bare = compiler.compile(source, { objectCode: false, variables: false });
  assert.equal(bare.compiled, true);
  assert.equal(bare.objectCode, null);
  assert.deepEqual(bare.attributes, []);
  assert.deepEqual(bare.uniforms, []);

  const split = compiler.compile(['attribute vec4 p;\n', 'void main() {\n  gl_Position = q;\n}\n']);
  assert.equal(split.compiled, false);
  assert.deepEqual(split.diagnostics[0], {
    severity: 'error', string: 1, line: 2, token: 'q', message: 'undeclared identifier',
  });
  assert.equal(compiler.compile([]).compiled, true);
  compiler.dispose();
  compiler.dispose();
  assert.throws(() => compiler.compile(source), /after dispose/);
});

test('bad arguments throw a TypeError', async () => {
  const badCompilers = [
    undefined, null, 'vertex', {}, { kind: 'geometry' }, { kind: 'vertex', spec: 'gles3' },
    { kind: 'vertex', spec: 'webgl', colour: 1 }, { kind: 'vertex', resources: [] },
    { kind: 'vertex', resources: { maxFoo: 1 } }, { kind: 'vertex', resources: { maxDrawBuffers: 1.5 } },
    { kind: 'vertex', resources: { maxDrawBuffers: '4' } }, { kind: 'vertex', resources: { maxVaryingVectors: 2 ** 31 } },
  ];
  for (const options of badCompilers) {
    await assert.rejects(createCompiler(options), TypeError, JSON.stringify(options));
  }
  const compiler = await createCompiler({ kind: 'fragment' });
  const badCompiles = [
    [undefined], [42], [null], [['void main(){}', 7]], [{ source: '' }],
    ['void main(){}', 'tree'], ['void main(){}', { tree: 1 }], ['void main(){}', { objectcode: true }],
  ];
  for (const args of badCompiles) {
    assert.throws(() => compiler.compile(...args), TypeError, JSON.stringify(args));
  }
  // The compiler still works afterwards.
  assert.equal(compiler.compile('void main() {}').compiled, true);
  compiler.dispose();
});

test('a megabyte of hostile source returns and leaves the module usable', async () => {
  const megabyte = 1 << 20;
  let random = 12345;
  const noise = Array.from({ length: megabyte }, () => {
    random = (random * 1103515245 + 12345) & 0x7fffffff;
    return String.fromCharCode(random % 0x110 < 0x100 ? random % 0x100 : 0xd800 + (random % 0x400));
  }).join('');
  const sources = [
    'void main() { float a = ' + '('.repeat(megabyte) + '1.0; }',
    'void main() ' + '{'.repeat(megabyte),
    'void main() { float a = ' + '-'.repeat(megabyte) + '1.0; }',
    'void main() { ' + 'if (true) '.repeat(megabyte / 10) + '; }',
    '#define A(x) x x x x\n' + 'A('.repeat(megabyte / 2) + ')'.repeat(megabyte / 2),
    '#define X ' + 'a'.repeat(megabyte) + '\nX X X X',
    'struct S' + ' { vec4 a; S'.repeat(megabyte / 13) + ' s; };',
    'float f = ' + '1.0 + '.repeat(megabyte / 6) + '1.0;',
    '#if ' + '('.repeat(megabyte) + '1\n#endif\n',
    noise,
  ];
  const compiler = await createCompiler({ kind: 'fragment', spec: 'webgl' });
  for (const source of sources) {
    const result = compiler.compile(source, { tree: true });
    assert.equal(typeof result.compiled, 'boolean');
    assert.equal(typeof result.infoLog, 'string');
  }
  const after = compiler.compile('precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n');
  assert.equal(after.compiled, true, after.infoLog);
  compiler.dispose();
});

test('loads and compiles in a web page environment, without Node', async () => {
  const packageDir = path.dirname(require.resolve('esslc/package.json'));
  // A context with only what a browser window has that the module uses.
  const window = vm.createContext({ console, TextDecoder, atob, setTimeout, clearTimeout });
  window.window = window;
  window.self = window;
  for (const script of ['esslc_wasm.js', 'index.js']) {
    vm.runInContext(fs.readFileSync(path.join(packageDir, script), 'utf8'), window, { filename: script });
  }
  assert.equal(typeof window.esslc.createCompiler, 'function');
  const compiler = await window.esslc.createCompiler({ kind: 'fragment', spec: 'webgl' });
  const result = compiler.compile('precision mediump float;\nvoid main() { gl_FragColor = vec4(0.5); }\n');
  assert.equal(result.compiled, true, result.infoLog);
  assert.equal(result.objectCode, 'void main(){\n(gl_FragColor = vec4(0.5, 0.5, 0.5, 0.5));\n}\n');
  compiler.dispose();
});
