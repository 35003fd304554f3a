// The stand-in Speech Platform runtime: the voice, the token category, the
// token list and the token, with exactly the behaviour that Talvoro relies
// on. Methods that Talvoro never calls answer E_NOTIMPL.
#pragma once

#include <sapi.h>
#include <sperror.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// Speech Platform error codes that mingw's sperror.h leaves out.
#ifndef SPERR_UNINITIALIZED
#define SPERR_UNINITIALIZED MAKE_SAPI_ERROR(0x0001)
#endif
#ifndef SPERR_ALREADY_INITIALIZED
#define SPERR_ALREADY_INITIALIZED MAKE_SAPI_ERROR(0x0002)
#endif
#ifndef SPERR_NO_MORE_ITEMS
#define SPERR_NO_MORE_ITEMS MAKE_SAPI_ERROR(0x0039)
#endif

// Objects and server locks alive in this DLL (DllCanUnloadNow).
extern std::atomic<long> liveObjects;

// Shared IUnknown reference counting; `Name` goes into the log.
class StandInRefCount {
 public:
  // Construction and destruction keep liveObjects in step, so DllCanUnloadNow answers S_FALSE for
  // as long as one object remains.
  StandInRefCount() { ++liveObjects; }
  virtual ~StandInRefCount() { --liveObjects; }
  // A copy would be a second object with a reference count that nobody owns.
  StandInRefCount(const StandInRefCount&) = delete;
  StandInRefCount& operator=(const StandInRefCount&) = delete;

 protected:
  ULONG AddReference() { return ++references_; }
  // Gives up one reference. The call that reaches zero logs the release and deletes the object, so
  // objects must come from new and must not be touched after their last Release.
  ULONG ReleaseReference();
  // Asked for just before the delete, while the derived object is still whole; the base destructor
  // could no longer reach the override.
  virtual std::wstring Name() const = 0;

 private:
  // Starts at 1, the creator's own reference: the token list's Item passes it on to its caller,
  // the class object's CreateInstance gives it back after QueryInterface.
  std::atomic<ULONG> references_{1};
};

// A token is no more than its id: GetId is the one data method that answers, and the attributes
// stay in the registry, where the category reads them.
class StandInToken final : public ISpObjectToken, private StandInRefCount {
 public:
  explicit StandInToken(std::wstring id) : id_(std::move(id)) {}
  const std::wstring& Id() const { return id_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(); }

  HRESULT STDMETHODCALLTYPE SetData(LPCWSTR, ULONG, const BYTE*) override;
  HRESULT STDMETHODCALLTYPE GetData(LPCWSTR, ULONG*, BYTE*) override;
  HRESULT STDMETHODCALLTYPE SetStringValue(LPCWSTR, LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE GetStringValue(LPCWSTR, LPWSTR*) override;
  HRESULT STDMETHODCALLTYPE SetDWORD(LPCWSTR, DWORD) override;
  HRESULT STDMETHODCALLTYPE GetDWORD(LPCWSTR, DWORD*) override;
  HRESULT STDMETHODCALLTYPE OpenKey(LPCWSTR, ISpDataKey**) override;
  HRESULT STDMETHODCALLTYPE CreateKey(LPCWSTR, ISpDataKey**) override;
  HRESULT STDMETHODCALLTYPE DeleteKey(LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE DeleteValue(LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE EnumKeys(ULONG, LPWSTR*) override;
  HRESULT STDMETHODCALLTYPE EnumValues(ULONG, LPWSTR*) override;
  HRESULT STDMETHODCALLTYPE SetId(LPCWSTR, LPCWSTR, WINBOOL) override;
  // Hands out a copy in COM task memory, which the caller frees with CoTaskMemFree.
  HRESULT STDMETHODCALLTYPE GetId(LPWSTR* id) override;
  HRESULT STDMETHODCALLTYPE GetCategory(ISpObjectTokenCategory**) override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, DWORD, REFIID,
                                           void**) override;
  HRESULT STDMETHODCALLTYPE GetStorageFileName(REFCLSID, LPCWSTR, LPCWSTR,
                                               ULONG, LPWSTR*) override;
  HRESULT STDMETHODCALLTYPE RemoveStorageFileName(REFCLSID, LPCWSTR,
                                                  WINBOOL) override;
  HRESULT STDMETHODCALLTYPE Remove(const CLSID*) override;
  HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, IUnknown*,
                                          WINBOOL*) override;
  HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG,
                                      IUnknown*) override;
  HRESULT STDMETHODCALLTYPE MatchesAttributes(LPCWSTR, WINBOOL*) override;

 private:
  std::wstring Name() const override { return L"token"; }
  // The category's id followed by "\Tokens\" and the token's key name; fixed at construction.
  std::wstring id_;
};

