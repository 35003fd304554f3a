/*
 * Runs the module on two threads: Run reads commands and answers them, while EventThread turns the
 * engine's playback reports into protocol events. Both hold lock_ whenever they touch the voice,
 * events_ or the output, and Run keeps it from a command's first line to its answer, so no event
 * can land in between. The engine's callbacks only queue reports under reportsMutex_. INIT has to
 * succeed before anything can be spoken, since it supplies the engine and the voices.
 */
#include "speechd/TalvoroModule.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include <utf8.h>

#include "TalvoroVersion.h"
#include "speech/japanese/engine/JapaneseVoice.h"
#include "speech/japanese/engine/JapaneseVoiceToken.h"
#include "speech/linux/engine/LinuxEnginePlatform.h"
#include "speechd/SpokenForms.h"
#include "speechd/SsmlText.h"
#include "speechd/Utf16.h"

namespace {

using namespace std::chrono_literals;

// A PAUSE waits this long for the next mark before it stops where it is.
constexpr auto kPauseWait = 3s;

// A voice without a synthesizer counts as not HTS.
bool IsHtsVoice(const CatalogVoice& voice) {
  return voice.synthesizer && voice.synthesizer->Takes() ==
                                  VoiceSynthesizer::Reading::kFullContextLabels;
}

// Invalid bytes become U+FFFD first, because utf8to16 throws on them.
std::u16string Utf16(std::string_view utf8) {
  std::string valid;
  utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid));
  return utf8::utf8to16(valid);
}

// What a CHAR, KEY or SOUND_ICON says, as one piece.
std::u16string ShortMessage(const ModuleRequest& request,
                            CapitalLetters capitals) {
  switch (request.kind) {
    case RequestKind::kChar: {
      // The protocol's word for a blank, which would otherwise be read as the letter s.
      if (request.text == "space") return CharacterName(U' ', capitals);
      const std::u16string text = Utf16(request.text);
      if (text.empty()) return {};
      std::size_t at = 0;
      // Only the first character is named; any text after it is dropped.
      return CharacterName(NextCodePoint(text, at), capitals);
    }
    case RequestKind::kKey:
      return KeyName(request.text);
    default:  // a sound icon: Talvoro has no sounds, it says the icon's name
      return Utf16(request.text);
  }
}

}  // namespace

// The thread starts in the body, when every member it uses has been built.
TalvoroModule::TalvoroModule(int outputFd, const ModuleConfig& config)
    : outputFd_(outputFd), config_(config) {
  eventThread_ = std::thread(&TalvoroModule::EventThread, this);
}

// The order matters. Speech is dropped first, then the event thread is told to end and joined,
// because it may still use voice_; only then do the voice, the voice tokens and the engine go.
// Neither mutex is held during the join, since the thread may need both to finish its round.
TalvoroModule::~TalvoroModule() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (voice_) voice_->Purge();
  }
  {
    std::lock_guard<std::mutex> lock(reportsMutex_);
    closing_ = true;
  }
  reportsChanged_.notify_all();
  eventThread_.join();
  voice_.reset();
  voices_.clear();
  engine_.reset();
}

