/*
 * A minimal graphics host: initialise once, construct a vertex and a fragment
 * compiler with the default resources, compile a pair of shaders from files,
 * and print what a host reads back: the info logs, the object code and the
 * active attributes and uniforms. Written in C to show that the header is C.
 *
 * Usage: esslc-host VERTEX_FILE FRAGMENT_FILE
 * Exit status: 0 when both shaders compiled, 1 when one failed, 2 on usage or
 * file errors.
 */
#include <esslc.h>
#include <stdio.h>
#include <stdlib.h>

static char* readFile(const char* path) {
  FILE* file = fopen(path, "rb");
  if (!file) return NULL;
  size_t capacity = 4096, length = 0;
  char* text = malloc(capacity);
  size_t got;
  while (text && (got = fread(text + length, 1, capacity - length - 1, file)) > 0) {
    length += got;
    if (capacity - length <= 1) {
      char* bigger = realloc(text, capacity * 2);
      if (!bigger) { free(text); text = NULL; break; }
      text = bigger;
      capacity *= 2;
    }
  }
  fclose(file);
  if (text) text[length] = '\0';
  return text;
}

/* Every text the library hands out is copied into a buffer of the length it reports. */
static void printText(CompilerHandle compiler, int lengthSelector, int isLog) {
  int length = 0;
  ShGetInfo(compiler, lengthSelector, &length);
  char* text = malloc((size_t)length);
  if (!text) return;
  if (isLog) ShGetInfoLog(compiler, text); else ShGetObjectCode(compiler, text);
  fputs(text, isLog ? stderr : stdout);
  free(text);
}

static void printVariables(CompilerHandle compiler, int countSelector, int maxLengthSelector, int attributes) {
  int count = 0, maxLength = 0;
  ShGetInfo(compiler, countSelector, &count);
  ShGetInfo(compiler, maxLengthSelector, &maxLength);
  char* name = malloc((size_t)maxLength);
  if (!name) return;
  for (int i = 0; i < count; ++i) {
    int length = 0, size = 0, type = 0;
    if (attributes) ShGetActiveAttrib(compiler, i, &length, &size, &type, name);
    else ShGetActiveUniform(compiler, i, &length, &size, &type, name);
    printf("%s %s 0x%04X %d\n", attributes ? "attribute" : "uniform", name, (unsigned)type, size);
  }
  free(name);
}

static int compileFile(CompilerHandle compiler, const char* path) {
  char* source = readFile(path);
  if (!source) {
    fprintf(stderr, "esslc-host: cannot read %s\n", path);
    return 2;
  }
  const char* strings[1] = {source};
  int ok = ShCompile(compiler, strings, 1, OPT_OBJECT_CODE | OPT_ATTRIBUTES_UNIFORMS);
  free(source);
  printf("// %s: %s\n", path, ok ? "compiled" : "failed");
  printText(compiler, GL_INFO_LOG_LENGTH, 1);
  printText(compiler, GL_SHADER_SOURCE_LENGTH, 0);
  printVariables(compiler, GL_ACTIVE_ATTRIBUTES, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, 1);
  printVariables(compiler, GL_ACTIVE_UNIFORMS, GL_ACTIVE_UNIFORM_MAX_LENGTH, 0);
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: esslc-host VERTEX_FILE FRAGMENT_FILE\n");
    return 2;
  }
  if (!ShInitialize()) {
    fprintf(stderr, "esslc-host: ShInitialize failed\n");
    return 2;
  }
  BuiltInResources resources;
  ShInitBuiltInResources(&resources);
  CompilerHandle vertex = ShConstructCompiler(GL_VERTEX_SHADER, SPEC_GLES2, &resources);
  CompilerHandle fragment = ShConstructCompiler(GL_FRAGMENT_SHADER, SPEC_GLES2, &resources);
  int status = 2;
  if (vertex && fragment) {
    int vertexStatus = compileFile(vertex, argv[1]);
    int fragmentStatus = compileFile(fragment, argv[2]);
    status = vertexStatus > fragmentStatus ? vertexStatus : fragmentStatus;
  } else {
    fprintf(stderr, "esslc-host: ShConstructCompiler failed\n");
  }
  ShDestruct(vertex);
  ShDestruct(fragment);
  ShFinalize();
  return status;
}
