#include "speech/SpeechState.h"

constinit SpeechState g_speechState;
constinit std::mutex SpeechLock;
