// esslc for JavaScript: the OpenGL ES Shading Language 1.00 compiler as
// WebAssembly. One module instance serves every compiler; each compiler owns
// one handle of the library, freed by dispose().
//
// Loads in Node (require('esslc')), through bundlers, and in a web page as two
// plain scripts, esslc_wasm.js then index.js, which define globalThis.esslc.
'use strict';

(function (root, factory) {
  if (typeof module === 'object' && module.exports) {
    module.exports = factory(require('./esslc_wasm.js'));
  } else {
    root.esslc = factory(root.createEsslcModule);
  }
})(typeof globalThis !== 'undefined' ? globalThis : this, function (createEsslcModule) {
  const GL_FRAGMENT_SHADER = 0x8b30;
  const GL_VERTEX_SHADER = 0x8b31;
  const SPEC_GLES2 = 0x8b40;
  const SPEC_WEBGL = 0x8b41;
  const KINDS = { vertex: GL_VERTEX_SHADER, fragment: GL_FRAGMENT_SHADER };
  const SPECS = { gles2: SPEC_GLES2, webgl: SPEC_WEBGL };
  // In the order of the library's BuiltInResources record.
  const RESOURCE_FIELDS = [
    'maxVertexAttribs',
    'maxVertexUniformVectors',
    'maxVaryingVectors',
    'maxVertexTextureImageUnits',
    'maxCombinedTextureImageUnits',
    'maxTextureImageUnits',
    'maxFragmentUniformVectors',
    'maxDrawBuffers',
    'standardDerivatives',
  ];
  // Compile option names and their bits.
  const OPTION_BITS = { validateLoopIndexing: 0x1, tree: 0x2, objectCode: 0x4, variables: 0x8 };
  const DEFAULT_OPTIONS = { objectCode: true, variables: true, tree: false, validateLoopIndexing: false };

  let loading = null; // the module instance, shared, made on first use

  function loadModule() {
    if (loading === null) {
      loading = Promise.resolve()
        .then(() => createEsslcModule())
        .then((module) => {
          if (module._esslc_js_initialize() !== 1) throw new Error('esslc: the library could not be initialised');
          module.esslcBroken = false;
          return module;
        });
      loading.catch(() => {
        loading = null;
      });
    }
    return loading;
  }

  function isPlainObject(value) {
    return typeof value === 'object' && value !== null && !Array.isArray(value);
  }

  function checkKeys(object, allowed, what) {
    for (const key of Object.keys(object)) {
      if (!allowed.includes(key)) throw new TypeError(`esslc: unknown ${what} '${key}' (known: ${allowed.join(', ')})`);
    }
  }

  function resourceValue(name, value) {
    if (name === 'standardDerivatives' && typeof value === 'boolean') return value ? 1 : 0;
    if (!Number.isInteger(value) || value < -0x80000000 || value > 0x7fffffff) {
      throw new TypeError(`esslc: resource '${name}' must be a 32-bit integer`);
    }
    return value;
  }

  function checkCompilerOptions(options) {
    if (!isPlainObject(options)) throw new TypeError('esslc: createCompiler takes an object { kind, spec, resources }');
    checkKeys(options, ['kind', 'spec', 'resources'], 'option');
    if (!Object.prototype.hasOwnProperty.call(KINDS, options.kind)) {
      throw new TypeError("esslc: kind must be 'vertex' or 'fragment'");
    }
    const spec = options.spec === undefined ? 'gles2' : options.spec;
    if (!Object.prototype.hasOwnProperty.call(SPECS, spec)) throw new TypeError("esslc: spec must be 'webgl' or 'gles2'");
    const resources = options.resources === undefined ? {} : options.resources;
    if (!isPlainObject(resources)) throw new TypeError('esslc: resources must be an object');
    checkKeys(resources, RESOURCE_FIELDS, 'resource');
    const values = {};
    for (const name of Object.keys(resources)) values[name] = resourceValue(name, resources[name]);
    return { kind: KINDS[options.kind], spec: SPECS[spec], resources: values };
  }

  function compileOptionBits(options) {
    if (options === undefined) options = {};
    if (!isPlainObject(options)) throw new TypeError('esslc: compile options must be an object');
    checkKeys(options, Object.keys(OPTION_BITS), 'compile option');
    let bits = 0;
    for (const name of Object.keys(OPTION_BITS)) {
      const value = options[name] === undefined ? DEFAULT_OPTIONS[name] : options[name];
      if (typeof value !== 'boolean') throw new TypeError(`esslc: compile option '${name}' must be true or false`);
      if (value) bits |= OPTION_BITS[name];
    }
    return bits;
  }

  function sourceList(source) {
    const sources = typeof source === 'string' ? [source] : source;
    if (!Array.isArray(sources) || !sources.every((s) => typeof s === 'string')) {
      throw new TypeError('esslc: the source must be a string or an array of strings');
    }
    return sources;
  }

  // A failure the package reports itself, as opposed to a trap of the module.
  class EsslcError extends Error {}

  // Runs a call into the module. A trap (an abort, a stack overflow) leaves the
  // instance unusable, so its compilers refuse further work and the next
  // createCompiler starts a new instance.
  function guarded(module, call) {
    if (module.esslcBroken) throw new EsslcError('esslc: the module has failed; create a new compiler');
    try {
      return call();
    } catch (error) {
      if (!(error instanceof EsslcError)) {
        module.esslcBroken = true;
        loading = null;
      }
      throw error;
    }
  }

  class Compiler {
    constructor(module, handle, kind, spec) {
      this._module = module;
      this._handle = handle;
      this.kind = kind;
      this.spec = spec;
    }

    compile(source, options) {
      const sources = sourceList(source);
      const bits = compileOptionBits(options);
      if (this._handle === 0) throw new EsslcError('esslc: compile after dispose');
      const module = this._module;
      return guarded(module, () => {
        const pointers = [];
        const array = module._malloc(Math.max(sources.length, 1) * 4);
        try {
          sources.forEach((text, i) => {
            const size = module.lengthBytesUTF8(text) + 1;
            const pointer = module._malloc(size);
            if (pointer === 0) throw new EsslcError('esslc: out of memory for the source');
            pointers.push(pointer);
            module.stringToUTF8(text, pointer, size);
            module.HEAP32[(array >> 2) + i] = pointer;
          });
          const json = module.UTF8ToString(module._esslc_js_compile(this._handle, array, sources.length, bits));
          return JSON.parse(json);
        } finally {
          for (const pointer of pointers) module._free(pointer);
          module._free(array);
        }
      });
    }

    dispose() {
      if (this._handle === 0) return;
      const handle = this._handle;
      this._handle = 0;
      if (!this._module.esslcBroken) this._module._esslc_js_destruct(handle);
    }
  }

  async function createCompiler(options) {
    const checked = checkCompilerOptions(options);
    const module = await loadModule();
    return guarded(module, () => {
      const fields = module._malloc(RESOURCE_FIELDS.length * 4);
      try {
        module._esslc_js_default_resources(fields);
        RESOURCE_FIELDS.forEach((name, i) => {
          if (name in checked.resources) module.HEAP32[(fields >> 2) + i] = checked.resources[name];
        });
        const handle = module._esslc_js_construct(checked.kind, checked.spec, fields);
        if (handle === 0) throw new EsslcError('esslc: the compiler could not be constructed');
        return new Compiler(module, handle, options.kind, options.spec === undefined ? 'gles2' : options.spec);
      } finally {
        module._free(fields);
      }
    });
  }

  return { createCompiler };
});
