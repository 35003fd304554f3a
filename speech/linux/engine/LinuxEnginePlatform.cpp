/*
 * Fills in the functions through which the engine reaches Linux audio, rate conversion and further
 * voices. An empty wavPath sets makePlayer; otherwise openFile and fileThreads are set instead.
 * The strings the functions need are copied into them, so the result does not depend on `output`
 * living on.
 */
#include "speech/linux/engine/LinuxEnginePlatform.h"

#include <memory>

#include "speech/linux/audio/PulsePlayer.h"
#include "speech/linux/audio/SampleRateConverter.h"
#include "speech/linux/audio/WavOutput.h"
#include "speech/linux/engine/EspeakVoiceCatalog.h"

EnginePlatform LinuxEnginePlatform(const LinuxOutput& output) {
  EnginePlatform platform;
  if (output.wavPath.empty()) {
    const std::string server = output.audioServer;
    const std::string name = output.applicationName;
    platform.makePlayer = [server, name](PlaybackSource& source,
                                         std::uint64_t id, int sampleRate,
                                         bool startPaused) {
      return std::make_unique<PulsePlayer>(
          source, id, PulseSettings{server, name, sampleRate}, startPaused);
    };
  } else {
    const std::string path = output.wavPath;
    platform.openFile = [path](int sampleRate,
                               std::string& error) -> PlayerMaker {
      // One file is opened here and shared by every player the returned maker builds, so their
      // speech ends up in the same WAV. The maker holds the file too, which keeps it alive between
      // players.
      std::shared_ptr<WavFile> file = WavFile::Create(path, sampleRate, error);
      if (!file) return nullptr;
      // The unnamed int is ignored, because the file's sample rate was settled when it was
      // created.
      return [file](PlaybackSource& source, std::uint64_t id, int,
                    bool startPaused) {
        return std::make_unique<WavPlayer>(source, id, file, startPaused);
      };
    };
    platform.fileThreads = output.wavThreads;
  }
  platform.convertRate = [](int fromRate, int toRate, SampleSink sink) {
    return std::make_unique<SampleRateConverter>(fromRate, toRate,
                                                 std::move(sink));
  };
  platform.moreVoices = EspeakCatalogVoices;
  return platform;
}
