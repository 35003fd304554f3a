// Read, Clear, Pause, Resume and STOP against the stand-in runtime, seen
// through its log: what the voice was told, in which order, and when.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "tests/win32/Check.h"
#include "tests/win32/driver/DriverChecks.h"
#include "tests/win32/driver/StandInLogReader.h"

using namespace std::chrono_literals;

namespace {

// The values index TalvoroWindows::buttons, so their order must stay that of the buttons.
enum Button { READ, CLEAR, PAUSE, RESUME, STOP, EXIT };

// The stand-in speaks each UTF-16 unit for this long at rate 0
// (TALVORO_STANDIN_MS_PER_UNIT, which the test stage sets).
constexpr long kMsPerUnit = 40;

// SendMessageW returns once the button has handled the click, so successive clicks arrive in
// order; the speaking itself is awaited through the log.
void Click(const TalvoroWindows& windows, Button button) {
  SendMessageW(windows.buttons[button], BM_CLICK, 0, 0);
}

void Read(const TalvoroWindows& windows, const std::wstring& text) {
  SetText(windows.textBox, text);
  Click(windows, READ);
}

// Whole milliseconds, cut off and not rounded: 1999 microseconds give "1 ms".
std::string Milliseconds(long long microseconds) {
  return std::to_string(microseconds / 1000) + " ms";
}

// Everything that one text did, from the voice's creation to its release.
bool WaitUntilReleased(const StandInLog& log, std::size_t voices,
                       std::chrono::milliseconds timeout) {
  // WaitForCount also returns at its timeout, with what it has found, so the size tells the two
  // apart. `voices` counts from the start of `log`, not from this call.
  return log.WaitForCount("release voice", voices, timeout).size() >= voices;
}

// The kinds of event, in order, that one text brings about.
std::string Sequence(const std::vector<LogEvent>& events) {
  // Each event counts as the first kind in the list that it contains. SetId stands before create
  // because its event also holds "create=0"; the other way round it would be taken for a creation.
  // Events of no listed kind are left out.
  std::string sequence;
  for (const auto& e : events) {
    for (const char* kind :
         {"SetId", "create", "EnumTokens", "Item", "SetVolume", "SetRate",
          "SetVoice", "speak", "done", "release token", "release enum",
          "release category", "release voice"}) {
      if (e.what.find(kind) != std::string::npos) {
        sequence += std::string(sequence.empty() ? "" : ",") + kind;
        break;
      }
    }
  }
  return sequence;
}

void ReadWithSubstitution(const TalvoroWindows& windows) {
  StandInLog log;
  Read(windows, L"今日は晴れ");
  // The release is the last event expected of a text, so the copy of the log taken next holds the
  // whole run and serves all the checks below.
  if (!Check(WaitUntilReleased(log, 1, 5s), "a Read is heard and ends")) return;
  const auto events = log.Events();
  const auto speak = Matching(events, " speak ");
  if (!Check(speak.size() == 1, "one Read speaks once")) return;
  // DataFile.ini turns 今日 into きょう; the rest of the text must come through unchanged.
  Check(Field(speak[0], "text") == "きょうは晴れ",
        "Read speaks the TextBox text rewritten by DataFile.ini",
        Field(speak[0], "text"));
  Check(WindowText(windows.textBox) == L"今日は晴れ",
        "the TextBox keeps the text as typed");
  // SPF_ASYNC is 0x01 and SPF_IS_NOT_XML is 0x10, together 0x11.
  Check(Field(speak[0], "flags") == "0x11",
        "the text is spoken with SPF_ASYNC | SPF_IS_NOT_XML",
        Field(speak[0], "flags"));
  Check(Field(speak[0], "volume") == "100", "at volume 100");
  const auto voice = Matching(events, "SetVoice");
  Check(voice.size() == 1 &&
            voice[0].what.find("\\Tokens\\TalvoroTest3_ja-JP_Female") !=
                std::string::npos,
        "with the Japanese female voice, chosen over the Japanese male one",
        voice.empty() ? "" : voice[0].what);
  const auto chosen = Matching(events, "EnumTokens");
  // 411 is the Japanese language identifier in hexadecimal. It is required, while the gender is
  // only a preference.
  Check(chosen.size() == 1 &&
            chosen[0].what.find("required=Language=411 "
                                "optional=Gender=Female;") != std::string::npos,
        "voices are asked for with Language=411 and Gender=Female;");
  Check(Matching(events,
                 "SetId HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\"
                 "Speech Server\\v11.0\\Voices create=0")
                .size() == 1,
        "the category is the Speech Server v11.0 voices, not created");
  const std::string order = Sequence(events);
  Check(order ==
            "create,SetId,EnumTokens,Item,SetVolume,SetRate,SetVoice,speak,"
            "done,release token,release enum,release category,release voice",
        "one text: voice, category, tokens, set-up, speak, done, and the "
        "releases token, enumerator, category, voice",
        order);
}

// Each case sets the speed by the spin control or by text, reads one unit and compares the logged
// rate.
void RateFromSpeedBox(const TalvoroWindows& windows) {
  struct Case {
    const wchar_t* speedBox;
    const char* rate;
    bool bySpin;
    int spinPosition;
  };
  // spinPosition counts only where bySpin is true. The typed cases cover full-width digits, a
  // value of 15 passed on unclamped, a leading blank with trailing letters, and text without a
  // number, which gives 0.
  const Case cases[] = {
      {L"5", "5", true, 5},      {L"-3", "-3", true, -3},
      {L"１０", "10", false, 0}, {L"15", "15", false, 0},
      {L" 7x", "7", false, 0},   {L"abc", "0", false, 0},
  };
  for (const Case& c : cases) {
    StandInLog log;
    if (c.bySpin) {
      SendMessageW(windows.speedSpin, UDM_SETPOS32, 0, c.spinPosition);
    } else {
      SetText(windows.speedBox, c.speedBox);
    }
    Read(windows, L"あ");
    // Lets this voice finish before the next case opens its log, or a late event would be counted
    // there. A timeout shows up as a missing SetRate.
    WaitUntilReleased(log, 1, 3s);
    const auto rate = Matching(log.Events(), "SetRate");
    // The space before the rate keeps an ending such as "15" from passing for "5".
    Check(rate.size() == 1 && rate[0].what.ends_with(std::string(" ") + c.rate),
          "SpeedBox \"" + Utf8(c.speedBox) + "\" gives the rate " + c.rate,
          rate.empty() ? "no SetRate" : rate[0].what);
  }
  // Back to rate 0, on which the durations in the later checks are reckoned.
  SendMessageW(windows.speedSpin, UDM_SETPOS32, 0, 0);
}

void SecondReadWaitsItsTurn(const TalvoroWindows& windows) {
  StandInLog log;
  Read(windows, std::wstring(40, L'あ'));  // 1.6 s
  // The second Read must come while the first text is being spoken, or there would be no waiting
  // to observe.
  if (!Check(log.WaitFor(" speak ", 3s).has_value(), "the first text starts")) {
    return;
  }
  Read(windows, L"二番目");
  if (!Check(WaitUntilReleased(log, 2, 8s), "both texts are spoken")) return;
  const auto events = log.Events();
  const auto speaks = Matching(events, " speak ");
  const auto done = Matching(events, " done ");
  const auto released = Matching(events, "release voice");
  if (!Check(speaks.size() == 2 && done.size() == 2, "each text once")) return;
  Check(Field(speaks[1], "text") == "二番目", "the second text comes second");
  const long long wait = speaks[1].microseconds - done[0].microseconds;
  // Being done is not enough: the first voice must also be released before the second speak.
  Check(wait >= 0 && released[0].microseconds <= speaks[1].microseconds,
        "the second Read waits until the first text is done and released",
        "second text began " + Milliseconds(wait) + " after the first ended");
  const long long spoken = done[0].microseconds - speaks[0].microseconds;
  // 40 units of 40 ms make 1,600,000 microseconds; with 50,000 allowed for timing, at least 1.55 s
  // must pass.
  Check(spoken >= 40 * kMsPerUnit * 1000 - 50000,
        "the first text was spoken for its whole length", Milliseconds(spoken));
}

void StopDropsEverything(const TalvoroWindows& windows) {
  StandInLog log;
  Read(windows, std::wstring(100, L'か'));  // 4 s
  if (!Check(log.WaitFor(" speak ", 3s).has_value(), "a long text starts")) {
    return;
  }
  Read(windows, L"まだ");
  Read(windows, L"まだまだ");
  // Time for both Reads to queue up, with most of the 4 s text still to come.
  Pause(300ms);
  const auto stopAt = std::chrono::steady_clock::now();
  Click(windows, STOP);
  const auto purge = log.WaitFor(" purge ", 2s);
  Check(purge.has_value(), "STOP purges the voice",
        purge ? purge->what : "no purge");
  // Some 3.7 s of the text were left at STOP, so a release soon after the purge cannot come from
  // the text ending by itself.
  const bool released = WaitUntilReleased(log, 1, 2s);
  const auto stopTook = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - stopAt);
  Check(released, "after STOP the voice is released at once",
        std::to_string(stopTook.count()) + " ms from STOP to the release");
  // A text left in the queue would begin within this second and log a second speak.
  Pause(1s);
  Check(Matching(log.Events(), " speak ").size() == 1,
        "the texts queued behind it are dropped");

