// The Linux engine against a real PulseAudio server: the one that
// scripts/test.d/40-audio.sh starts (default sink "talvoro_test", a null
// sink), heard through the sink's monitor; and private servers of the test's
// own for the cases that kill the server.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "speech/japanese/engine/JapaneseSpeechEngine.h"
#include "speech/japanese/engine/tests/EngineTestSupport.h"
#include "speech/linux/audio/testing/MonitorRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr char16_t kSentence[] = u"今日は良い天気です。";
constexpr char kMonitor[] = "talvoro_test.monitor";

// Speech without pauses longer than a word gap, for pause and purge.
std::u16string SteadyText() {
  std::u16string text;
  for (int i = 0; i < 30; ++i) text += u"あいうえおかきくけこさしすせそ ";
  return text;
}

std::unique_ptr<SpeechEngine> MakeEngine(const std::string& server = "") {
  return MakeEngineWith(ServerOptions(server));
}

class AudioServerTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    recorder_ = MonitorRecorder::Start("", kMonitor, error);
    ASSERT_TRUE(recorder_) << error << " (is the test audio server running?)";
    engine_ = MakeEngine();
  }

  // Speaks `text` at `rate` to the end; the span of sound heard.
  milliseconds SpokenSpan(const std::u16string& text, int rate) {
    auto voice = MakeVoice(*engine_);
    voice->SetRate(rate);
    const auto start = Clock::now();
    voice->Speak(text.c_str());
    EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(30000)));
    std::this_thread::sleep_for(milliseconds(100));
    return recorder_->SoundSpan(start, Clock::now());
  }

  std::unique_ptr<MonitorRecorder> recorder_;
  std::unique_ptr<SpeechEngine> engine_;
};

TEST_F(AudioServerTest, SpeechArrivesAndDoneFollowsItsEnd) {
  auto voice = MakeVoice(*engine_);
  const auto start = Clock::now();
  voice->Speak(kSentence);
  ASSERT_TRUE(WaitForState(*voice, SPRS_IS_SPEAKING, milliseconds(2000)));
  ASSERT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
  const auto done = Clock::now();
  std::this_thread::sleep_for(milliseconds(300));

  const auto heard = recorder_->SoundSpan(start, Clock::now());
  EXPECT_GT(heard, milliseconds(1000));
  EXPECT_LT(heard, milliseconds(3000));
  // Done is reported once the speech has been heard, and soon after. (The
  // first stream on a server just started may be heard late.)
  EXPECT_FALSE(recorder_->HasSound(done + milliseconds(50), Clock::now()));
  const auto first = recorder_->FirstSound(start);
  ASSERT_TRUE(first);
  const auto silent = recorder_->SilenceFrom(*first + heard, milliseconds(100));
  ASSERT_TRUE(silent);
  EXPECT_LT(done - *silent, milliseconds(1000));
}

TEST_F(AudioServerTest, EachKindOfVoiceIsHeardAtItsOwnRate) {
  // Mei at 48 kHz, then espeak-ng's voice at 22,050 Hz through a stream
  // opened anew at that rate: played at the other rate, the same sentence
  // would last about twice or half as long.
  auto espeakToken = [&] {
    auto category = engine_->CreateTokenCategory();
    category->SetId(kJapaneseVoiceCategoryId, false);
    return category->EnumTokens(u"Language=411;Vendor=eSpeak NG", u"")->Item(0);
  };
  auto heardWith = [&](bool espeak) {
    auto voice = MakeVoice(*engine_);
    if (espeak) voice->SetVoice(*espeakToken());
    const auto start = Clock::now();
    voice->Speak(kSentence);
    EXPECT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
    std::this_thread::sleep_for(milliseconds(200));
    return recorder_->SoundSpan(start, Clock::now());
  };
  const auto mei = heardWith(false);
  const auto espeak = heardWith(true);
  // Sound heard, without the silences around it (Mei's WAV file: 1.54 s
  // with them, espeak-ng's 1.64 s).
  EXPECT_GT(mei, milliseconds(900));
  EXPECT_LT(mei, milliseconds(1700));
  EXPECT_GT(espeak, milliseconds(1100));
  EXPECT_LT(espeak, milliseconds(2000));
}

TEST_F(AudioServerTest, RateChangesHowLongSpeechLasts) {
  const std::u16string text = u"私は東京に住んでいます。";
  const auto fast = SpokenSpan(text, 10);
  const auto normal = SpokenSpan(text, 0);
  const auto slow = SpokenSpan(text, -10);
  EXPECT_GT(fast, milliseconds(200));
  EXPECT_LT(fast * 2, normal) << fast.count() << " " << normal.count();
  EXPECT_LT(normal * 2, slow) << normal.count() << " " << slow.count();
}

TEST_F(AudioServerTest, PauseSilencesAndResumeBringsItBack) {
  auto voice = MakeVoice(*engine_);
  const std::u16string text = SteadyText();
  voice->Speak(text.c_str());
  ASSERT_TRUE(WaitForState(*voice, SPRS_IS_SPEAKING, milliseconds(2000)));
  std::this_thread::sleep_for(milliseconds(600));
  const auto paused = Clock::now();
  voice->Pause();
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_NE(RunningState(*voice), SPRS_DONE);
  const auto resumed = Clock::now();
  voice->Resume();
  std::this_thread::sleep_for(milliseconds(600));
  voice->Purge();

  EXPECT_TRUE(recorder_->HasSound(paused - milliseconds(500), paused));
  // Heard to stop within a fraction of a second, and silent until resumed.
  EXPECT_FALSE(recorder_->HasSound(paused + milliseconds(200), resumed));
  const auto back = recorder_->FirstSound(resumed);
  ASSERT_TRUE(back);
  EXPECT_LT(*back - resumed, milliseconds(400));
}

