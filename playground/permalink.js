// The page's state in the URL fragment: kind, rules and the whole shader, so
// a shared link opens the same shader. The fragment never reaches a server.
(function (Playground) {
  'use strict';

  const KINDS = ['vertex', 'fragment'];
  const SPECS = ['webgl', 'gles2'];

  function encode(state) {
    const params = new URLSearchParams();
    params.set('kind', state.kind);
    params.set('spec', state.spec);
    params.set('source', state.source);
    return '#' + params.toString();
  }

  // Returns null unless the fragment holds a source; an unknown kind or rule
  // set falls back to a default rather than reaching the compiler.
  function decode(hash) {
    const params = new URLSearchParams(String(hash || '').replace(/^#/, ''));
    const source = params.get('source');
    if (source === null) return null;
    const kind = params.get('kind');
    const spec = params.get('spec');
    return {
      kind: KINDS.includes(kind) ? kind : 'fragment',
      spec: SPECS.includes(spec) ? spec : 'webgl',
      source,
    };
  }

  Playground.permalink = { encode, decode };
})(window.Playground = window.Playground || {});
