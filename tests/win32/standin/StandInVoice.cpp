// The stand-in voice: a queue of utterances, each lasting a time
// proportional to its text, that pauses, resumes and is purged the way the
// Speech Platform documents it (the pause is counted).
#include <algorithm>
#include <cmath>
#include <string>

#include "tests/win32/standin/StandInLog.h"
#include "tests/win32/standin/StandInObjects.h"

namespace {

// Shared by all voices in the process and atomic, as voices may be created on several threads at
// once.
std::atomic<int> voicesMade{0};

// Read afresh for each text. Unset, empty or too long for the buffer gives 40; a value that does
// not start with a number gives 0, and such utterances end at the next Advance.
double MillisecondsPerUnit() {
  wchar_t value[32];
  const DWORD length = GetEnvironmentVariableW(L"TALVORO_STANDIN_MS_PER_UNIT",
                                               value, std::size(value));
  if (length == 0 || length >= std::size(value)) return 40.0;
  return std::wcstod(value, nullptr);
}

// "0x", at most eight digits and the terminator take 11 of the 16 characters.
std::wstring Hex(DWORD value) {
  wchar_t text[16];
  swprintf(text, std::size(text), L"0x%lX", static_cast<unsigned long>(value));
  return text;
}

}  // namespace

StandInVoice::StandInVoice()
    : number_(++voicesMade), lastAdvance_(Clock::now()) {
  LogEvent(Name() + L" create");
}

std::wstring StandInVoice::Name() const {
  return L"voice " + std::to_wstring(number_);
}

