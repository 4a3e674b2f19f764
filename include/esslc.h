/*
 * esslc: a compiler library for the OpenGL ES Shading Language 1.00.
 *
 * A host initialises the library once, constructs one compiler per shader kind
 * and rule set, and compiles shader source with it as often as it likes. Each
 * compile leaves its results in the compiler until the next compile: the info
 * log, the desktop GLSL object code, and the active attributes and uniforms.
 *
 * Threading: constructions, compiles and every getter may run at the same
 * time on different threads with different handles; a handle is used by one
 * thread at a time. ShInitialize and ShFinalize run while no other call runs.
 */
#ifndef ESSLC_H
#define ESSLC_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define ESSLC_API __declspec(dllexport)
#else
#define ESSLC_API __attribute__((visibility("default")))
#endif

/* Shader kinds (GL enums). */
#define GL_FRAGMENT_SHADER 0x8B30
#define GL_VERTEX_SHADER 0x8B31

/* Selectors of ShGetInfo (GL enums). */
#define GL_INFO_LOG_LENGTH 0x8B84
#define GL_ACTIVE_UNIFORMS 0x8B86
#define GL_ACTIVE_UNIFORM_MAX_LENGTH 0x8B87
#define GL_SHADER_SOURCE_LENGTH 0x8B88
#define GL_ACTIVE_ATTRIBUTES 0x8B89
#define GL_ACTIVE_ATTRIBUTE_MAX_LENGTH 0x8B8A

/* Rule sets: SPEC_WEBGL selects the WebGL rules, any other value OpenGL ES 2.0.
 * Hosts pass any int here; in C++ the type is based on int so that every such
 * value is a valid ShaderSpec (the layout is the same as C's). */
#ifdef __cplusplus
#define ESSLC_INT_BASED : int
#else
#define ESSLC_INT_BASED
#endif
typedef enum ESSLC_INT_BASED {
  SPEC_GLES2 = 0x8B40,
  SPEC_WEBGL = 0x8B41
} ShaderSpec;

/* Option bits of ShCompile; other bits are ignored. */
typedef enum {
  OPT_VALIDATE_LOOP_INDEXING = 0x0001, /* WebGL loop and indexing limits; always on for SPEC_WEBGL */
  OPT_INTERMEDIATE_TREE = 0x0002,      /* append the intermediate tree to the info log */
  OPT_OBJECT_CODE = 0x0004,            /* translate to desktop GLSL */
  OPT_ATTRIBUTES_UNIFORMS = 0x0008,    /* list the active attributes and uniforms */
  OPT_ENFORCE_PACKING_RESTRICTIONS = 0x0010, /* uniforms and varyings must fit; always on for SPEC_WEBGL */
  OPT_OUTPUT_GLSL_150 = 0x0020,        /* object code in GLSL 1.50 for core-profile contexts */
  OPT_OUTPUT_GLSL_330 = 0x0040,        /* object code in GLSL 3.30 core; wins over OPT_OUTPUT_GLSL_150 */
  OPT_SOURCE_PATH = 0x0200             /* the first source string is a path, not source */
} CompileOptions;

/* Resource limits a compiler is built for; ShInitBuiltInResources gives the defaults. */
typedef struct {
  int maxVertexAttribs;             /* 8 */
  int maxVertexUniformVectors;      /* 128 */
  int maxVaryingVectors;            /* 8 */
  int maxVertexTextureImageUnits;   /* 0: vertex shaders have no texture lookups */
  int maxCombinedTextureImageUnits; /* 8 */
  int maxTextureImageUnits;         /* 8 */
  int maxFragmentUniformVectors;    /* 16 */
  int maxDrawBuffers;               /* 1: also the size of gl_FragData */
  int standardDerivatives;          /* 0: no dFdx, dFdy, fwidth nor GL_OES_standard_derivatives */
} BuiltInResources;

/* An opaque compiler. */
typedef void* CompilerHandle;

/* Prepares the library for the process and the calling thread; 1 on success. Harmless to repeat. */
ESSLC_API int ShInitialize(void);
/* Tears down the calling thread and the process set-up; 1 when all went cleanly. */
ESSLC_API int ShFinalize(void);
/* Fills resources with the default limits. */
ESSLC_API void ShInitBuiltInResources(BuiltInResources* resources);
/* Makes a compiler for GL_VERTEX_SHADER or GL_FRAGMENT_SHADER and a rule set; null on failure. */
ESSLC_API CompilerHandle ShConstructCompiler(int shaderKind, ShaderSpec spec, const BuiltInResources* resources);
/* Destroys a compiler; a null handle is ignored. */
ESSLC_API void ShDestruct(CompilerHandle handle);
/* Compiles numStrings source strings with the given option bits; 1 on success, 0 on failure. */
ESSLC_API int ShCompile(CompilerHandle handle, const char* const shaderStrings[], int numStrings, int compileOptions);
/* Writes one integer about the last compile, chosen by a GL_* selector above. */
ESSLC_API void ShGetInfo(CompilerHandle handle, int pname, int* params);
/* Copies the info log with its terminator; the buffer holds GL_INFO_LOG_LENGTH bytes. */
ESSLC_API void ShGetInfoLog(CompilerHandle handle, char* infoLog);
/* Copies the object code with its terminator; the buffer holds GL_SHADER_SOURCE_LENGTH bytes. */
ESSLC_API void ShGetObjectCode(CompilerHandle handle, char* objCode);
/* Reads active attribute index: name length, size, GL type and name (GL_ACTIVE_ATTRIBUTE_MAX_LENGTH bytes). */
ESSLC_API void ShGetActiveAttrib(CompilerHandle handle, int index, int* length, int* size, int* type, char* name);
/* Reads active uniform index: name length, size, GL type and name (GL_ACTIVE_UNIFORM_MAX_LENGTH bytes). */
ESSLC_API void ShGetActiveUniform(CompilerHandle handle, int index, int* length, int* size, int* type, char* name);

#ifdef __cplusplus
}
#endif

#endif /* ESSLC_H */
