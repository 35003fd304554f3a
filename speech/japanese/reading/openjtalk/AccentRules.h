// Our corrections to Open JTalk's accent sandhi, where Tokyo speakers
// phrase or accent otherwise than its rules say. Each runs on NJD right
// after the Open JTalk step it corrects.
#pragma once

#include <cstdio>  // njd.h names FILE without including it

extern "C" {
#include "njd.h"
}

// After njd_set_accent_phrase: which words start an accent phrase, and the
// chain rules that njd_set_accent_type then applies.
void AdjustAccentPhrases(NJD* njd);

// After njd_set_accent_type: nuclei its rules leave wrong.
void AdjustAccentTypes(NJD* njd);
