// The Speech Platform's COM declarations (mingw-w64's sapi.h) for code that
// also includes speech/SpeechEngine.h. sapi.h declares SPRS_DONE and
// SPRS_IS_SPEAKING as enumerators of SPRUNSTATE, which would clash with the
// engine interface's constants of the same names and values; here the
// enumerators are renamed SAPI_SPRS_DONE and SAPI_SPRS_IS_SPEAKING.
#pragma once

#include <objbase.h>
#include <windows.h>

#define SPRS_DONE SAPI_SPRS_DONE
#define SPRS_IS_SPEAKING SAPI_SPRS_IS_SPEAKING
#include <sapi.h>
#undef SPRS_DONE
#undef SPRS_IS_SPEAKING

#include "speech/SpeechEngine.h"

static_assert(SAPI_SPRS_DONE == SPRS_DONE);
static_assert(SAPI_SPRS_IS_SPEAKING == SPRS_IS_SPEAKING);
