// Input sources that replay tokens already scanned: a recorded stream, one
// pushed-back token, and a barrier that reads as the end of the input while
// a macro argument is prescanned.
#pragma once

#include "preprocessor/input_source.h"

namespace esslc {

struct TokenRecording;

// Runs when the stream is used up; answering false ends that read with -1.
using StreamEndAction = bool (*)();

// Replays the stream from its start; the stream stays owned by the caller.
void ReadFromTokenStream(TokenRecording* stream, const char* name, StreamEndAction endAction);
// The next scan returns this token and value once.
void PushBackToken(int token, const PreTokenValue* value);
InputSource* PushEofBarrier();
// Pops every source above the barrier, and the barrier.
void PopEofBarrier(InputSource* barrier);

}  // namespace esslc
