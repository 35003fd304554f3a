#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

/* A newly allocated UTF-16 copy of UTF-8 `text`; NULL when it is not
 * UTF-8. */
static wchar_t* WideCopy(const char* text) {
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, NULL, 0);
  if (units <= 0) return NULL;
  wchar_t* wide = malloc(sizeof(wchar_t) * (size_t)units);
  if (wide != NULL && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text,
                                          -1, wide, units) != units) {
    free(wide);
    wide = NULL;
  }
  return wide;
}

FILE* talvoro_hts_fopen(const char* name, const char* mode) {
  wchar_t* wideName = WideCopy(name);
  wchar_t* wideMode = WideCopy(mode);
  FILE* file = NULL;
  if (wideName != NULL && wideMode != NULL)
    file = _wfopen(wideName, wideMode);
  else
    file = fopen(name, mode); /* not UTF-8: the ANSI code page's */
  free(wideName);
  free(wideMode);
  return file;
}
