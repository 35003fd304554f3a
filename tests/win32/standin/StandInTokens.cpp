// The token category, its token lists and the tokens: voices are read from
// the registry below the category's key, "<category>\Tokens\<name>", each
// with an "Attributes" subkey of Name=Value strings.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/win32/standin/StandInLog.h"
#include "tests/win32/standin/StandInObjects.h"

// Raised and lowered by the StandInRefCount constructor and destructor and by LockServer.
std::atomic<long> liveObjects{0};

// Only the thread whose decrement yields zero deletes. The result is kept in a local because
// reading references_ again could see another thread's change, or freed memory.
ULONG StandInRefCount::ReleaseReference() {
  const ULONG left = --references_;
  if (left == 0) {
    LogEvent(L"release " + Name());
    delete this;
  }
  return left;
}

namespace {

// The final backslash belongs to the prefix, so what follows it is already a path relative to
// HKEY_LOCAL_MACHINE.
constexpr wchar_t kMachineRoot[] = L"HKEY_LOCAL_MACHINE\\";

// Copies the text with its terminator into memory that the caller frees with CoTaskMemFree. Null
// means that the allocation failed, which the GetId methods turn into E_OUTOFMEMORY.
LPWSTR CoTaskCopy(const std::wstring& text) {
  auto* copy =
      static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (copy != nullptr)
    std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
  return copy;
}

// Compares ordinally, so the result does not depend on the user's locale.
bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Drops empty parts: "A;;B;" gives A and B, and an empty text gives no parts at all, which the
// callers take as no conditions.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further separator find returns npos, and min turns that into the end of the text.
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.push_back(text.substr(start, end - start));
    // After the last part this is size + 1, which ends the loop.
    start = end + 1;
  }
  return parts;
}

// Gives an empty text when the value is missing, is not a REG_SZ or does not fit into 256
// characters with its terminator.
std::wstring ReadString(HKEY key, const wchar_t* name) {
  wchar_t value[256];
  DWORD size = sizeof(value);
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  return value;
}

