// How the module says what is not plain text: a character by its name
// (CHAR, spelling), a key (KEY), and punctuation marks by name as the
// punctuation mode asks. Japanese names throughout: Latin letters as
// Japanese speakers name them, kana as themselves.
#pragma once

#include <string>
#include <string_view>

enum class PunctuationMode { kNone, kSome, kMost, kAll };
enum class CapitalLetters { kNone, kSpell, kIcon };

// The name of one character ("a" エー, "1" イチ, "ゃ" チイサイヤ, " "
// スペース); with `capitals` other than kNone a capital letter is said as one
// (オオモジ エー). A character without a name of its own is itself.
std::u16string CharacterName(char32_t c, CapitalLetters capitals);

// `text` letter by letter: each character's name, a pause between them;
// spaces are left out.
std::u16string SpellOut(std::u16string_view text, CapitalLetters capitals);

// `text` with the punctuation marks that `mode` reads said by name; a mark
// that ends a clause keeps its pause after the name.
std::u16string SpeakPunctuation(std::u16string_view text, PunctuationMode mode);

// A key name of the protocol ("a", "shift_a", "control_alt_delete",
// "kp-enter", "space") as it is said.
std::u16string KeyName(std::string_view key);
