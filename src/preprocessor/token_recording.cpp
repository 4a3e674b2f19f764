/*
 * Writes tokens into chains of 256-byte blocks and reads them back. AppendStreamToken and
 * NextStreamToken first try to work in place within one block and otherwise go byte by byte
 * through helpers that cross block borders. Both ways must keep to the same byte layout, since a
 * token written by one may be read by the other. Writing moves last and count, reading moves
 * current and position, and RestartStream begins a further replay.
 */
#include "preprocessor/token_recording.h"

#include <cstring>

#include "platform/host_allocator.h"
#include "platform/inlining.h"
#include "preprocessor/atom_table.h"
#include "preprocessor/mem_pool.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/scanner.h"

namespace esslc {

namespace {

// Codes below 0x80 are stored as they are. For a higher code, adding 128 to the stored byte
// restores it: 258 has the low seven bits 2, is stored as 130 and is read back as 130 + 128 = 258.
constexpr int kCodeMarker = 0x80;

void InitBlock(StreamBlock* block) {
  block->next = nullptr;
  block->count = 0;
  block->position = 0;
}

// Macro arguments are recorded into heap streams that go when their call
// has been read: their blocks and headers are kept for the parse's next ones
// in the parse state's lists of spares, linked through their `next`
// (ReleaseSpareStreams frees them). Outside a parse nothing is kept.
template <typename T>
T* TakeSpare(T* PreprocessorState::*spares) {
  // A reused item still holds its old fields, so the callers must initialise it.
  T* item = cpp ? cpp->*spares : nullptr;
  if (!item) return static_cast<T*>(hostAllocateOrAbort(sizeof(T)));
  cpp->*spares = item->next;
  return item;
}

template <typename T>
void KeepSpare(T* PreprocessorState::*spares, T* item) {
  if (!cpp) {
    hostFree(item);
    return;
  }
  item->next = cpp->*spares;
  cpp->*spares = item;
}

template <typename T>
void FreeSpares(T* PreprocessorState::*spares) {
  while (T* item = cpp->*spares) {
    // The list head moves on before the free, because the link lies inside the item.
    cpp->*spares = item->next;
    hostFree(item);
  }
}

StreamBlock* NewHeapBlock() {
  StreamBlock* block = TakeSpare(&PreprocessorState::spareBlocks);
  InitBlock(block);
  return block;
}

void DropHeapBlock(StreamBlock* block) { KeepSpare(&PreprocessorState::spareBlocks, block); }

// Frees the blocks after the first, which alone comes from the pool.
void FreeLaterBlocks(void* argument) {
  auto* stream = static_cast<TokenRecording*>(argument);
  StreamBlock* block = stream->first->next;
  while (block) {
    StreamBlock* next = block->next;
    DropHeapBlock(block);
    block = next;
  }
  stream->first->next = nullptr;
}

void AppendByte(TokenRecording* stream, int byte) {
  StreamBlock* block = stream->last;
  // A token's bytes may be split between two blocks here. The added block is a heap block even for
  // a pool stream, which is why such a stream registers FreeLaterBlocks.
  if (block->count == kStreamBlockSize) {
    block->next = NewHeapBlock();
    block = stream->last = block->next;
  }
  block->data[block->count++] = static_cast<unsigned char>(byte);
}

void AppendBytes(TokenRecording* stream, const void* bytes, int count) {
  const auto* from = static_cast<const unsigned char*>(bytes);
  for (int i = 0; i < count; ++i) AppendByte(stream, from[i]);
}

void AppendText(TokenRecording* stream, const char* text) {
  std::size_t length = std::strlen(text);
  // The zero byte is recorded too, since NextText stops at it: "12" takes three bytes.
  AppendBytes(stream, text, static_cast<int>(length) + 1);
  stream->byteCount += length + 1;
}

void AppendAtom(TokenRecording* stream, int atom) {
  AppendBytes(stream, &atom, sizeof atom);
  // Four bytes are stored, but the count grows by the text's length plus one: 4 for a three-letter
  // name, 11 for a ten-letter one.
  stream->byteCount += AtomView(&atable, atom).size() + 1;
}

// -1 at the end of the stream.
int NextByte(TokenRecording* stream) {
  StreamBlock* block = stream->current;
  if (block->position < block->count) return block->data[block->position++];
  while (block->position >= block->count) {
    if (!block->next) return -1;
    block = stream->current = block->next;
    // A block keeps the position an earlier replay left in it, and RestartStream rewinds only the
    // first one, so each later block is rewound on entry.
    block->position = 0;
  }
  return block->data[block->position++];
}

// Bytes that were recorded with AppendBytes.
void NextBytes(TokenRecording* stream, void* bytes, int count) {
  auto* to = static_cast<unsigned char*>(bytes);
  StreamBlock* block = stream->current;
  if (block->count - block->position >= count) {
    std::memcpy(to, block->data + block->position, static_cast<std::size_t>(count));
    block->position += count;
    return;
  }
  // The value straddles blocks: with two of four bytes left here, the other two come from the next
  // block.
  for (int i = 0; i < count; ++i) to[i] = static_cast<unsigned char>(NextByte(stream));
}

int NextAtom(TokenRecording* stream) {
  int atom;
  NextBytes(stream, &atom, sizeof atom);
  return atom;
}

// Reads a zero-terminated text, keeping at most `room` - 1 characters.
void NextText(TokenRecording* stream, char* text, int room) {
  int length = 0;
  for (int byte = NextByte(stream); byte > 0; byte = NextByte(stream)) {
    // Characters that do not fit are still read, so that the stream stands at the next item
    // afterwards.
    if (length < room - 1) text[length++] = static_cast<char>(byte);
  }
  text[length] = '\0';
}

// Codes 128 to 256 are refused as well, because a byte from 0x80 up is read as a code above 256:
// 200 would come back as 328.
bool IsEncodable(int token) { return (token >= 0 && token < kCodeMarker) || (token > 256 && token <= kLastTokenCode); }

}  // namespace

TokenRecording* CreateStream(const char* name, MemPool* pool) {
  TokenRecording* stream;
  StreamBlock* first;
  if (pool) {
    stream = static_cast<TokenRecording*>(PoolAlloc(pool, sizeof(TokenRecording)));
    first = static_cast<StreamBlock*>(PoolAlloc(pool, sizeof(StreamBlock)));
  } else {
    stream = TakeSpare(&PreprocessorState::spareStreams);
    first = NewHeapBlock();
  }
  InitBlock(first);
  *stream = TokenRecording{name, first, first, first, pool, 0, nullptr};
  if (pool) PoolAddCleanup(pool, FreeLaterBlocks, stream);
  return stream;
}

void DestroyStream(TokenRecording* stream) {
  // A pool stream is left alone, as its memory goes with the pool.
  if (!stream || stream->pool) return;
  StreamBlock* block = stream->first;
  while (block) {
    // The link is read first, because dropping the block either frees it or relinks it into the
    // list of spares.
    StreamBlock* next = block->next;
    DropHeapBlock(block);
    block = next;
  }
  KeepSpare(&PreprocessorState::spareStreams, stream);
}

// Must run while cpp still points at the state whose lists are to be emptied. Streams dropped
// later under that state would fill the lists again.
void ReleaseSpareStreams() {
  if (!cpp) return;
  FreeSpares(&PreprocessorState::spareBlocks);
  FreeSpares(&PreprocessorState::spareStreams);
}

void AppendStreamToken(TokenRecording* stream, int token, const PreTokenValue* value) {
  if (!IsEncodable(token)) return;
  // Names and operators that fit the block being appended to are written
  // there at once.
  StreamBlock* last = stream->last;
  bool name = token == TOKEN_IDENT || token == TOKEN_TYPE_IDENT;
  bool plain = name || (token != TOKEN_INT_CONST && token != TOKEN_FLOAT_CONST && token != TOKEN_STRING_CONST);
  // The longest plain token is a name, with one code byte and four atom bytes, so five bytes must
  // be free. With count at 251 it is written in place; at 252 it takes the path below, which can
  // split it.
  if (plain && kStreamBlockSize - last->count > static_cast<int>(sizeof(int))) {
    unsigned char* at = last->data + last->count;
    at[0] = static_cast<unsigned char>(token < kCodeMarker ? token : kCodeMarker + (token & 0x7F));
    last->count += 1;
    stream->byteCount += 1;
    if (name) {
      std::memcpy(at + 1, &value->atom, sizeof value->atom);
      last->count += static_cast<int>(sizeof value->atom);
      stream->byteCount += AtomView(&atable, value->atom).size() + 1;
    } else if (token == '(') {
      at[1] = value->intValue ? 1 : 0;
      last->count += 1;
      stream->byteCount += 1;
    }
    return;
  }
  AppendByte(stream, token < kCodeMarker ? token : kCodeMarker + (token & 0x7F));
  ++stream->byteCount;
  switch (token) {
    case '(':
      AppendByte(stream, value->intValue ? 1 : 0);
      ++stream->byteCount;
      break;
    case TOKEN_INT_CONST:
      AppendText(stream, value->text);
      break;
    case TOKEN_FLOAT_CONST:
      AppendText(stream, value->text);
      AppendBytes(stream, &value->floatValue, sizeof value->floatValue);
      break;
    case TOKEN_IDENT:
    case TOKEN_STRING_CONST:
    case TOKEN_TYPE_IDENT:
      AppendAtom(stream, value->atom);
      break;
    default:
      break;
  }
}

// The read position lives in the stream itself, so a stream has one reader at a time: restarting
// it also sends a replay under way back to its start.
void RestartStream(TokenRecording* stream) {
  stream->current = stream->first;
  stream->first->position = 0;
}

namespace {

// Any token, byte by byte across blocks; kept out of line so that the
// in-place decoding stays a small leaf function.
ESSLC_NOINLINE int NextStreamTokenSlowly(TokenRecording* stream, PreTokenValue* value) {
  int token = NextByte(stream);
  if (token < 0) return kEndOfInput;
  if (token >= kCodeMarker) token += 128;
  value->intValue = 0;
  switch (token) {
    case '(':
      value->intValue = NextByte(stream) > 0 ? 1 : 0;
      return token;
    case TOKEN_INT_CONST:
      NextText(stream, value->text, kMaxTokenText + 1);
      // Only the text of an integer is recorded, so its value is worked out again here; a float's
      // value is read from its own bytes.
      value->intValue = IntegerTextValue(value->text);
      return token;
    case TOKEN_FLOAT_CONST:
      NextText(stream, value->text, kMaxTokenText + 1);
      NextBytes(stream, &value->floatValue, sizeof value->floatValue);
      return token;
    case TOKEN_IDENT:
    case TOKEN_TYPE_IDENT:
      value->atom = NextAtom(stream);
      // A type name is replayed as a plain identifier, here and in the in-place path alike.
      return TOKEN_IDENT;
    case TOKEN_STRING_CONST:
      value->atom = NextAtom(stream);
      return token;
    default:
      return token;
  }
}

}  // namespace

int NextStreamToken(TokenRecording* stream, PreTokenValue* value) {
  // Most replayed tokens are names and operators that lie whole in the block
  // being read: they are decoded in place.
  StreamBlock* block = stream->current;
  if (block->position == block->count && !block->next) return kEndOfInput;
  // With more than four bytes left, a code byte and a whole atom surely lie in this block. A
  // shorter rest, such as a single last ";", goes to the slow path, which gives the same result.
  if (block->count - block->position > static_cast<int>(sizeof(int))) {
    const unsigned char* at = block->data + block->position;
    int code = at[0] >= kCodeMarker ? at[0] + 128 : at[0];
    if (code == TOKEN_IDENT || code == TOKEN_TYPE_IDENT) {
      value->intValue = 0;
      std::memcpy(&value->atom, at + 1, sizeof value->atom);
      block->position += 1 + static_cast<int>(sizeof value->atom);
      return TOKEN_IDENT;
    }
    if (code == '(') {
      value->intValue = at[1] > 0 ? 1 : 0;
      block->position += 2;
      return code;
    }
    if (code != TOKEN_INT_CONST && code != TOKEN_FLOAT_CONST && code != TOKEN_STRING_CONST) {
      value->intValue = 0;
      block->position += 1;
      return code;
    }
  }
  // Nothing has been consumed at this point, so the slow path reads the code byte again from the
  // same position.
  return NextStreamTokenSlowly(stream, value);
}

}  // namespace esslc
