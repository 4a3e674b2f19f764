// Recorded token streams: macro bodies and macro arguments, kept in a compact
// byte encoding and replayed token by token. A token is one code byte
// (codes above 256 as 0x80 plus their low seven bits), then for "(" its
// blank-before flag, for numbers their text ending in a zero byte (a float
// also its value's four bytes), for identifiers and strings their atom in
// four bytes. A stream lives within one parse, so its atoms stay valid, and
// a replayed name costs the same whatever its length.
#pragma once

#include <cstddef>

#include "preprocessor/input_source.h"

namespace esslc {

struct MemPool;

constexpr int kStreamBlockSize = 256;

struct StreamBlock {
  StreamBlock* next;
  int count;     // bytes used
  int position;  // read position
  unsigned char data[kStreamBlockSize];
};

struct TokenRecording {
  const char* name;
  StreamBlock* first;
  StreamBlock* current;  // the block being read
  StreamBlock* last;     // the block being appended to
  MemPool* pool;         // null for a heap stream
  // What the recording weighs against the argument budget: a token's code
  // byte, its "(" flag and its text with a zero byte, as if names and
  // strings were kept by their text, so the budget does not depend on how a
  // token is stored.
  std::size_t byteCount;
  TokenRecording* next;  // in the parse's list of kept headers
};

// In a pool: header and first block from the pool, later blocks from the
// heap, all released with the pool. Without one the stream is on the heap
// and released by DestroyStream.
TokenRecording* CreateStream(const char* name, MemPool* pool);
void DestroyStream(TokenRecording* stream);
// Frees the blocks and headers DestroyStream kept; called when the parse's
// state goes.
void ReleaseSpareStreams();
// Tokens that have no encoding (negative codes) are not recorded.
void AppendStreamToken(TokenRecording* stream, int token, const PreTokenValue* value);
void RestartStream(TokenRecording* stream);
// The next token, or -1 at the end of the stream.
int NextStreamToken(TokenRecording* stream, PreTokenValue* value);

}  // namespace esslc
