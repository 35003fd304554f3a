// Class and interface identifiers of the Speech Platform 11 runtime. The
// class identifiers differ from the desktop SAPI's (whose CLSID_SpVoice the
// Windows SDK headers declare), hence a namespace of their own.
#pragma once

#include <windows.h>

namespace speech_platform {

// {D941651C-44E6-4C17-BADF-C36826FC3424}
inline constexpr CLSID CLSID_SpVoice = {
    0xD941651C,
    0x44E6,
    0x4C17,
    {0xBA, 0xDF, 0xC3, 0x68, 0x26, 0xFC, 0x34, 0x24}};
// {6C44DF74-72B9-4992-A1EC-EF996E0422D4}
inline constexpr IID IID_ISpVoice = {
    0x6C44DF74,
    0x72B9,
    0x4992,
    {0xA1, 0xEC, 0xEF, 0x99, 0x6E, 0x04, 0x22, 0xD4}};
// {BF86F6C4-F9CE-441A-821A-415A76B86D79}
inline constexpr CLSID CLSID_SpObjectTokenCategory = {
    0xBF86F6C4,
    0xF9CE,
    0x441A,
    {0x82, 0x1A, 0x41, 0x5A, 0x76, 0xB8, 0x6D, 0x79}};
// {2D3D3845-39AF-4850-BBF9-40B49780011D}
inline constexpr IID IID_ISpObjectTokenCategory = {
    0x2D3D3845,
    0x39AF,
    0x4850,
    {0xBB, 0xF9, 0x40, 0xB4, 0x97, 0x80, 0x01, 0x1D}};

}  // namespace speech_platform