// "Name=Value" holds when the token's attribute Name lists Value among its
// ';'-separated values; a bare "Name" holds when the attribute exists.
bool HasAttribute(HKEY attributes, const std::wstring& condition) {
  const std::size_t equals = condition.find(L'=');
  // Without '=' the position is npos, and substr then takes the whole condition as the name.
  const std::wstring name = condition.substr(0, equals);
  DWORD type = 0;
  // Asks for no data, only whether the value exists as a REG_SZ; a value of another type counts as
  // missing.
  if (RegGetValueW(attributes, nullptr, name.c_str(), RRF_RT_REG_SZ, &type,
                   nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  if (equals == std::wstring::npos) return true;
  const std::wstring wanted = condition.substr(equals + 1);
  // With Language stored as "411;409", the condition "Language=409" holds and "Language=40" does
  // not, since whole parts are compared.
  for (const auto& value : Split(ReadString(attributes, name.c_str()), L';')) {
    if (EqualsIgnoringCase(value, wanted)) return true;
  }
  return false;
}

// Ranks a token by the number of conditions that hold: for "Gender=Female;Language=411", a male
// voice with language 411 scores 1.
int CountMatches(HKEY attributes, const std::wstring& conditions) {
  int count = 0;
  for (const auto& condition : Split(conditions, L';')) {
    if (HasAttribute(attributes, condition)) ++count;
  }
  return count;
}

}  // namespace

// --- StandInToken -----------------------------------------------------------

HRESULT StandInToken::QueryInterface(REFIID riid, void** out) {
  if (out == nullptr) return E_POINTER;
  // ISpObjectToken derives from ISpDataKey and IUnknown, so one pointer serves all three.
  if (riid == IID_IUnknown || riid == IID_ISpDataKey ||
      riid == IID_ISpObjectToken) {
    *out = static_cast<ISpObjectToken*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT StandInToken::GetId(LPWSTR* id) {
  if (id == nullptr) return E_POINTER;
  *id = CoTaskCopy(id_);
  return *id == nullptr ? E_OUTOFMEMORY : S_OK;
}

// From here on, the token's unsupported methods return E_NOTIMPL without writing to their out
// parameters or to the log.
HRESULT StandInToken::SetData(LPCWSTR, ULONG, const BYTE*) { return E_NOTIMPL; }
HRESULT StandInToken::GetData(LPCWSTR, ULONG*, BYTE*) { return E_NOTIMPL; }
HRESULT StandInToken::SetStringValue(LPCWSTR, LPCWSTR) { return E_NOTIMPL; }
HRESULT StandInToken::GetStringValue(LPCWSTR, LPWSTR*) { return E_NOTIMPL; }
HRESULT StandInToken::SetDWORD(LPCWSTR, DWORD) { return E_NOTIMPL; }
HRESULT StandInToken::GetDWORD(LPCWSTR, DWORD*) { return E_NOTIMPL; }
HRESULT StandInToken::OpenKey(LPCWSTR, ISpDataKey**) { return E_NOTIMPL; }
HRESULT StandInToken::CreateKey(LPCWSTR, ISpDataKey**) { return E_NOTIMPL; }
HRESULT StandInToken::DeleteKey(LPCWSTR) { return E_NOTIMPL; }
HRESULT StandInToken::DeleteValue(LPCWSTR) { return E_NOTIMPL; }
HRESULT StandInToken::EnumKeys(ULONG, LPWSTR*) { return E_NOTIMPL; }
HRESULT StandInToken::EnumValues(ULONG, LPWSTR*) { return E_NOTIMPL; }
HRESULT StandInToken::SetId(LPCWSTR, LPCWSTR, WINBOOL) { return E_NOTIMPL; }
HRESULT StandInToken::GetCategory(ISpObjectTokenCategory**) {
  return E_NOTIMPL;
}
HRESULT StandInToken::CreateInstance(IUnknown*, DWORD, REFIID, void**) {
  return E_NOTIMPL;
}
HRESULT StandInToken::GetStorageFileName(REFCLSID, LPCWSTR, LPCWSTR, ULONG,
                                         LPWSTR*) {
  return E_NOTIMPL;
}
HRESULT StandInToken::RemoveStorageFileName(REFCLSID, LPCWSTR, WINBOOL) {
  return E_NOTIMPL;
}
HRESULT StandInToken::Remove(const CLSID*) { return E_NOTIMPL; }
HRESULT StandInToken::IsUISupported(LPCWSTR, void*, ULONG, IUnknown*,
                                    WINBOOL*) {
  return E_NOTIMPL;
}
HRESULT StandInToken::DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG,
                                IUnknown*) {
  return E_NOTIMPL;
}
HRESULT StandInToken::MatchesAttributes(LPCWSTR, WINBOOL*) { return E_NOTIMPL; }

// --- StandInTokenList -------------------------------------------------------

HRESULT StandInTokenList::QueryInterface(REFIID riid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IEnumSpObjectTokens) {
    *out = static_cast<IEnumSpObjectTokens*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT StandInTokenList::Item(ULONG index, ISpObjectToken** token) {
  if (token == nullptr) return E_POINTER;
  // With two ids, 0 and 1 are valid and 2 ends here. The miss is logged too, so a test can see a
  // search that found no voice.
  if (index >= ids_.size()) {
    *token = nullptr;
    LogEvent(L"enum Item " + std::to_wstring(index) + L" none");
    return SPERR_NO_MORE_ITEMS;
  }
  *token = new StandInToken(ids_[index]);
  LogEvent(L"enum Item " + std::to_wstring(index) + L" " + ids_[index]);
  return S_OK;
}

HRESULT StandInTokenList::GetCount(ULONG* count) {
  if (count == nullptr) return E_POINTER;
  *count = static_cast<ULONG>(ids_.size());
  return S_OK;
}

HRESULT StandInTokenList::Next(ULONG, ISpObjectToken**, ULONG*) {
  return E_NOTIMPL;
}
HRESULT StandInTokenList::Skip(ULONG) { return E_NOTIMPL; }
HRESULT StandInTokenList::Reset() { return E_NOTIMPL; }
HRESULT StandInTokenList::Clone(IEnumSpObjectTokens**) { return E_NOTIMPL; }

// --- StandInCategory --------------------------------------------------------

HRESULT StandInCategory::QueryInterface(REFIID riid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_ISpDataKey ||
      riid == IID_ISpObjectTokenCategory) {
    *out = static_cast<ISpObjectTokenCategory*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT StandInCategory::SetId(LPCWSTR id, WINBOOL createIfMissing) {
  // Checked before the log line is built, as a null id cannot be joined to a text.
  if (id == nullptr) return E_POINTER;
  LogEvent(std::wstring(L"category SetId ") + id + L" create=" +
           std::to_wstring(createIfMissing));
  // Only a successful call fills id_, so a caller may try another id after SPERR_NOT_FOUND, but
  // cannot move a category that is already bound.
  if (!id_.empty()) return SPERR_ALREADY_INITIALIZED;
  const std::wstring full = id;
  // The array's size counts the terminator: 20 - 1 = 19 characters.
  const std::size_t rootLength = std::size(kMachineRoot) - 1;
  // An id that is just the root, or shorter, names no key. The prefix may be in any letter case.
  if (full.size() <= rootLength ||
      !EqualsIgnoringCase(full.substr(0, rootLength), kMachineRoot)) {
    return SPERR_NOT_FOUND;
  }
  HKEY key = nullptr;
  // Opened only to learn whether the key exists and can be read; EnumTokens opens its own handle
  // later.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, full.c_str() + rootLength, 0, KEY_READ,
                    &key) != ERROR_SUCCESS) {
    return SPERR_NOT_FOUND;
  }
  RegCloseKey(key);
  // Both are set only after every check has passed, so they are either both empty or both valid.
  id_ = full;
  keyPath_ = full.substr(rootLength);
  return S_OK;
}

HRESULT StandInCategory::GetId(LPWSTR* id) {
  if (id == nullptr) return E_POINTER;
  if (id_.empty()) return SPERR_UNINITIALIZED;
  *id = CoTaskCopy(id_);
  return *id == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT StandInCategory::EnumTokens(LPCWSTR required, LPCWSTR optional,
                                    IEnumSpObjectTokens** list) {
  if (list == nullptr) return E_POINTER;
  *list = nullptr;
  // A null list means no conditions; a wstring must not be built from a null pointer.
  const std::wstring requiredText = required != nullptr ? required : L"";
  const std::wstring optionalText = optional != nullptr ? optional : L"";
  if (id_.empty()) {
    LogEvent(L"category EnumTokens without an id");
    return SPERR_UNINITIALIZED;
  }
  // Keeps the score beside the id, so that sorting does not have to read the registry again.
  struct Candidate {
    std::wstring id;
    int optionalMatches;
  };
  std::vector<Candidate> found;
  HKEY tokens = nullptr;
  // A category without a "Tokens" key is no error: the result is an empty list and S_OK.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (keyPath_ + L"\\Tokens").c_str(), 0,
                    KEY_READ, &tokens) == ERROR_SUCCESS) {
    // Registry key names have at most 255 characters, so each fits with its terminator.
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
      // The call overwrites length with the length of the name found, so it must be set to the
      // full buffer size again for each key.
      DWORD length = static_cast<DWORD>(std::size(name));
      if (RegEnumKeyExW(tokens, i, name, &length, nullptr, nullptr, nullptr,
                        nullptr) != ERROR_SUCCESS) {
        break;
      }
      HKEY attributes = nullptr;
      // A token without an "Attributes" subkey is left out even when nothing is required.
      if (RegOpenKeyExW(tokens, (std::wstring(name) + L"\\Attributes").c_str(),
                        0, KEY_READ, &attributes) != ERROR_SUCCESS) {
        continue;
      }
      const auto conditions = Split(requiredText, L';');
      // True for an empty list, so without required conditions each token that has attributes is
      // taken.
      const bool allRequired = std::all_of(
          conditions.begin(), conditions.end(),
          [&](const std::wstring& c) { return HasAttribute(attributes, c); });
      if (allRequired) {
        found.push_back({id_ + L"\\Tokens\\" + name,
                         CountMatches(attributes, optionalText)});
      }
      RegCloseKey(attributes);
    }
    RegCloseKey(tokens);
  }
  // Stable, so equal scores keep the registry's order. With the three test voices, required
  // "Language=411" leaves TalvoroTest1 and TalvoroTest3; optional "Gender=Female" scores them 0
  // and 1, which puts TalvoroTest3 first.
  std::stable_sort(found.begin(), found.end(),
                   [](const Candidate& a, const Candidate& b) {
                     return a.optionalMatches > b.optionalMatches;
                   });
  std::vector<std::wstring> ids;
  for (const auto& candidate : found) ids.push_back(candidate.id);
  // Logs the conditions as they were given and the number of tokens that passed the required ones.
  LogEvent(L"category EnumTokens required=" + requiredText + L" optional=" +
           optionalText + L" count=" + std::to_wstring(ids.size()));
  *list = new StandInTokenList(std::move(ids));
  return S_OK;
}

