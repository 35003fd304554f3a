// What the platform gives the Japanese engine: where its speech goes, the
// voices it offers besides the HTS voices, and the conversion of sample
// rates. Linux: LinuxEnginePlatform (speech/linux/engine: PulseAudio or a
// WAV file, espeak-ng, sonic); Windows: waveOut and the HTS voices alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "speech/japanese/audio/AudioPlayer.h"
#include "speech/japanese/audio/RateConverter.h"
#include "speech/japanese/audio/SampleSink.h"
#include "speech/japanese/engine/VoiceCatalog.h"

// Makes the player of a voice, pulling from `source` at `sampleRate`,
// paused when `startPaused`; `id` is passed back with PlaybackFailed.
using PlayerMaker = std::function<std::unique_ptr<AudioPlayer>(
    PlaybackSource& source, std::uint64_t id, int sampleRate,
    bool startPaused)>;

struct EnginePlatform {
  // A live output (the audio server, waveOut): a voice's player is made at
  // the voice's own sample rate, again after it failed or when a voice of
  // another rate is chosen while nothing is queued. Empty: nothing can be
  // heard (creating a voice fails).
  PlayerMaker makePlayer;

  // An output into a file instead (talvoro-say --wav), when set: called
  // once as the engine is made, with the sample rate of the voice it starts
  // with, it opens the file and gives the maker of its players; an empty
  // maker, with `error`, when it cannot (the engine is then not made). The
  // file keeps that rate for every voice, and an HTS voice synthesises its
  // clauses on `fileThreads` threads side by side (0: one for each
  // processor the process may run on; the file is the same byte for byte).
  std::function<PlayerMaker(int sampleRate, std::string& error)> openFile;
  int fileThreads = 0;

  // Converts audio of one rate to another, handing it to `sink`, for a
  // voice that speaks into an output of another rate. Empty: no voice can
  // speak at another rate than the output's (its clauses are skipped, and
  // reported through onOutputError once), which holds where every voice
  // has the same rate (the HTS voices' 48 kHz).
  std::function<std::unique_ptr<RateConverter>(int fromRate, int toRate,
                                               SampleSink sink)>
      convertRate;

  // The voices offered after the HTS voices (espeak-ng's on Linux), asked
  // for when one of them is first needed, with their synthesisers; none,
  // with `problem` saying why, when they cannot speak. Empty: no others.
  std::function<std::vector<CatalogVoice>(std::string& problem)> moreVoices;
};
