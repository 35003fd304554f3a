// talvoro-engine-probe OUTPUT VOICE RATE TEXT_FILE: speaks the UTF-8 text of
// TEXT_FILE with the Japanese engine's voice VOICE (its id: mei_normal,
// m001) at RATE (-10..10), through a player that writes every sample it
// pulls to OUTPUT as raw PCM (16-bit little-endian, mono, the voice's rate),
// as fast as the engine makes them. Exit code 0 once the text has been
// spoken whole, 1 otherwise (with a message on standard error).
//
// It runs the engine as the Windows program does, with a player of its own
// in place of waveOut, so that its samples can be compared with Linux's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

#include <utf8.h>

#include "speech/japanese/audio/FilePlayer.h"
#include "speech/japanese/engine/JapaneseSpeechEngine.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "talvoro-engine-probe: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    return Fail("usage: talvoro-engine-probe OUTPUT VOICE RATE TEXT_FILE");
  }
  std::ifstream in(argv[4], std::ios::binary);
  const std::string utf8((std::istreambuf_iterator<char>(in)),
                         std::istreambuf_iterator<char>());
  if (!in || !utf8::is_valid(utf8.begin(), utf8.end()))
    return Fail(std::string("cannot read UTF-8 text from ") + argv[4]);
  const std::u16string text = utf8::utf8to16(utf8);

  std::shared_ptr<std::FILE> output(std::fopen(argv[1], "wb"), std::fclose);
  if (!output) return Fail(std::string("cannot write ") + argv[1]);

  std::mutex mutex;
  std::string outputError;
  JapaneseEngineOptions options;
  options.preferredVoice = argv[2];
  options.platform.makePlayer = [output](PlaybackSource& source,
                                         std::uint64_t id, int,
                                         bool startPaused) {
    return std::make_unique<FilePlayer>(
        source, id,
        [output](const std::int16_t* samples, std::size_t count) {
          return std::fwrite(samples, sizeof samples[0], count, output.get()) ==
                 count;
        },
        "cannot write the output file", startPaused);
  };
  options.onOutputError = [&](const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex);
    outputError = message;
  };
  std::string error;
  std::unique_ptr<SpeechEngine> engine =
      CreateJapaneseSpeechEngine(options, error);
  if (!engine || !SetUpJapaneseSpeechEngine(*engine, error)) return Fail(error);
  std::unique_ptr<EngineVoice> voice;
  if (engine->CreateVoice(voice) < 0) return Fail("no voice");
  voice->SetRate(std::atoi(argv[3]));
  if (voice->Speak(text.c_str()) < 0) return Fail("the text was refused");

  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  VoiceStatus status;
  while (voice->GetStatus(status) && status.runningState != SPRS_DONE) {
    if (std::chrono::steady_clock::now() > limit) return Fail("not done");
    voice->WaitForChange(std::chrono::milliseconds(100));
  }
  voice.reset();  // its player has written everything
  std::lock_guard<std::mutex> lock(mutex);
  if (!outputError.empty()) return Fail(outputError);
  return 0;
}