// A snapshot of the ids that EnumTokens found. Token objects are made only when Item asks for
// them, and later registry changes do not show.
class StandInTokenList final : public IEnumSpObjectTokens,
                               private StandInRefCount {
 public:
  explicit StandInTokenList(std::vector<std::wstring> ids)
      : ids_(std::move(ids)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(); }

  // Stepping through the list is not offered; callers go by GetCount and Item.
  HRESULT STDMETHODCALLTYPE Next(ULONG, ISpObjectToken**, ULONG*) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumSpObjectTokens**) override;
  // Makes a new token on each call, even for the same index, and the caller owns its reference.
  // Past the end it sets a null token and returns SPERR_NO_MORE_ITEMS.
  HRESULT STDMETHODCALLTYPE Item(ULONG index, ISpObjectToken** token) override;
  HRESULT STDMETHODCALLTYPE GetCount(ULONG* count) override;

 private:
  std::wstring Name() const override { return L"enum"; }
  // Best match first, as EnumTokens sorted them. No method changes it after construction, so it
  // needs no lock.
  std::vector<std::wstring> ids_;
};

// Bound to one registry key by SetId, which has to succeed before GetId and EnumTokens give
// anything but SPERR_UNINITIALIZED. It holds no lock of its own.
class StandInCategory final : public ISpObjectTokenCategory,
                              private StandInRefCount {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(); }

  HRESULT STDMETHODCALLTYPE SetData(LPCWSTR, ULONG, const BYTE*) override;
  HRESULT STDMETHODCALLTYPE GetData(LPCWSTR, ULONG*, BYTE*) override;
  HRESULT STDMETHODCALLTYPE SetStringValue(LPCWSTR, LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE GetStringValue(LPCWSTR, LPWSTR*) override;
  HRESULT STDMETHODCALLTYPE SetDWORD(LPCWSTR, DWORD) override;
  HRESULT STDMETHODCALLTYPE GetDWORD(LPCWSTR, DWORD*) override;
  HRESULT STDMETHODCALLTYPE OpenKey(LPCWSTR, ISpDataKey**) override;
  HRESULT STDMETHODCALLTYPE CreateKey(LPCWSTR, ISpDataKey**) override;
  HRESULT STDMETHODCALLTYPE DeleteKey(LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE DeleteValue(LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE EnumKeys(ULONG, LPWSTR*) override;
  HRESULT STDMETHODCALLTYPE EnumValues(ULONG, LPWSTR*) override;
  // Succeeds once per object. A missing key is never created: createIfMissing only goes into the
  // log.
  HRESULT STDMETHODCALLTYPE SetId(LPCWSTR id, WINBOOL createIfMissing) override;
  HRESULT STDMETHODCALLTYPE GetId(LPWSTR* id) override;
  HRESULT STDMETHODCALLTYPE GetDataKey(SPDATAKEYLOCATION,
                                       ISpDataKey**) override;
  // Both condition lists are ';'-separated and may be null. Required ones filter the tokens,
  // optional ones only move better matches forward.
  HRESULT STDMETHODCALLTYPE EnumTokens(LPCWSTR required, LPCWSTR optional,
                                       IEnumSpObjectTokens** list) override;
  HRESULT STDMETHODCALLTYPE SetDefaultTokenId(LPCWSTR) override;
  HRESULT STDMETHODCALLTYPE GetDefaultTokenId(LPWSTR*) override;

 private:
  std::wstring Name() const override { return L"category"; }
  // Empty until SetId succeeds, which is how the other methods tell an uninitialized category.
  std::wstring id_;
  // Set together with id_: the id HKEY_LOCAL_MACHINE\SOFTWARE\X leaves SOFTWARE\X here.
  std::wstring keyPath_;  // below HKEY_LOCAL_MACHINE
};

// A voice that "speaks" each text for a time proportional to its length
// (TALVORO_STANDIN_MS_PER_UNIT, 40 ms by default, at rate 0; each step of
// rate changes it by the tenth root of 3), silently.
class StandInVoice final : public ISpVoice, private StandInRefCount {
 public:
  StandInVoice();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(); }

  HRESULT STDMETHODCALLTYPE SetNotifySink(ISpNotifySink*) override;
  HRESULT STDMETHODCALLTYPE SetNotifyWindowMessage(HWND, UINT, WPARAM,
                                                   LPARAM) override;
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackFunction(SPNOTIFYCALLBACK*, WPARAM,
                                                      LPARAM) override;
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackInterface(ISpNotifyCallback*,
                                                       WPARAM, LPARAM) override;
  HRESULT STDMETHODCALLTYPE SetNotifyWin32Event() override;
  HRESULT STDMETHODCALLTYPE WaitForNotifyEvent(DWORD) override;
  HANDLE STDMETHODCALLTYPE GetNotifyEventHandle() override;
  HRESULT STDMETHODCALLTYPE SetInterest(ULONGLONG, ULONGLONG) override;
  HRESULT STDMETHODCALLTYPE GetEvents(ULONG, SPEVENT*, ULONG*) override;
  HRESULT STDMETHODCALLTYPE GetInfo(SPEVENTSOURCEINFO*) override;
  HRESULT STDMETHODCALLTYPE SetOutput(IUnknown*, WINBOOL) override;
  HRESULT STDMETHODCALLTYPE GetOutputObjectToken(ISpObjectToken**) override;
  HRESULT STDMETHODCALLTYPE GetOutputStream(ISpStreamFormat**) override;
  // Pauses are counted: after two calls to Pause it takes two calls to Resume before time runs on.
  HRESULT STDMETHODCALLTYPE Pause() override;
  HRESULT STDMETHODCALLTYPE Resume() override;
  HRESULT STDMETHODCALLTYPE SetVoice(ISpObjectToken* token) override;
  HRESULT STDMETHODCALLTYPE GetVoice(ISpObjectToken**) override;
  // Returns at once with SPF_ASYNC; otherwise it blocks until the queue is empty.
  // SPF_PURGEBEFORESPEAK drops what is queued first.
  HRESULT STDMETHODCALLTYPE Speak(LPCWSTR text, DWORD flags,
                                  ULONG* streamNumber) override;
  HRESULT STDMETHODCALLTYPE SpeakStream(IStream*, DWORD, ULONG*) override;
  HRESULT STDMETHODCALLTYPE GetStatus(SPVOICESTATUS* status,
                                      LPWSTR* lastBookmark) override;
  HRESULT STDMETHODCALLTYPE Skip(LPCWSTR, LONG, ULONG*) override;
  HRESULT STDMETHODCALLTYPE SetPriority(SPVPRIORITY) override;
  HRESULT STDMETHODCALLTYPE GetPriority(SPVPRIORITY*) override;
  HRESULT STDMETHODCALLTYPE SetAlertBoundary(SPEVENTENUM) override;
  HRESULT STDMETHODCALLTYPE GetAlertBoundary(SPEVENTENUM*) override;
  // Takes effect on texts spoken afterwards; those already queued keep the duration they were
  // given.
  HRESULT STDMETHODCALLTYPE SetRate(LONG rate) override;
  HRESULT STDMETHODCALLTYPE GetRate(LONG*) override;
  HRESULT STDMETHODCALLTYPE SetVolume(USHORT volume) override;
  HRESULT STDMETHODCALLTYPE GetVolume(USHORT*) override;
  // Returns S_OK once the queue is empty and S_FALSE at the timeout. With INFINITE on a paused
  // voice that has texts queued, it blocks until another thread resumes or purges.
  HRESULT STDMETHODCALLTYPE WaitUntilDone(ULONG timeoutMs) override;
  HRESULT STDMETHODCALLTYPE SetSyncSpeakTimeout(ULONG) override;
  HRESULT STDMETHODCALLTYPE GetSyncSpeakTimeout(ULONG*) override;
  HANDLE STDMETHODCALLTYPE SpeakCompleteEvent() override;
  HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG,
                                          WINBOOL*) override;
  HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*,
                                      ULONG) override;

 private:
  using Clock = std::chrono::steady_clock;
  // One queued text, reduced to its stream number and the speaking time it has left. Only the
  // front utterance's time runs down.
  struct Utterance {
    ULONG stream;
    std::chrono::duration<double, std::milli> remaining;
  };

  std::wstring Name() const override;
  // Moves the speech on to `now`; logs every utterance that has ended.
  void Advance(Clock::time_point now);

  // Counts voices from 1 in order of creation and tells them apart in the log.
  const int number_;
  // Guards all the mutable state below. Advance expects it to be held already. LogEvent takes its
  // own lock inside this one, never the other way round.
  std::mutex lock_;
  // Signalled when an utterance ends and on purge, pause and resume, so that WaitUntilDone works
  // out its waiting time afresh.
  std::condition_variable changed_;
  // The front utterance is the one being spoken; those behind it have not started.
  std::deque<Utterance> queue_;
  // The moment up to which the queue has been brought up to date. It moves on during a pause too,
  // so paused time is never charged to an utterance.
  Clock::time_point lastAdvance_;
  // The number given to the latest text; 0 means that nothing has been spoken yet.
  ULONG lastStream_ = 0;
  // Never negative; speech moves on only while it is 0.
  int pauseCount_ = 0;
  // Kept within -10 to 10; a higher rate means a shorter duration.
  LONG rate_ = 0;
  // 0 to 100. It shows up in the log and has no effect on the timing.
  USHORT volume_ = 100;
};
