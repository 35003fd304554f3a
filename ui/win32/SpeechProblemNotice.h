// Says, once per run, that nothing can be spoken (no voice, no dictionary,
// no audio device), instead of leaving the user before a silent window: a
// message box in the program's own style, a Japanese sentence, with the
// engine's reason under it. It shows on a thread of its own, so the caller
// (any thread, the engine's included) returns at once and the window stays
// usable.
#pragma once

#include <string>
#include <string_view>

// The sentences, for each kind of problem.
inline constexpr char16_t kNoVoiceMessage[] = u"読み上げる音声がありません";
inline constexpr char16_t kNoAudioMessage[] = u"音声を出力できません";

// `reason`: UTF-8, may be empty. Later calls do nothing.
void NoticeSpeechProblem(std::u16string_view sentence,
                         const std::string& reason);
