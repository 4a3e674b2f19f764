#!/usr/bin/env node
// Assembles the playground's static folder from the page sources, the
// examples and the esslc npm package:
//   node tools/build-playground.js NPM_DIR OUT_DIR
// The package is CommonJS; the page loads it as one classic script, esslc.js,
// that wraps each of the package's modules in a function and sets
// window.esslc. Classic scripts also load from a file:// page, where module
// scripts do not. The .wasm files go next to it.
'use strict';

const fs = require('fs');
const path = require('path');

const top = path.resolve(__dirname, '..');
const [npmDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
if (!npmDir || !outDir) {
  console.error('usage: build-playground.js NPM_DIR OUT_DIR');
  process.exit(2);
}

function packageEntry(dir) {
  const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8'));
  const entry = typeof manifest.browser === 'string' ? manifest.browser : (manifest.main || 'index.js');
  return './' + path.posix.normalize(entry.replace(/^\.\//, '')).replace(/\.js$/, '') + '.js';
}

function packageFiles(dir, relative = '.') {
  const files = [];
  for (const entry of fs.readdirSync(path.join(dir, relative), { withFileTypes: true })) {
    const name = path.posix.join(relative, entry.name);
    if (entry.isDirectory()) {
      if (entry.name !== 'node_modules' && entry.name !== 'test') files.push(...packageFiles(dir, name));
    } else {
      files.push('./' + path.posix.normalize(name));
    }
  }
  return files;
}

// A tiny CommonJS loader: relative requires resolve inside the package; a
// Node built-in is never used in a page (the package loads its binary with
// fetch there), so requiring one yields an empty object.
function bundle(dir) {
  const entry = packageEntry(dir);
  const modules = packageFiles(dir).filter((file) => file.endsWith('.js'))
    .map((file) => `${JSON.stringify(file)}: function (module, exports, require, __filename, __dirname) {\n` +
      fs.readFileSync(path.join(dir, file), 'utf8') + '\n}');
  return `// esslc's npm package for the page, built by tools/build-playground.js.
(function () {
  var definitions = {
${modules.join(',\n')}
  };
  var cache = {};
  function resolve(from, request) {
    if (request.charAt(0) !== '.') return null;
    var parts = from.split('/').slice(0, -1).concat(request.split('/'));
    var out = [];
    for (var i = 0; i < parts.length; i++) {
      if (parts[i] === '..') out.pop();
      else if (parts[i] !== '.' && parts[i] !== '') out.push(parts[i]);
    }
    var name = './' + out.join('/');
    if (definitions[name]) return name;
    if (definitions[name + '.js']) return name + '.js';
    if (definitions[name + '/index.js']) return name + '/index.js';
    return null;
  }
  function load(name) {
    if (cache[name]) return cache[name].exports;
    var module = cache[name] = { exports: {} };
    var dir = name.split('/').slice(0, -1).join('/');
    definitions[name].call(module.exports, module, module.exports, function (request) {
      var target = resolve(name, request);
      return target ? load(target) : {};
    }, name, dir);
    return module.exports;
  }
  window.esslc = load(${JSON.stringify(entry)});
})();
`;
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

fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });
const pageDir = path.join(top, 'playground');
for (const name of fs.readdirSync(pageDir)) {
  if (/\.(html|css|js)$/.test(name)) fs.copyFileSync(path.join(pageDir, name), path.join(outDir, name));
}
fs.writeFileSync(path.join(outDir, 'examples.js'), examplesScript());
fs.writeFileSync(path.join(outDir, 'esslc.js'), bundle(npmDir));
for (const file of packageFiles(npmDir).filter((f) => f.endsWith('.wasm'))) {
  fs.copyFileSync(path.join(npmDir, file), path.join(outDir, path.basename(file)));
}
console.log('playground: ' + outDir);