// The category's remaining methods are refused in the same way, so a default voice can be neither
// read nor set here.
HRESULT StandInCategory::SetData(LPCWSTR, ULONG, const BYTE*) {
  return E_NOTIMPL;
}
HRESULT StandInCategory::GetData(LPCWSTR, ULONG*, BYTE*) { return E_NOTIMPL; }
HRESULT StandInCategory::SetStringValue(LPCWSTR, LPCWSTR) { return E_NOTIMPL; }
HRESULT StandInCategory::GetStringValue(LPCWSTR, LPWSTR*) { return E_NOTIMPL; }
HRESULT StandInCategory::SetDWORD(LPCWSTR, DWORD) { return E_NOTIMPL; }
HRESULT StandInCategory::GetDWORD(LPCWSTR, DWORD*) { return E_NOTIMPL; }
HRESULT StandInCategory::OpenKey(LPCWSTR, ISpDataKey**) { return E_NOTIMPL; }
HRESULT StandInCategory::CreateKey(LPCWSTR, ISpDataKey**) { return E_NOTIMPL; }
HRESULT StandInCategory::DeleteKey(LPCWSTR) { return E_NOTIMPL; }
HRESULT StandInCategory::DeleteValue(LPCWSTR) { return E_NOTIMPL; }
HRESULT StandInCategory::EnumKeys(ULONG, LPWSTR*) { return E_NOTIMPL; }
HRESULT StandInCategory::EnumValues(ULONG, LPWSTR*) { return E_NOTIMPL; }
HRESULT StandInCategory::GetDataKey(SPDATAKEYLOCATION, ISpDataKey**) {
  return E_NOTIMPL;
}
HRESULT StandInCategory::SetDefaultTokenId(LPCWSTR) { return E_NOTIMPL; }
HRESULT StandInCategory::GetDefaultTokenId(LPWSTR*) { return E_NOTIMPL; }