HRESULT StandInVoice::QueryInterface(REFIID riid, void** out) {
  if (out == nullptr) return E_POINTER;
  // ISpVoice derives from ISpEventSource and that from ISpNotifySource, so one pointer serves them
  // all.
  if (riid == IID_IUnknown || riid == IID_ISpNotifySource ||
      riid == IID_ISpEventSource || riid == IID_ISpVoice) {
    *out = static_cast<ISpVoice*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// No thread plays the queue; each method that depends on time calls this first, with lock_ held.
// With 100 ms and 50 ms queued and 120 ms elapsed, the first utterance ends and the second has 30
// ms left.
void StandInVoice::Advance(Clock::time_point now) {
  std::chrono::duration<double, std::milli> elapsed = now - lastAdvance_;
  // Must come before the pause check: otherwise the whole pause would be charged to the speech at
  // the first Advance after Resume.
  lastAdvance_ = now;
  if (pauseCount_ > 0) return;
  // Zero still counts as elapsed time here, so an utterance of no length, such as an empty text,
  // ends at once.
  while (!queue_.empty() && elapsed.count() >= 0) {
    Utterance& front = queue_.front();
    if (front.remaining > elapsed) {
      front.remaining -= elapsed;
      return;
    }
    elapsed -= front.remaining;
    // The log time is when the end was noticed, which may be later than when the utterance ran
    // out.
    LogEvent(Name() + L" done stream=" + std::to_wstring(front.stream));
    queue_.pop_front();
    changed_.notify_all();
  }
}

HRESULT StandInVoice::SetVolume(USHORT volume) {
  // Logged before the check, so a refused volume appears in the log although volume_ keeps its
  // value.
  LogEvent(Name() + L" SetVolume " + std::to_wstring(volume));
  if (volume > 100) return E_INVALIDARG;
  std::lock_guard hold(lock_);
  volume_ = volume;
  return S_OK;
}

HRESULT StandInVoice::SetRate(LONG rate) {
  LogEvent(Name() + L" SetRate " + std::to_wstring(rate));
  std::lock_guard hold(lock_);
  // Out-of-range rates are not refused but brought to the limit: 15 becomes 10. The log shows the
  // 15.
  rate_ = std::clamp<LONG>(rate, -10, 10);
  return S_OK;
}

// The token is only logged and not kept; the choice of voice changes nothing in the timing.
HRESULT StandInVoice::SetVoice(ISpObjectToken* token) {
  if (token == nullptr) {
    LogEvent(Name() + L" SetVoice default");
    return S_OK;
  }
  LPWSTR id = nullptr;
  token->GetId(&id);
  LogEvent(Name() + L" SetVoice " + (id != nullptr ? id : L"?"));
  CoTaskMemFree(id);
  return S_OK;
}

HRESULT StandInVoice::Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) {
  if ((flags & ~static_cast<DWORD>(SPF_VOICE_MASK)) != 0) return E_INVALIDARG;
  std::unique_lock hold(lock_);
  // Brings the queue up to date before it changes: finished texts are logged as done rather than
  // dropped, and a text joining an empty queue is not charged for the idle time before it.
  Advance(Clock::now());
  if ((flags & SPF_PURGEBEFORESPEAK) != 0) {
    LogEvent(Name() + L" purge dropped=" + std::to_wstring(queue_.size()));
    queue_.clear();
    changed_.notify_all();
  }
  if (text == nullptr) {
    // Null text with the purge flag is the way to stop speaking. It uses up no stream number.
    return (flags & SPF_PURGEBEFORESPEAK) != 0 ? S_OK : E_INVALIDARG;
  }
  const std::size_t units = std::wcslen(text);
  // Ten units at 40 ms last 400 ms at rate 0, about 133 ms at rate 10 and 1200 ms at rate -10.
  const double milliseconds = static_cast<double>(units) *
                              MillisecondsPerUnit() *
                              std::pow(3.0, -rate_ / 10.0);
  const ULONG stream = ++lastStream_;
  queue_.push_back(
      {stream, std::chrono::duration<double, std::milli>(milliseconds)});
  LogEvent(Name() + L" speak stream=" + std::to_wstring(stream) + L" flags=" +
           Hex(flags) + L" units=" + std::to_wstring(units) + L" ms=" +
           std::to_wstring(static_cast<long>(milliseconds)) + L" volume=" +
           std::to_wstring(volume_) + L" rate=" + std::to_wstring(rate_) +
           L" text=" + Escaped(text));
  if (streamNumber != nullptr) *streamNumber = stream;
  if ((flags & SPF_ASYNC) == 0) {
    // WaitUntilDone takes lock_ itself, and a std::mutex cannot be locked twice by one thread. The
    // wait covers the whole queue, not just this text.
    hold.unlock();
    return WaitUntilDone(INFINITE);
  }
  return S_OK;
}

HRESULT StandInVoice::GetStatus(SPVOICESTATUS* status, LPWSTR* lastBookmark) {
  if (lastBookmark != nullptr) *lastBookmark = nullptr;
  if (status == nullptr) return S_OK;
  std::lock_guard hold(lock_);
  Advance(Clock::now());
  *status = SPVOICESTATUS{};
  status->ulLastStreamQueued = lastStream_;
  // The status stays zeroed, which keeps a new voice distinct from one that has finished.
  if (lastStream_ == 0) return S_OK;  // nothing asked for yet
  status->ulCurrentStream =
      queue_.empty() ? lastStream_ : queue_.front().stream;
  // A paused voice with texts left still counts as speaking.
  status->dwRunningState = queue_.empty() ? SPRS_DONE : SPRS_IS_SPEAKING;
  return S_OK;
}

HRESULT StandInVoice::Pause() {
  std::lock_guard hold(lock_);
  // Must run before the count goes up, so that the speech up to this moment is still counted.
  Advance(Clock::now());
  ++pauseCount_;
  LogEvent(Name() + L" pause count=" + std::to_wstring(pauseCount_));
  changed_.notify_all();
  return S_OK;
}

HRESULT StandInVoice::Resume() {
  std::lock_guard hold(lock_);
  // Must run before the count goes down, so that the time spent paused is dropped.
  Advance(Clock::now());
  // A Resume without a matching Pause is accepted and has no effect on the count.
  if (pauseCount_ > 0) --pauseCount_;
  LogEvent(Name() + L" resume count=" + std::to_wstring(pauseCount_));
  changed_.notify_all();
  return S_OK;
}

HRESULT StandInVoice::WaitUntilDone(ULONG timeoutMs) {
  const auto deadline =
      timeoutMs == INFINITE
          ? Clock::time_point::max()
          : Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock hold(lock_);
  for (;;) {
    const auto now = Clock::now();
    Advance(now);
    // Tested before the deadline, so a timeout of 0 tells at once whether the voice is done.
    if (queue_.empty()) return S_OK;
    if (now >= deadline) return S_FALSE;
    auto until = deadline;
    // While paused no utterance can end, so only the deadline or a signal, such as the one from
    // Resume, ends the wait.
    if (pauseCount_ == 0) {
      // The cast cuts off fractions of a clock tick; the extra millisecond keeps the thread from
      // waking just before the utterance ends.
      const auto frontEnd = now +
                            std::chrono::duration_cast<Clock::duration>(
                                queue_.front().remaining) +
                            std::chrono::milliseconds(1);
      until = std::min(until, frontEnd);
    }
    // Releases lock_ while it waits. Whatever woke it, the loop judges the queue anew, so spurious
    // wakeups do no harm.
    changed_.wait_until(hold, until);
  }
}

// Notifications and events are not supported: a caller learns of progress through GetStatus or
// WaitUntilDone.
HRESULT StandInVoice::SetNotifySink(ISpNotifySink*) { return E_NOTIMPL; }
HRESULT StandInVoice::SetNotifyWindowMessage(HWND, UINT, WPARAM, LPARAM) {
  return E_NOTIMPL;
}
HRESULT StandInVoice::SetNotifyCallbackFunction(SPNOTIFYCALLBACK*, WPARAM,
                                                LPARAM) {
  return E_NOTIMPL;
}
HRESULT StandInVoice::SetNotifyCallbackInterface(ISpNotifyCallback*, WPARAM,
                                                 LPARAM) {
  return E_NOTIMPL;
}
HRESULT StandInVoice::SetNotifyWin32Event() { return E_NOTIMPL; }
HRESULT StandInVoice::WaitForNotifyEvent(DWORD) { return E_NOTIMPL; }
HANDLE StandInVoice::GetNotifyEventHandle() { return nullptr; }
HRESULT StandInVoice::SetInterest(ULONGLONG, ULONGLONG) { return E_NOTIMPL; }
HRESULT StandInVoice::GetEvents(ULONG, SPEVENT*, ULONG*) { return E_NOTIMPL; }
HRESULT StandInVoice::GetInfo(SPEVENTSOURCEINFO*) { return E_NOTIMPL; }
HRESULT StandInVoice::SetOutput(IUnknown*, WINBOOL) { return E_NOTIMPL; }
HRESULT StandInVoice::GetOutputObjectToken(ISpObjectToken**) {
  return E_NOTIMPL;
}
HRESULT StandInVoice::GetOutputStream(ISpStreamFormat**) { return E_NOTIMPL; }
HRESULT StandInVoice::GetVoice(ISpObjectToken**) { return E_NOTIMPL; }
HRESULT StandInVoice::SpeakStream(IStream*, DWORD, ULONG*) { return E_NOTIMPL; }
HRESULT StandInVoice::Skip(LPCWSTR, LONG, ULONG*) { return E_NOTIMPL; }
HRESULT StandInVoice::SetPriority(SPVPRIORITY) { return E_NOTIMPL; }
HRESULT StandInVoice::GetPriority(SPVPRIORITY*) { return E_NOTIMPL; }
HRESULT StandInVoice::SetAlertBoundary(SPEVENTENUM) { return E_NOTIMPL; }
HRESULT StandInVoice::GetAlertBoundary(SPEVENTENUM*) { return E_NOTIMPL; }
HRESULT StandInVoice::GetRate(LONG*) { return E_NOTIMPL; }
HRESULT StandInVoice::GetVolume(USHORT*) { return E_NOTIMPL; }
HRESULT StandInVoice::SetSyncSpeakTimeout(ULONG) { return E_NOTIMPL; }
HRESULT StandInVoice::GetSyncSpeakTimeout(ULONG*) { return E_NOTIMPL; }
// There is no event to wait on, so callers get a null handle here and from GetNotifyEventHandle.
HANDLE StandInVoice::SpeakCompleteEvent() { return nullptr; }
HRESULT StandInVoice::IsUISupported(LPCWSTR, void*, ULONG, WINBOOL*) {
  return E_NOTIMPL;
}
HRESULT StandInVoice::DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG) {
  return E_NOTIMPL;
}
