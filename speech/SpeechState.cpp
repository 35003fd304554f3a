/*
 * Defines the shared speech state, ready before any dynamic initializer runs.
 */
#include "speech/SpeechState.h"

constinit SpeechState g_speechState;
std::mutex& SpeechLock = *new std::mutex;
