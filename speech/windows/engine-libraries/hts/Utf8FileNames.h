/* Forced into HTS Engine's HTS_misc.c, after <stdio.h>: the one fopen of
 * HTS Engine (the voice files) takes its name as UTF-8, as the engine
 * gives it, instead of in the ANSI code page, which cannot spell a folder
 * with Japanese characters in it. The manifest's UTF-8 code page is not
 * enough: Windows before 1903 ignores it, and Wine 8 ignores it in a
 * manifest that also asks for Common Controls 6, as Talvoro.exe's does
 * (GetACP stays 1252). */
#pragma once

#include <stdio.h>

FILE* talvoro_hts_fopen(const char* name, const char* mode);

#define fopen talvoro_hts_fopen
