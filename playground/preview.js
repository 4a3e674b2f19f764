// The preview: the browser's own WebGL compiles the shader too and draws it.
// A fragment shader fills the canvas from a small built-in vertex shader that
// feeds its varyings; a vertex shader places a grid of points that a built-in
// fragment shader colours. Where the browser's verdict differs from esslc's,
// the status line says so: such a difference is worth a look.
(function (Playground) {
  'use strict';

  const GRID = 21;
  const POINT_COLOUR_SHADER =
    'precision mediump float;\nvoid main() {\n    gl_FragColor = vec4(0.55, 0.85, 1.0, 1.0);\n}\n';

  // Value of each varying type from the quad's texture coordinate, 0 to 1.
  const VARYING_VALUES = {
    float: 'playgroundUv.x',
    vec2: 'playgroundUv',
    vec3: 'vec3(playgroundUv, 0.0)',
    vec4: 'vec4(playgroundUv, 0.0, 1.0)',
    mat2: 'mat2(1.0)',
    mat3: 'mat3(1.0)',
    mat4: 'mat4(1.0)',
  };

  function stripComments(source) {
    return source.replace(/\/\*[\s\S]*?\*\//g, ' ').replace(/\/\/[^\n]*/g, ' ');
  }

  // The varyings a fragment shader declares, as far as a look at its text
  // can tell; a varying this misses only costs the preview its link.
  function declaredVaryings(source) {
    const varyings = [];
    const declaration = /\bvarying\s+(?:(lowp|mediump|highp)\s+)?(float|vec[234]|mat[234])\s+([^;{}()]+);/g;
    for (const match of stripComments(source).matchAll(declaration)) {
      for (const part of match[3].split(',')) {
        const name = /^\s*([A-Za-z_]\w*)\s*(?:\[\s*(\d+)\s*\])?\s*$/.exec(part);
        if (name) varyings.push({ precision: match[1] || '', type: match[2], name: name[1], count: name[2] ? Number(name[2]) : 0 });
      }
    }
    return varyings;
  }

  function quadVertexShader(varyings) {
    const lines = ['attribute vec2 playgroundCorner;'];
    const body = ['    vec2 playgroundUv = playgroundCorner * 0.5 + 0.5;'];
    for (const v of varyings) {
      lines.push(`varying ${v.precision ? v.precision + ' ' : ''}${v.type} ${v.name}${v.count ? `[${v.count}]` : ''};`);
      const value = VARYING_VALUES[v.type];
      if (!v.count) body.push(`    ${v.name} = ${value};`);
      for (let i = 0; i < v.count; i++) body.push(`    ${v.name}[${i}] = ${value};`);
    }
    body.push('    gl_Position = vec4(playgroundCorner, 0.0, 1.0);');
    return `${lines.join('\n')}\nvoid main() {\n${body.join('\n')}\n}\n`;
  }

  function checkerboard(gl) {
    const size = 8;
    const pixels = new Uint8Array(size * size * 4);
    for (let y = 0; y < size; y++) {
      for (let x = 0; x < size; x++) {
        const light = (x + y) % 2 === 0;
        pixels.set(light ? [235, 235, 235, 255] : [90, 110, 160, 255], (y * size + x) * 4);
      }
    }
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, size, size, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.REPEAT);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.REPEAT);
    return texture;
  }

  function greyCube(gl) {
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_CUBE_MAP, texture);
    for (let face = 0; face < 6; face++) {
      const shade = 80 + face * 30;
      gl.texImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE,
        new Uint8Array([shade, shade, shade, 255]));
    }
    return texture;
  }

  // count identity matrices of n by n, one after the other, for a matrix array.
  function identities(n, count) {
    const m = new Float32Array(n * n * count);
    for (let k = 0; k < count; k++) {
      for (let i = 0; i < n; i++) m[k * n * n + i * n + i] = 1;
    }
    return m;
  }

  function compileShader(gl, type, source) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    return { shader, compiled: !!gl.getShaderParameter(shader, gl.COMPILE_STATUS), log: gl.getShaderInfoLog(shader) || '' };
  }

  function createPreview(canvas, status) {
    const gl = canvas.getContext('webgl', { preserveDrawingBuffer: true, antialias: false });
    let current = null;
    let frame = 0;

    function say(text, difference) {
      status.textContent = text;
      status.classList.toggle('difference', !!difference);
    }

    if (!gl) {
      say('This browser has no WebGL: no preview.');
      status.dataset.browser = 'none';
      return { show() {} };
    }

    const units = { sampler2D: 0, samplerCube: 1 };
    gl.activeTexture(gl.TEXTURE0);
    checkerboard(gl);
    gl.activeTexture(gl.TEXTURE1);
    greyCube(gl);

    const quad = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, quad);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);

    const grid = gl.createBuffer();
    const points = new Float32Array(GRID * GRID * 4);
    for (let y = 0; y < GRID; y++) {
      for (let x = 0; x < GRID; x++) {
        points.set([-0.9 + 1.8 * x / (GRID - 1), -0.9 + 1.8 * y / (GRID - 1), 0, 1], (y * GRID + x) * 4);
      }
    }
    gl.bindBuffer(gl.ARRAY_BUFFER, grid);
    gl.bufferData(gl.ARRAY_BUFFER, points, gl.STATIC_DRAW);

    function release() {
      cancelAnimationFrame(frame);
      if (!current) return;
      for (const shader of current.shaders) gl.deleteShader(shader);
      if (current.program) gl.deleteProgram(current.program);
      current = null;
    }

    // Feeds the uniforms a shader may expect: time in seconds, the canvas
    // size as resolution, identity matrices, and a texture for each sampler.
    function setUniforms(program, seconds) {
      const count = gl.getProgramParameter(program, gl.ACTIVE_UNIFORMS);
      let animated = false;
      for (let i = 0; i < count; i++) {
        const info = gl.getActiveUniform(program, i);
        const base = info.name.replace(/\[0\]$/, '');
        const location = gl.getUniformLocation(program, info.name);
        if (!location) continue;
        switch (info.type) {
          case gl.FLOAT:
            if (base === 'time') { gl.uniform1f(location, seconds); animated = true; }
            break;
          case gl.FLOAT_VEC2:
            if (base === 'resolution') gl.uniform2f(location, canvas.width, canvas.height);
            break;
          case gl.FLOAT_MAT2: gl.uniformMatrix2fv(location, false, identities(2, info.size)); break;
          case gl.FLOAT_MAT3: gl.uniformMatrix3fv(location, false, identities(3, info.size)); break;
          case gl.FLOAT_MAT4: gl.uniformMatrix4fv(location, false, identities(4, info.size)); break;
          case gl.SAMPLER_2D: gl.uniform1iv(location, new Int32Array(info.size).fill(units.sampler2D)); break;
          case gl.SAMPLER_CUBE: gl.uniform1iv(location, new Int32Array(info.size).fill(units.samplerCube)); break;
          default: break;
        }
      }
      return animated;
    }

    // The attribute that receives the grid: one named like a position, else the first.
    function gridAttribute(program) {
      const attributes = [];
      const count = gl.getProgramParameter(program, gl.ACTIVE_ATTRIBUTES);
      for (let i = 0; i < count; i++) attributes.push(gl.getActiveAttrib(program, i));
      return attributes.find((a) => /pos/i.test(a.name)) || attributes[0] || null;
    }

    function bindInputs(program, kind) {
      for (let i = 0; i < gl.getParameter(gl.MAX_VERTEX_ATTRIBS); i++) gl.disableVertexAttribArray(i);
      if (kind === 'fragment') {
        const location = gl.getAttribLocation(program, 'playgroundCorner');
        gl.bindBuffer(gl.ARRAY_BUFFER, quad);
        gl.enableVertexAttribArray(location);
        gl.vertexAttribPointer(location, 2, gl.FLOAT, false, 0, 0);
        return;
      }
      const attribute = gridAttribute(program);
      if (!attribute) return;
      const sizes = { [gl.FLOAT]: 1, [gl.FLOAT_VEC2]: 2, [gl.FLOAT_VEC3]: 3, [gl.FLOAT_VEC4]: 4 };
      const location = gl.getAttribLocation(program, attribute.name);
      if (location < 0 || !sizes[attribute.type]) return;
      gl.bindBuffer(gl.ARRAY_BUFFER, grid);
      gl.enableVertexAttribArray(location);
      gl.vertexAttribPointer(location, sizes[attribute.type], gl.FLOAT, false, 16, 0);
    }

    function draw(kind, program, started) {
      gl.viewport(0, 0, canvas.width, canvas.height);
      gl.clearColor(0, 0, 0, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.useProgram(program);
      const animated = setUniforms(program, (performance.now() - started) / 1000);
      bindInputs(program, kind);
      if (kind === 'fragment') gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      else gl.drawArrays(gl.POINTS, 0, GRID * GRID);
      if (animated) frame = requestAnimationFrame(() => draw(kind, program, started));
    }

    function verdictText(esslcCompiled, browser, spec) {
      const rules = spec === 'gles2' ? ' (the browser applies the WebGL rules, esslc the ES 2.0 ones here)' : '';
      if (esslcCompiled && !browser.compiled) {
        return { text: `The browser's WebGL refused this shader, which esslc accepted${rules}:\n${browser.log.trim()}`, difference: true };
      }
      if (!esslcCompiled && browser.compiled) {
        return { text: `The browser's WebGL accepted this shader, which esslc refused${rules}.`, difference: true };
      }
      return null;
    }

    // esslcCompiled is esslc's verdict on the same source, kind and rules.
    function show({ kind, spec, source, esslcCompiled }) {
      release();
      if (gl.isContextLost()) {
        say("The browser's WebGL context is lost: no preview.");
        return;
      }
      const userType = kind === 'vertex' ? gl.VERTEX_SHADER : gl.FRAGMENT_SHADER;
      const user = compileShader(gl, userType, source);
      const helper = kind === 'vertex'
        ? compileShader(gl, gl.FRAGMENT_SHADER, POINT_COLOUR_SHADER)
        : compileShader(gl, gl.VERTEX_SHADER, quadVertexShader(declaredVaryings(source)));
      current = { shaders: [user.shader, helper.shader], program: null };
      status.dataset.browser = user.compiled ? 'accepted' : 'refused';
      status.dataset.drawn = 'false';
      const verdict = verdictText(esslcCompiled, user, spec);

      if (!user.compiled) {
        gl.clearColor(0, 0, 0, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        if (verdict) say(verdict.text, true);
        else say('Not drawn: the shader does not compile.');
        return;
      }
      const program = gl.createProgram();
      current.program = program;
      gl.attachShader(program, user.shader);
      gl.attachShader(program, helper.shader);
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
        const why = (gl.getProgramInfoLog(program) || '').trim();
        const partner = kind === 'vertex' ? 'fragment' : 'vertex';
        say((verdict ? verdict.text + '\n' : '') +
          `Not drawn: the browser could not link the shader with the preview's own ${partner} shader${why ? ':\n' + why : '.'}`, !!verdict);
        return;
      }
      draw(kind, program, performance.now());
      status.dataset.drawn = 'true';
      const what = kind === 'vertex' ? `a grid of ${GRID * GRID} points` : 'a full-canvas quad';
      say(verdict ? verdict.text : `Drawn by the browser's WebGL over ${what}.`, !!verdict);
    }

    canvas.addEventListener('webglcontextlost', (event) => { event.preventDefault(); release(); say("The browser's WebGL context was lost: no preview."); });
    return { show };
  }

  Playground.createPreview = createPreview;
  Playground.preview = { declaredVaryings, quadVertexShader };
})(window.Playground = window.Playground || {});
