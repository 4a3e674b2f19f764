#include "preprocessor/token_recording.h"

#include <cstring>

#include "platform/host_allocator.h"
#include "preprocessor/atom_table.h"
#include "preprocessor/mem_pool.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/scanner.h"

namespace esslc {

namespace {

constexpr int kCodeMarker = 0x80;

void InitBlock(StreamBlock* block) {
  block->next = nullptr;
  block->count = 0;
  block->position = 0;
}

StreamBlock* NewHeapBlock() {
  auto* block = static_cast<StreamBlock*>(hostAllocateOrAbort(sizeof(StreamBlock)));
  InitBlock(block);
  return block;
}

// Frees the blocks after the first, which alone comes from the pool.
void FreeLaterBlocks(void* argument) {
  auto* stream = static_cast<TokenRecording*>(argument);
  StreamBlock* block = stream->first->next;
  while (block) {
    StreamBlock* next = block->next;
    hostFree(block);
    block = next;
  }
  stream->first->next = nullptr;
}

void AppendByte(TokenRecording* stream, int byte) {
  StreamBlock* block = stream->last;
  if (block->count == kStreamBlockSize) {
    block->next = NewHeapBlock();
    block = stream->last = block->next;
  }
  block->data[block->count++] = static_cast<unsigned char>(byte);
  ++stream->byteCount;
}

void AppendText(TokenRecording* stream, const char* text) {
  for (const char* p = text; *p; ++p) AppendByte(stream, static_cast<unsigned char>(*p));
  AppendByte(stream, 0);
}

// -1 at the end of the stream.
int NextByte(TokenRecording* stream) {
  StreamBlock* block = stream->current;
  while (block->position >= block->count) {
    if (!block->next) return -1;
    block = stream->current = block->next;
    block->position = 0;
  }
  return block->data[block->position++];
}

// Reads a zero-terminated text, keeping at most `room` - 1 characters.
void NextText(TokenRecording* stream, char* text, int room) {
  int length = 0;
  for (int byte = NextByte(stream); byte > 0; byte = NextByte(stream)) {
    if (length < room - 1) text[length++] = static_cast<char>(byte);
  }
  text[length] = '\0';
}

bool IsEncodable(int token) { return (token >= 0 && token < kCodeMarker) || (token > 256 && token <= kLastTokenCode); }

}  // namespace

TokenRecording* CreateStream(const char* name, MemPool* pool) {
  TokenRecording* stream;
  StreamBlock* first;
  if (pool) {
    stream = static_cast<TokenRecording*>(PoolAlloc(pool, sizeof(TokenRecording)));
    first = static_cast<StreamBlock*>(PoolAlloc(pool, sizeof(StreamBlock)));
  } else {
    stream = static_cast<TokenRecording*>(hostAllocateOrAbort(sizeof(TokenRecording)));
    first = NewHeapBlock();
  }
  InitBlock(first);
  *stream = TokenRecording{name, first, first, first, pool, 0};
  if (pool) PoolAddCleanup(pool, FreeLaterBlocks, stream);
  return stream;
}

void DestroyStream(TokenRecording* stream) {
  if (!stream || stream->pool) return;
  StreamBlock* block = stream->first;
  while (block) {
    StreamBlock* next = block->next;
    hostFree(block);
    block = next;
  }
  hostFree(stream);
}

void AppendStreamToken(TokenRecording* stream, int token, const PreTokenValue* value) {
  if (!IsEncodable(token)) return;
  AppendByte(stream, token < kCodeMarker ? token : kCodeMarker + (token & 0x7F));
  switch (token) {
    case '(':
      AppendByte(stream, value->intValue ? 1 : 0);
      break;
    case TOKEN_INT_CONST:
    case TOKEN_FLOAT_CONST:
      AppendText(stream, value->text);
      break;
    case TOKEN_IDENT:
    case TOKEN_STRING_CONST:
    case TOKEN_TYPE_IDENT:
      AppendText(stream, AtomText(&atable, value->atom));
      break;
    default:
      break;
  }
}

void RestartStream(TokenRecording* stream) {
  stream->current = stream->first;
  stream->first->position = 0;
}

int NextStreamToken(TokenRecording* stream, PreTokenValue* value) {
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
      value->intValue = IntegerTextValue(value->text);
      return token;
    case TOKEN_FLOAT_CONST: {
      NextText(stream, value->text, kMaxTokenText + 1);
      bool overflow = false;
      value->floatValue = NarrowToFloat(TextAsDouble(value->text), &overflow);
      return token;
    }
    case TOKEN_IDENT:
    case TOKEN_TYPE_IDENT: {
      char text[kMaxTokenText + 1];
      NextText(stream, text, sizeof text);
      value->atom = InternString(&atable, text);
      return TOKEN_IDENT;
    }
    case TOKEN_STRING_CONST: {
      char text[kMaxStringText + 1];
      NextText(stream, text, sizeof text);
      value->atom = InternString(&atable, text);
      return token;
    }
    default:
      return token;
  }
}

}  // namespace esslc