  // Leaves the first STOP's events behind, so that an empty log means the second one caused none.
  log.Skip();
  Click(windows, STOP);
  Pause(300ms);
  Check(log.Events().empty(), "STOP while nothing is spoken does nothing");
}

// Pauses are counted: the voice goes on only after as many Resumes as Pauses. The count is
// followed here from 0 to 2, then to 1 and back to 0.
void PauseAndResume(const TalvoroWindows& windows) {
  StandInLog log;
  Read(windows, std::wstring(20, L'さ'));  // 0.8 s
  if (!Check(log.WaitFor(" speak ", 3s).has_value(), "a text starts")) return;
  Click(windows, RESUME);
  Check(log.WaitFor(" resume count=0", 1s).has_value(),
        "Resume is passed on also to a voice that was not paused");
  Click(windows, PAUSE);
  Click(windows, PAUSE);
  Check(log.WaitFor(" pause count=2", 1s).has_value(),
        "Pause pressed twice pauses twice");
  Pause(1500ms);
  Check(Matching(log.Events(), " done ").empty(),
        "a paused voice does not finish (1.5 s past its 0.8 s)");
  // Clear is pressed while the voice is paused; that it does not touch the speech is checked at
  // the end, by the absence of a purge.
  Click(windows, CLEAR);
  Check(WindowText(windows.textBox).empty(), "Clear empties the TextBox");
  Click(windows, RESUME);
  Pause(300ms);
  Check(Matching(log.Events(), " done ").empty(),
        "one Resume of two pauses leaves it paused");
  Click(windows, RESUME);
  const auto done = log.WaitFor(" done ", 2s);
  Check(done.has_value() && Matching(log.Events(), " purge ").empty(),
        "after the second Resume the text ends, and Clear stopped nothing");
  // Leaves no voice behind whose release the next check's log would pick up.
  WaitUntilReleased(log, 1, 2s);
}

// An empty text is not skipped: it still goes through a voice, with a speak of 0 units and a
// release.
void EmptyRead(const TalvoroWindows& windows) {
  StandInLog log;
  Read(windows, L"");
  Check(WaitUntilReleased(log, 1, 3s), "Read with an empty TextBox ends");
  const auto speak = Matching(log.Events(), " speak ");
  Check(speak.size() == 1 && Field(speak[0], "units") == "0",
        "an empty text is passed to the voice as an empty request");
}

}  // namespace

// The steps share one window and one log, and each starts its log at the present end. They must
// therefore run one after another, each leaving the program silent.
void SpeechChecks(const TalvoroWindows& windows) {
  ReadWithSubstitution(windows);
  RateFromSpeedBox(windows);
  SecondReadWaitsItsTurn(windows);
  StopDropsEverything(windows);
  PauseAndResume(windows);
  EmptyRead(windows);
}