TEST_F(AudioServerTest, PurgeSilencesAtOnceAndReportsDone) {
  auto voice = MakeVoice(*engine_);
  const std::u16string text = SteadyText();
  voice->Speak(text.c_str());
  voice->Speak(kSentence);
  ASSERT_TRUE(WaitForState(*voice, SPRS_IS_SPEAKING, milliseconds(2000)));
  std::this_thread::sleep_for(milliseconds(600));
  const auto purged = Clock::now();
  voice->Purge();
  EXPECT_EQ(RunningState(*voice), SPRS_DONE);
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_TRUE(recorder_->HasSound(purged - milliseconds(500), purged));
  EXPECT_FALSE(recorder_->HasSound(purged + milliseconds(200), Clock::now()));

  // The same voice speaks again afterwards.
  const auto again = Clock::now();
  voice->Speak(kSentence);
  ASSERT_TRUE(WaitForState(*voice, SPRS_DONE, milliseconds(10000)));
  EXPECT_TRUE(recorder_->HasSound(again, Clock::now()));
}

// A PulseAudio server of the test's own, which it may kill.
class PrivateAudioServer {
 public:
  explicit PrivateAudioServer(const std::filesystem::path& directory)
      : directory_(directory) {
    std::filesystem::create_directories(directory_ / "run");
    std::filesystem::permissions(directory_ / "run",
                                 std::filesystem::perms::owner_all);
  }
  ~PrivateAudioServer() { Kill(); }

  std::string Address() const {
    return "unix:" + (directory_ / "native").string();
  }

  // Starts the server and waits until it answers.
  bool Start() {
    const std::string socket = "module-native-protocol-unix socket=" +
                               (directory_ / "native").string();
    pid_ = fork();
    if (pid_ == 0) {
      setenv("XDG_RUNTIME_DIR", (directory_ / "run").c_str(), 1);
      setenv("HOME", directory_.c_str(), 1);
      const std::string log = (directory_ / "pulseaudio.log").string();
      freopen(log.c_str(), "a", stdout);
      freopen(log.c_str(), "a", stderr);
      execlp("pulseaudio", "pulseaudio", "--daemonize=no", "-n",
             "--exit-idle-time=-1", "--use-pid-file=no",
             "--load=module-null-sink sink_name=talvoro_test",
             ("--load=" + socket).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      std::string error;
      if (MonitorRecorder::Start(Address(), kMonitor, error)) return true;
      std::this_thread::sleep_for(milliseconds(50));
    }
    return false;
  }

  // Freezes the server: it keeps its connections but answers nothing.
  void Freeze() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
  }

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    kill(pid_, SIGCONT);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  std::filesystem::path directory_;
  pid_t pid_ = -1;
};

// A voice speaking a long text on a private server of the test's own,
// which the test then kills or freezes.
class AudioServerFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    engine_ = MakeEngine(server_.Address());
    voice_ = MakeVoice(*engine_);
    voice_->Speak(text_.c_str());
    ASSERT_TRUE(WaitForState(*voice_, SPRS_IS_SPEAKING, milliseconds(3000)));
  }

  ScratchDirectory directory_;
  PrivateAudioServer server_{directory_.Path()};
  const std::u16string text_ = SteadyText();
  std::unique_ptr<SpeechEngine> engine_;
  std::unique_ptr<EngineVoice> voice_;
};

TEST_F(AudioServerFaults, KilledServerEndsTheTextAndTheNextTextTriesAgain) {
  std::this_thread::sleep_for(milliseconds(300));

  server_.Kill();
  auto start = Clock::now();
  EXPECT_TRUE(WaitForState(*voice_, SPRS_DONE, milliseconds(3000)));
  EXPECT_LT(Clock::now() - start, milliseconds(1000));

  // With no server, a text ends at once too.
  voice_->Speak(kSentence);
  start = Clock::now();
  EXPECT_TRUE(WaitForState(*voice_, SPRS_DONE, milliseconds(3000)));
  EXPECT_LT(Clock::now() - start, milliseconds(1000));

  // Once the server is back, the same voice speaks again.
  ASSERT_TRUE(server_.Start());
  std::string error;
  auto recorder = MonitorRecorder::Start(server_.Address(), kMonitor, error);
  ASSERT_TRUE(recorder) << error;
  const auto again = Clock::now();
  voice_->Speak(kSentence);
  ASSERT_TRUE(WaitForState(*voice_, SPRS_DONE, milliseconds(10000)));
  // This server has no keep-alive stream, so its monitor may lag behind.
  const auto deadline = Clock::now() + milliseconds(3000);
  while (!recorder->HasSound(again, Clock::now()) && Clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(50));
  EXPECT_TRUE(recorder->HasSound(again, Clock::now()));
}

TEST_F(AudioServerFaults, FrozenServerEndsTheTextWithinSeconds) {
  server_.Freeze();
  EXPECT_TRUE(WaitForState(*voice_, SPRS_DONE, milliseconds(6000)));
  // A new text on the frozen server gives up too, and the voice is
  // released without waiting on the server.
  voice_->Speak(kSentence);
  EXPECT_TRUE(WaitForState(*voice_, SPRS_DONE, milliseconds(6000)));
  const auto start = Clock::now();
  voice_.reset();
  EXPECT_LT(Clock::now() - start, milliseconds(1000));
}

TEST_F(AudioServerFaults, KilledServerDoesNotHangAPausedVoiceOrItsRelease) {
  voice_->Pause();
  server_.Kill();
  EXPECT_TRUE(WaitForState(*voice_, SPRS_DONE, milliseconds(3000)));
  const auto start = Clock::now();
  voice_.reset();
  engine_.reset();
  EXPECT_LT(Clock::now() - start, milliseconds(1000));
}

}  // namespace
