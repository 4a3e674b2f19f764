// Types of the esslc package: the OpenGL ES Shading Language 1.00 compiler.

export type ShaderKind = 'vertex' | 'fragment';
export type ShaderSpec = 'webgl' | 'gles2';

/** Resource limits the compiler is built for; a missing field keeps its default. */
export interface Resources {
  maxVertexAttribs?: number; // 8
  maxVertexUniformVectors?: number; // 128
  maxVaryingVectors?: number; // 8
  maxVertexTextureImageUnits?: number; // 0: vertex shaders have no texture lookups
  maxCombinedTextureImageUnits?: number; // 8
  maxTextureImageUnits?: number; // 8
  maxFragmentUniformVectors?: number; // 16
  maxDrawBuffers?: number; // 1: also the size of gl_FragData
  standardDerivatives?: number | boolean; // 0: no dFdx, dFdy, fwidth
}

export interface CompilerOptions {
  kind: ShaderKind;
  /** Rule set; 'gles2' when left out. 'webgl' always checks the loop and indexing limits. */
  spec?: ShaderSpec;
  resources?: Resources;
}

export interface CompileOptions {
  /** Translate to desktop GLSL into objectCode (default true). */
  objectCode?: boolean;
  /** List the active attributes and uniforms (default true). */
  variables?: boolean;
  /** Append the intermediate tree to infoLog (default false). */
  tree?: boolean;
  /** Check the WebGL loop and indexing limits under 'gles2' too (default false). */
  validateLoopIndexing?: boolean;
}

/** One ERROR or WARNING line of the info log, taken apart. */
export interface Diagnostic {
  severity: 'error' | 'warning';
  /** Number of the source string, counted from 0; null when the line names no location. */
  string: number | null;
  /** Line within that string; null when the line names none. */
  line: number | null;
  /** The quoted token or name the message is about; null when it quotes none. */
  token: string | null;
  message: string;
}

export interface ActiveVariable {
  /** The name as GL reports it, e.g. "lights[0].colour". */
  name: string;
  /** The GL type name without "GL_", e.g. "FLOAT_VEC4". */
  type: string;
  /** The GL type enum, e.g. 0x8B52. */
  glType: number;
  /** The array size, 1 for a non-array. */
  size: number;
}

export interface CompileResult {
  compiled: boolean;
  /** Diagnostics, and the tree with the tree option, as the library writes them. */
  infoLog: string;
  diagnostics: Diagnostic[];
  /** The desktop GLSL translation when asked for and the compile succeeded, else null. */
  objectCode: string | null;
  attributes: ActiveVariable[];
  uniforms: ActiveVariable[];
}

export interface Compiler {
  readonly kind: ShaderKind;
  readonly spec: ShaderSpec;
  /**
   * Compiles one source or several strings (diagnostics count strings from 0).
   * Throws a TypeError for arguments of the wrong kind.
   */
  compile(source: string | readonly string[], options?: CompileOptions): CompileResult;
  /** Frees the compiler; it cannot compile afterwards. Repeating it is harmless. */
  dispose(): void;
}

/** Makes a compiler for one shader kind and rule set; rejects with a TypeError for bad options. */
export function createCompiler(options: CompilerOptions): Promise<Compiler>;
