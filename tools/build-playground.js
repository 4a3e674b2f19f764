#!/usr/bin/env node
// Assembles the playground's static folder from the page sources, the
// examples and the esslc npm package:
//   node tools/build-playground.js NPM_DIR OUT_DIR
// The package goes whole into esslc/; the page loads its module (with the
// WebAssembly binary embedded) and its index.js as classic scripts, which
// define window.esslc. Classic scripts load from a file:// page too, where
// module scripts and fetch do not.
'use strict';

const fs = require('fs');
const path = require('path');

const top = path.resolve(__dirname, '..');
const [npmDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
if (!npmDir || !outDir) {
  console.error('usage: build-playground.js NPM_DIR OUT_DIR');
  process.exit(2);
}

function examplesScript() {
  const dir = path.join(top, 'examples');
  const examples = fs.readdirSync(dir).filter((name) => /\.(vert|frag)$/.test(name)).sort()
    .map((name) => ({
      name,
      kind: name.endsWith('.vert') ? 'vertex' : 'fragment',
      source: fs.readFileSync(path.join(dir, name), 'utf8'),
    }));
  return '// The shaders of examples/, built by tools/build-playground.js.\nwindow.ESSLC_EXAMPLES = ' +
    JSON.stringify(examples, null, 1) + ';\n';
}

for (const file of ['esslc_wasm.js', 'index.js']) {
  if (!fs.existsSync(path.join(npmDir, file))) {
    console.error(`build-playground: ${npmDir} has no ${file}: build the package first (make wasm)`);
    process.exit(1);
  }
}

fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });
const pageDir = path.join(top, 'playground');
for (const name of fs.readdirSync(pageDir)) {
  if (/\.(html|css|js)$/.test(name)) fs.copyFileSync(path.join(pageDir, name), path.join(outDir, name));
}
fs.writeFileSync(path.join(outDir, 'examples.js'), examplesScript());
fs.cpSync(npmDir, path.join(outDir, 'esslc'), { recursive: true });
console.log('playground: ' + outDir);