// Returns when the input ends or fails, after QUIT, or once the output is broken.
void TalvoroModule::Run(int inputFd) {
  // Holds an unfinished line until a later read brings its LF.
  std::string pending;
  char buffer[65536];
  // Outlives a single read on purpose: a SPEAK whose body comes in several reads keeps lock_ until
  // its closing dot has been handled. It is released on return as well.
  std::unique_lock<std::mutex> held(lock_, std::defer_lock);
  while (true) {
    const ssize_t got = read(inputFd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // speech-dispatcher has gone
    pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t start = 0;
    for (std::size_t end = pending.find('\n'); end != std::string::npos;
         end = pending.find('\n', start)) {
      // A view into `pending`, which is why the lines already handled are erased only after the
      // inner loop.
      const std::string_view line(pending.data() + start, end - start);
      start = end + 1;
      if (!held.owns_lock()) held.lock();  // a command begins
      ModuleProtocolReader::Step step = reader_.TakeLine(line);
      if (!step.reply.empty()) Write(step.reply);
      if (step.request) {
        Handle(*step.request);
        held.unlock();
      }
      // Checked after every line, so commands that follow QUIT in the same read are not carried
      // out.
      if (quit_ || outputBroken_) return;
    }
    pending.erase(0, start);
  }
}

// Call with lock_ held, so that lines of the two threads do not mix. Goes on after a partial write
// or a signal; a failure sets outputBroken_, after which all output is dropped and Run returns at
// its next check.
void TalvoroModule::Write(const std::string& lines) {
  std::size_t done = 0;
  while (!outputBroken_ && done < lines.size()) {
    const ssize_t wrote =
        write(outputFd_, lines.data() + done, lines.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      outputBroken_ = true;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
}

// Runs with lock_ held by Run. STOP and PAUSE get no reply of their own; what they cause is told
// by events.
void TalvoroModule::Handle(const ModuleRequest& request) {
  switch (request.kind) {
    case RequestKind::kInit:
      if (const std::string problem = Init(); !problem.empty()) {
        Write(InitReply(false, problem));
      } else {
        Write(InitReply(true, "Talvoro " TALVORO_VERSION_TEXT));
      }
      break;
    case RequestKind::kAudio:
      Write(SettingsReply(request.kind, SetAudio(request)));
      break;
    case RequestKind::kLogLevel:
      Write(SettingsReply(request.kind, true));
      break;
    case RequestKind::kSet: {
      bool accepted = !request.malformed;
      // ApplySetting stands left of the && so that it runs for each setting, even after one was
      // refused: the good ones take effect although the reply is an error.
      for (const auto& [name, value] : request.settings)
        accepted = ApplySetting(settings_, name, value) && accepted;
      Write(SettingsReply(request.kind, accepted));
      break;
    }
    case RequestKind::kSpeak:
    case RequestKind::kChar:
    case RequestKind::kKey:
    case RequestKind::kSoundIcon:
      Speak(request);
      break;
    case RequestKind::kStop:
      Stop();
      break;
    case RequestKind::kPause:
      Pause();
      break;
    case RequestKind::kListVoices: {
      std::vector<ListedVoice> listed;
      for (const Voice& voice : voices_)
        listed.push_back({voice.name, "ja", "none"});
      Write(VoiceListReply(listed));
      break;
    }
    case RequestKind::kQuit:
      Write(QuitReply());
      quit_ = true;
      break;
    case RequestKind::kUnknown:
      Write(UnknownCommandReply());
      break;
  }
}

// Returns an empty string on success, else the reason for the INIT reply. A repeated INIT does
// nothing once engine_ is set; after a failure engine_ is still null, so the next INIT tries
// again.
std::string TalvoroModule::Init() {
  if (engine_) return {};
  JapaneseEngineOptions options;
  LinuxOutput output;
  output.applicationName = "Talvoro (speech-dispatcher)";
  options.platform = LinuxEnginePlatform(output);
  options.onVoiceProblem = [](const std::string& message) {
    std::cerr << "sd_talvoro: " << message << '\n';
  };
  // Called by the engine, so it only queues; EventThread does the work under lock_.
  options.onPlayback = [this](const PlaybackProgress& progress) {
    Report({progress, false});
  };
  options.onOutputError = [this](const std::string& message) {
    std::cerr << "sd_talvoro: " << message << '\n';
    Report({{}, true});
  };
  std::string error;
  std::unique_ptr<SpeechEngine> engine =
      CreateJapaneseSpeechEngine(options, error);
  std::unique_ptr<EngineTokenCategory> category =
      engine ? engine->CreateTokenCategory() : nullptr;
  // Covers both failures, since without an engine there is no category either.
  if (!category) {
    if (error.empty() && CheckJapaneseSpeech(options.platform, error))
      error = "the engine failed";
    return "Talvoro cannot speak: " + error;
  }
  category->SetId(kJapaneseVoiceCategoryId, false);
  std::vector<Voice> all;
  if (std::unique_ptr<EngineTokenEnum> tokens =
          category->EnumTokens(u"Language=411", u"")) {
    for (std::uint32_t i = 0;; ++i) {
      std::unique_ptr<EngineToken> token = tokens->Item(i);
      if (!token) break;
      const auto* ours = dynamic_cast<const JapaneseVoiceToken*>(token.get());
      if (ours == nullptr) continue;
      all.push_back({ours->Voice().id, std::move(token)});
    }
  }
  // The HTS voices, when there are any; espeak-ng's otherwise.
  for (Voice& voice : all) {
    // The static cast holds because `all` took only tokens that passed the dynamic cast above.
    const auto* token =
        static_cast<const JapaneseVoiceToken*>(voice.token.get());
    if (IsHtsVoice(token->Voice())) voices_.push_back(std::move(voice));
  }
  // Still whole at this point: entries are moved out of `all` only when they go into voices_.
  if (voices_.empty()) voices_ = std::move(all);
  if (voices_.empty()) return "Talvoro cannot speak: no Japanese voice";
  // Kept only now, so a set engine_ means that there is at least one voice.
  engine_ = std::move(engine);
  return {};
}

bool TalvoroModule::SetAudio(const ModuleRequest& request) {
  std::string method;
  std::string device;
  for (const auto& [name, value] : request.settings) {
    if (name == "audio_output_method") method = value;
    if (name == "audio_pulse_device") device = value;
  }
  // The module plays through its own stream, so that STOP is heard at once;
  // refusing the server's audio makes speech-dispatcher offer the next way.
  if (method == "server") return false;
  // PulseAudio's client library takes its default sink from this variable, so it is set only while
  // there is no voice yet.
  if (!device.empty() && device != "default" && !voice_)
    setenv("PULSE_SINK", device.c_str(), 1);
  // Creates the voice now, so that a failure shows in the answer to AUDIO and not first in a
  // message.
  return EnsureVoice();
}

// Creates the voice on first need and keeps it. False before a successful INIT.
bool TalvoroModule::EnsureVoice() {
  if (voice_) return true;
  if (!engine_ || engine_->CreateVoice(voice_) < 0 || !voice_) {
    voice_.reset();
    return false;
  }
  linuxVoice_ = dynamic_cast<JapaneseVoice*>(voice_.get());
  // Forgets the last choice, so that ApplySettings selects a voice on the new object.
  currentVoice_.clear();
  return true;
}

// Needs voice_, so it comes after EnsureVoice. Called for each message, which is how a SET takes
// effect from the next one on.
void TalvoroModule::ApplySettings() {
  voice_->SetRate(EngineRate(settings_.rate));
  voice_->SetVolume(EngineVolume(settings_.volume));
  if (linuxVoice_ != nullptr)
    linuxVoice_->SetPitch(PitchHalfTones(settings_.pitch));
  std::vector<std::string> names;
  for (const Voice& voice : voices_) names.push_back(voice.name);
  const std::string chosen = ChooseVoice(settings_, config_, names);
  // Selects a voice on the engine only when the choice has changed.
  if (chosen == currentVoice_) return;
  for (const Voice& voice : voices_) {
    if (voice.name == chosen) voice_->SetVoice(*voice.token);
  }
  currentVoice_ = chosen;
}

bool TalvoroModule::Speak(const ModuleRequest& request) {
  // Speech-dispatcher waits for the end of one message before it sends the
  // next; a message while one is spoken is an error of the protocol.
  if (events_.Active() || !EnsureVoice()) {
    Write(SpeakReply(false));
    return false;
  }
  ApplySettings();
  std::vector<SpokenPiece> pieces;
  if (request.kind == RequestKind::kSpeak) {
    pieces = ReadSsml(request.text);
    for (SpokenPiece& piece : pieces) {
      // Spelling takes the place of the punctuation mode, as SpellOut names the marks anyway.
      piece.text = settings_.spelling
                       ? SpellOut(piece.text, settings_.capitals)
                       : SpeakPunctuation(piece.text, settings_.punctuation);
    }
  } else {
    pieces.push_back({ShortMessage(request, settings_.capitals), {}});
  }
  VoiceStatus status;
  // Read before anything is queued, because the message's first stream is numbered from it: with 7
  // as the last one queued, events_ starts at 8.
  voice_->GetStatus(status);
  std::vector<std::vector<std::string>> marks;
  for (SpokenPiece& piece : pieces) {
    // Empty pieces are queued too, which keeps marks[i] in step with the i-th piece.
    voice_->Speak(piece.text.c_str());
    marks.push_back(std::move(piece.marksAfter));
  }
  // Reports may already be coming in, but EventThread cannot apply them until lock_ is free. So
  // they find the message started, and its BEGIN follows the reply below.
  events_.Start(status.lastStreamQueued + 1, std::move(marks));
  Write(SpeakReply(true));
  return true;
}

// Without a message in progress nothing is written.
void TalvoroModule::Stop() {
  if (!events_.Active()) return;
  Apply(events_.Stop());
}

void TalvoroModule::Pause() {
  if (!events_.Active()) return;
  events_.Pause();
  {
    std::lock_guard<std::mutex> lock(reportsMutex_);
    // Guarded by reportsMutex_ because EventThread reads and clears it outside lock_.
    pauseDeadline_ = std::chrono::steady_clock::now() + kPauseWait;
  }
  reportsChanged_.notify_one();
}

// Carries out what events_ decided; call with lock_ held. The events go out in their given order,
// in one Write.
void TalvoroModule::Apply(const MessageEvents::Reaction& reaction) {
  // Silence first, then the word that it is done.
  if (reaction.dropSpeech && voice_) voice_->Purge();
  std::string lines;
  for (const MessageEvent& event : reaction.events) {
    switch (event.kind) {
      case MessageEvent::kBegin:
        lines += BeginEvent();
        break;
      case MessageEvent::kIndexMark:
        lines += IndexMarkEvent(event.mark);
        break;
      case MessageEvent::kEnd:
        lines += EndEvent();
        break;
      case MessageEvent::kStop:
        lines += StopEvent();
        break;
      case MessageEvent::kPause:
        lines += PauseEvent();
        break;
    }
  }
  if (!lines.empty()) Write(lines);
}

// Takes only reportsMutex_, never lock_, so the engine's callback does not have to wait for a
// command to finish.
void TalvoroModule::Report(const EngineReport& report) {
  {
    std::lock_guard<std::mutex> lock(reportsMutex_);
    reports_.push_back(report);
  }
  reportsChanged_.notify_one();
}

void TalvoroModule::EventThread() {
  while (true) {
    std::deque<EngineReport> reports;
    bool pauseDue = false;
    {
      std::unique_lock<std::mutex> lock(reportsMutex_);
      const auto ready = [&] { return closing_ || !reports_.empty(); };
      if (pauseDeadline_) {
        reportsChanged_.wait_until(lock, *pauseDeadline_, ready);
      } else {
        reportsChanged_.wait(lock, ready);
      }
      if (closing_) return;
      // Takes the whole batch at once and lets reportsMutex_ go before asking for lock_. Pause
      // takes the two in the other order, so holding both here could deadlock.
      reports.swap(reports_);
      if (pauseDeadline_ &&
          std::chrono::steady_clock::now() >= *pauseDeadline_) {
        pauseDue = true;
        pauseDeadline_.reset();
      }
    }
    std::lock_guard<std::mutex> lock(lock_);
    // A failed output ends the message as a stop does, so speech-dispatcher is not left waiting
    // for its end.
    for (const EngineReport& report : reports)
      Apply(report.failed ? events_.Stop() : events_.Played(report.progress));
    // Asked again under lock_, since a report just applied or a command in the meantime may have
    // settled the pause.
    if (pauseDue && events_.Pausing()) Apply(events_.PauseNow());
  }
}
