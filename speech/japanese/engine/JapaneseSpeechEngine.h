// Talvoro's Japanese speech engine, on Linux and Windows: the reading step
// turns the text into what is said (MeCab, naist-jdic, Open JTalk's accent
// rules), an HTS voice (HTS Engine) synthesises it, and the platform's
// player plays it (EnginePlatform: on Linux PulseAudio or a WAV file, and
// espeak-ng's voices after the HTS ones; on Windows waveOut). It offers the
// voices as tokens of the Speech Platform's voice category, with the
// platform's attributes (Language=411, Gender, Age, Name, Vendor): the HTS
// voices first (Mei Normal, the default), then the platform's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "speech/SpeechEngine.h"
#include "speech/japanese/engine/EnginePlatform.h"

// The category id under which the voices are offered.
inline constexpr char16_t kJapaneseVoiceCategoryId[] =
    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech Server\\v11.0\\Voices";

// How far playback has gone, for JapaneseEngineOptions::onPlayback. Texts are
// numbered as Speak counts them (VoiceStatus::lastStreamQueued).
struct PlaybackProgress {
  // The texts up to this one have gone wholly to the output.
  std::uint32_t textsPlayed = 0;
  // Audio went to the output just now, of texts after `soundAfter`.
  bool sound = false;
  std::uint32_t soundAfter = 0;
};

struct JapaneseEngineOptions {
  // Where speech goes, and what else the platform offers.
  EnginePlatform platform;
  // Non-empty: this voice (its Name attribute or its id, e.g. "mei_happy"
  // or "ja+f3") is listed first among the voices that match, and speaks
  // until SetVoice chooses another.
  std::string preferredVoice;
  // The folder of the HTS voices; empty: "voices" in the data folder.
  std::string voiceFolder;
  // Told once of each HTS voice file that is missing (when the voice folder
  // is first looked at), truncated or damaged (when the voice is first
  // used: the next voice speaks instead); those voices are left out. Empty:
  // the message goes to standard error. May be called on a thread of the
  // engine's.
  std::function<void(const std::string& message)> onVoiceProblem;
  // Told once of each data file that is missing or damaged, naming it: one
  // the reading step goes on without (emoji names, loanwords, corrections;
  // left out), or a dictionary that cannot load (nothing is said until it
  // can: a voice or token category made then fails). Empty: the message
  // goes to standard error. Set for the whole process; may be called on a
  // thread of the engine's.
  std::function<void(const std::string& message)> onDataProblem;
  // Scales the volume of every voice (0-100; the voice's own SetVolume
  // applies on top).
  int volume = 100;
  // Sets the engine up (the synthesisers and their voices, the dictionary)
  // on a thread of its own from creation on, so that the caller goes on at
  // once; the first voice or token category made waits for it. Otherwise
  // that happens on first use.
  bool setUpInBackground = false;
  // Told, as a text is synthesised, how many units of it are done and how
  // many it has (after each clause). Runs on a thread of the engine.
  std::function<void(std::size_t done, std::size_t size)> onProgress;
  // Called when the output breaks down (no audio server or device, the
  // server went away or stopped taking audio, the output file could not be
  // written), with a message; the text in progress then ends. Runs on a thread
  // of the engine and must return quickly without calling into the engine.
  std::function<void(const std::string& message)> onOutputError;
  // Told on a voice's player thread each time its audio goes to the output
  // (some 60 ms before it is heard) or a text has gone wholly to it; never
  // of texts dropped by Purge or a failure. Runs with the voice's lock held:
  // it must return quickly without calling into the engine.
  std::function<void(const PlaybackProgress& progress)> onPlayback;
};

// Makes the engine. Null, with `error` saying why, only when the output
// file cannot be created or the preferred voice does not exist. Without the
// dictionary, or with no voice at all (neither an HTS voice nor one of the
// platform's), the engine is still made: creating a voice or a token
// category then fails, so queued texts drain silently.
std::unique_ptr<SpeechEngine> CreateJapaneseSpeechEngine(
    const JapaneseEngineOptions& options, std::string& error);

// Sets `engine` (made by CreateJapaneseSpeechEngine) up now: the dictionary
// and the voice that speaks first, nothing else. False, with `error` saying
// what is missing, when it cannot speak; the engine is still usable and
// tries again on first use.
bool SetUpJapaneseSpeechEngine(SpeechEngine& engine, std::string& error);

// Whether the engine can speak here with `platform`'s voices: true, or
// false with `error` saying what is missing (the dictionary, or any voice:
// neither an HTS voice nor one of the platform's).
bool CheckJapaneseSpeech(const EnginePlatform& platform, std::string& error);

struct JapaneseVoiceDescription {
  std::string id;          // "mei_normal", "ja+f2"
  std::string attributes;  // "Language=411;Gender=Female;..." in UTF-8
};

// The voices the engine offers (with the voice folder of the data folder),
// in catalogue order: the HTS voices, then the platform's, female ones
// first.
std::vector<JapaneseVoiceDescription> ListJapaneseVoices(
    const EnginePlatform& platform);

// True when the engine offers a voice of that name (its Name attribute,
// without regard to ASCII case, or its id).
bool JapaneseVoiceExists(const EnginePlatform& platform,
                         const std::string& name);

// The kana that the engine hands to a kana voice (espeak-ng) for `text`, clause
// by clause (one clause a line). False, with `error`, when the dictionary is
// missing.
bool ReadForSpeech(std::u16string_view text, std::string& reading,
                   std::string& error);
