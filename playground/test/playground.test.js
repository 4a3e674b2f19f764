// Drives the built playground in headless Chromium, as a person would use it.
// PLAYGROUND_DIR names the built folder (default build-wasm/playground);
// CHROMIUM the browser (default /usr/bin/chromium).
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { after, before, test } = require('node:test');
const { chromium } = require('playwright-core');
const { serve } = require('./static-server.js');

const folder = process.env.PLAYGROUND_DIR || path.join(__dirname, '..', '..', 'build-wasm', 'playground');
let browser;
let server;

before(async () => {
  server = await serve(folder);
  // SwiftShader gives WebGL without a GPU.
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

// A fresh page at the given fragment, once its first compile has shown.
async function openPage(hash = '', base = server.url) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  page.errors = [];
  page.requests = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('request', (request) => page.requests.push(request.url()));
  await page.goto(base + hash);
  await page.waitForFunction(() => Number(document.documentElement.dataset.compiles) > 0, null, { timeout: 30000 });
  return page;
}

function compiles(page) {
  return page.evaluate(() => Number(document.documentElement.dataset.compiles || 0));
}

// Runs an action and waits for the compile it causes to be shown.
async function andCompile(page, action) {
  const before = await compiles(page);
  await action();
  await page.waitForFunction((n) => Number(document.documentElement.dataset.compiles) > n, before);
}

async function typeSource(page, source) {
  await andCompile(page, () => page.fill('#source', source));
}

function diagnosticRows(page) {
  return page.$$eval('#diagnostics button', (rows) => rows.map((row) => ({
    className: row.className,
    line: row.querySelector('.line').textContent,
    message: row.querySelector('.message').textContent,
  })));
}

function variableRows(page) {
  return page.$$eval('#variables tbody tr', (rows) => rows.map((row) =>
    [...row.querySelectorAll('td')].map((cell) => cell.textContent).join(' ')));
}

const INVALID = [
  'precision mediump float;',
  'uniform vec4 tint;',
  'void main() {',
  '    gl_FragColor = tint * brightness;',
  '}',
  '',
].join('\n');

const FIXED = INVALID.replace('uniform vec4 tint;', 'uniform vec4 tint;\nuniform float brightness;');

test('the page starts compiled with an example and its preview drawn', async () => {
  const page = await openPage();
  assert.equal(await page.inputValue('#example'), 'waves.frag');
  assert.equal(await page.inputValue('#kind'), 'fragment');
  assert.equal(await page.textContent('#status'), 'Compiled');
  assert.match(await page.inputValue('#source'), /uniform float time;/);
  assert.equal(await page.getAttribute('#preview-status', 'data-drawn'), 'true');
  assert.equal(await page.evaluate(() => document.querySelector('#tree').open), false);
  assert.deepEqual(page.errors, []);
  // Everything comes from the folder: the page works offline.
  assert.deepEqual(page.requests.filter((url) => !url.startsWith(server.url) && !url.startsWith('data:')), []);
  await page.close();
});

test('an invalid shader shows its error row at the right line, and the fix shows translation and variables', async () => {
  const page = await openPage();
  await typeSource(page, INVALID);
  assert.deepEqual(await diagnosticRows(page), [
    { className: 'error', line: 'line 4', message: "'brightness' : undeclared identifier" },
  ]);
  assert.match(await page.textContent('#status'), /^Rejected: \d+ errors?/);
  assert.equal(await page.textContent('#translation'), 'No translation: the shader has 1 error.');
  const marks = (selector) => page.$$eval(selector, (rows) => rows.map((m) => `${m.className} ${m.dataset.line}`));
  assert.deepEqual(await marks('#gutter-lines .gutter-marks div'), ['error 4']);
  assert.deepEqual(await marks('#line-marks div'), ['error 4']);

  // Clicking the row puts the cursor at the start of line 4.
  await page.click('#diagnostics button');
  const cursor = await page.$eval('#source', (area) => [area.selectionStart, area.selectionEnd, document.activeElement === area]);
  const lineStart = INVALID.split('\n').slice(0, 3).join('\n').length + 1;
  assert.deepEqual(cursor, [lineStart, lineStart, true]);

  await typeSource(page, FIXED);
  assert.equal(await page.textContent('#status'), 'Compiled');
  assert.equal(await page.textContent('#diagnostics'), 'No errors or warnings.');
  assert.deepEqual(await marks('#line-marks div'), []);
  assert.deepEqual(await marks('#gutter-lines .gutter-marks div'), []);
  assert.equal(await page.textContent('#translation'),
    'uniform vec4 tint;\nuniform float brightness;\nvoid main(){\n(gl_FragColor = (tint * brightness));\n}\n');
  assert.deepEqual(await variableRows(page), ['tint FLOAT_VEC4 1 uniform', 'brightness FLOAT 1 uniform']);
  assert.match(await page.textContent('#tree pre'), /Function Definition: main\(/);
  await page.close();
});

test('switching the kind and the rule set compiles again under them', async () => {
  const page = await openPage();
  await typeSource(page, FIXED);

  // gl_FragColor does not exist in a vertex shader.
  await andCompile(page, () => page.selectOption('#kind', 'vertex'));
  const rows = await diagnosticRows(page);
  assert.deepEqual(rows[0], { className: 'error', line: 'line 5', message: "'gl_FragColor' : undeclared identifier" });

  // A vertex example from the menu sets the kind, and its points are drawn.
  await andCompile(page, () => page.selectOption('#example', 'lighting.vert'));
  assert.equal(await page.inputValue('#kind'), 'vertex');
  assert.equal(await page.textContent('#status'), 'Compiled');
  assert.deepEqual((await variableRows(page)).slice(0, 2), ['position FLOAT_VEC3 1 attribute', 'normal FLOAT_VEC3 1 attribute']);

  // A loop bounded by a uniform is valid ES 2.0 but not WebGL; the browser's
  // own WebGL refuses it too, and the page says that it differs from esslc.
  await andCompile(page, () => page.selectOption('#kind', 'fragment'));
  await typeSource(page, [
    'precision mediump float;',
    'uniform int count;',
    'void main() {',
    '    float sum = 0.0;',
    '    for (int i = 0; i < count; i++) sum += 0.1;',
    '    gl_FragColor = vec4(sum);',
    '}',
    '',
  ].join('\n'));
  assert.equal(await page.inputValue('#spec'), 'webgl');
  assert.match(await page.textContent('#status'), /^Rejected/);
  assert.equal((await diagnosticRows(page))[0].line, 'line 5');
  const differs = () => page.$eval('#preview-status', (status) => status.classList.contains('difference'));
  assert.equal(await differs(), false);

  await andCompile(page, () => page.selectOption('#spec', 'gles2'));
  assert.equal(await page.textContent('#status'), 'Compiled');
  assert.equal(await page.getAttribute('#preview-status', 'data-browser'), 'refused');
  assert.equal(await differs(), true);
  assert.match(await page.textContent('#preview-status'), /^The browser's WebGL refused this shader, which esslc accepted/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a permalink opens the same shader, kind and rules', async () => {
  const page = await openPage();
  await andCompile(page, () => page.selectOption('#spec', 'gles2'));
  await andCompile(page, () => page.selectOption('#kind', 'vertex'));
  await typeSource(page, INVALID + '// ünïcode & #hash %20 +plus\n');
  const link = new URL(page.url());
  assert.ok(link.hash.length > 1);
  await page.close();

  const shared = await openPage(link.hash);
  assert.equal(await shared.inputValue('#source'), INVALID + '// ünïcode & #hash %20 +plus\n');
  assert.equal(await shared.inputValue('#kind'), 'vertex');
  assert.equal(await shared.inputValue('#spec'), 'gles2');
  assert.equal((await diagnosticRows(shared)).length > 0, true);

  // A link pasted into the address bar of an open page loads there too.
  const other = '#kind=fragment&spec=webgl&source=' + encodeURIComponent(FIXED);
  await andCompile(shared, () => shared.evaluate((hash) => { location.hash = hash; }, other));
  assert.equal(await shared.inputValue('#source'), FIXED);
  assert.equal(await shared.inputValue('#kind'), 'fragment');
  assert.equal(await shared.inputValue('#spec'), 'webgl');
  assert.equal(await shared.textContent('#status'), 'Compiled');
  await shared.close();
});

// The preview's own vertex shader must declare every varying a fragment
// shader reads, or the browser cannot link the pair.
test('every example, and varyings declared in every form, draw in the preview', async () => {
  const page = await openPage();
  const names = await page.$$eval('#example option:not([disabled])', (options) => options.map((o) => o.value));
  assert.ok(names.includes('lighting.vert') && names.includes('textured.frag'));
  for (const name of names) {
    if (name !== await page.inputValue('#example')) await andCompile(page, () => page.selectOption('#example', name));
    assert.equal(await page.textContent('#status'), 'Compiled', name);
    assert.equal(await page.getAttribute('#preview-status', 'data-drawn'), 'true',
      `${name}: ${await page.textContent('#preview-status')}`);
  }
  await typeSource(page, [
    'precision mediump float;',
    'varying highp vec2 a, b[2];',
    '/* varying vec3 hidden; */ varying float c;',
    'varying mat2 m;',
    'void main() {',
    '    gl_FragColor = vec4(a + b[1] + m[0], c, 1.0);',
    '}',
    '',
  ].join('\n'));
  assert.equal(await page.getAttribute('#preview-status', 'data-drawn'), 'true', await page.textContent('#preview-status'));
  await page.close();
});

test('the preview of a constant colour is that colour, not blank', async () => {
  const page = await openPage();
  await typeSource(page, 'precision mediump float;\nvoid main() {\n    gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0);\n}\n');
  assert.equal(await page.getAttribute('#preview-status', 'data-drawn'), 'true');
  const png = await page.locator('#preview').screenshot();

  // The page's own 2D canvas decodes the screenshot.
  const share = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let orange = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] > 240 && Math.abs(pixels[i + 1] - 128) < 12 && pixels[i + 2] < 16) orange++;
    }
    return orange / (pixels.length / 4);
  }, png.toString('base64'));
  assert.ok(share > 0.9, `only ${(share * 100).toFixed(1)}% of the preview is the shader's colour`);
  await page.close();
});

// The compiler's binary is inside its script, so the folder needs no server.
test('the folder opened as a file compiles too', async () => {
  const page = await openPage('', pathToFileURL(path.join(folder, 'index.html')).href);
  assert.equal(await page.textContent('#status'), 'Compiled');
  assert.match(await page.textContent('#translation'), /^uniform float time;/);
  assert.deepEqual(page.errors, []);
  await page.close();
});
