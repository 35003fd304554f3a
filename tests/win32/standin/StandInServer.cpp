// The stand-in's in-process COM server: class objects for the Speech
// Platform 11 voice and token category, and the registration that puts both
// classes and three test voices into the machine-wide registry.
#include <olectl.h>
#include <windows.h>

#include <string>

#include "tests/win32/standin/StandInLog.h"
#include "tests/win32/standin/StandInObjects.h"

namespace {

// The Speech Platform 11 runtime's class identifiers.
constexpr CLSID kVoiceClass = {
    0xD941651C,
    0x44E6,
    0x4C17,
    {0xBA, 0xDF, 0xC3, 0x68, 0x26, 0xFC, 0x34, 0x24}};
constexpr CLSID kCategoryClass = {
    0xBF86F6C4,
    0xF9CE,
    0x441A,
    {0x82, 0x1A, 0x41, 0x5A, 0x76, 0xB8, 0x6D, 0x79}};
// The same two identifiers as text. Both forms must agree: registration writes these keys, while
// DllGetClassObject compares the binary values.
constexpr wchar_t kVoiceClassKey[] =
    L"Software\\Classes\\CLSID\\{D941651C-44E6-4C17-BADF-C36826FC3424}";
constexpr wchar_t kCategoryClassKey[] =
    L"Software\\Classes\\CLSID\\{BF86F6C4-F9CE-441A-821A-415A76B86D79}";
// The category key; voices go into its "Tokens" subkey, where EnumTokens looks for them.
constexpr wchar_t kVoicesKey[] =
    L"SOFTWARE\\Microsoft\\Speech Server\\v11.0\\Voices";

// Registry order is alphabetical: the Japanese female voice comes last, so
// that only the required and optional attributes can bring it to the front.
struct TestVoice {
  // Serves as the token's key name, its default value and its "Name" attribute.
  const wchar_t* name;
  // The language identifier in hexadecimal without a prefix: 411 for ja-JP, 409 for en-US.
  const wchar_t* language;
  const wchar_t* gender;
};
constexpr TestVoice kTestVoices[] = {
    {L"TalvoroTest1_ja-JP_Male", L"411", L"Male"},
    {L"TalvoroTest2_en-US_Female", L"409", L"Female"},
    {L"TalvoroTest3_ja-JP_Female", L"411", L"Female"},
};

// Set by DllMain. With null, GetModuleFileNameW would give the path of the host program, and
// registration would write that as the server.
HMODULE module = nullptr;

// One factory for both classes: Object needs a default constructor and the reference counting of
// StandInRefCount.
template <typename Object>
class ClassObject final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The class objects are static: their reference counts do not matter.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid,
                                           void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // The objects answer IUnknown for themselves and cannot pass it on to an outer object.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* object = new Object();
    // The new object starts with one reference. If the interface is known, the count goes to 2 and
    // the Release below leaves the caller's 1; if not, that Release deletes the object and *out
    // stays null.
    const HRESULT result = object->QueryInterface(riid, out);
    object->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    // Locks share the counter with the objects, so either kind keeps DllCanUnloadNow at S_FALSE.
    liveObjects += lock ? 1 : -1;
    return S_OK;
  }
};

ClassObject<StandInVoice> voiceClassObject;
ClassObject<StandInCategory> categoryClassObject;

// Creates the key when it is missing; a null name sets its default value. The size is in bytes and
// includes the terminator: "Both" takes (4 + 1) * 2 = 10.
bool SetString(HKEY root, const std::wstring& key, const wchar_t* name,
               const std::wstring& value) {
  return RegSetKeyValueW(root, key.c_str(), name, REG_SZ, value.c_str(),
                         static_cast<DWORD>((value.size() + 1) *
                                            sizeof(wchar_t))) == ERROR_SUCCESS;
}

// Stops at the first value that cannot be written and leaves the earlier ones in place. "Both"
// lets COM create the object in whichever apartment the caller is in.
bool RegisterComClass(const wchar_t* key, const wchar_t* description,
                      const std::wstring& path) {
  const std::wstring server = std::wstring(key) + L"\\InprocServer32";
  return SetString(HKEY_LOCAL_MACHINE, key, nullptr, description) &&
         SetString(HKEY_LOCAL_MACHINE, server, nullptr, path) &&
         SetString(HKEY_LOCAL_MACHINE, server, L"ThreadingModel", L"Both");
}

// Writes what EnumTokens needs: a key below "Tokens" with an "Attributes" subkey. Without that
// subkey the voice would be skipped.
bool RegisterVoice(const TestVoice& voice) {
  const std::wstring token =
      std::wstring(kVoicesKey) + L"\\Tokens\\" + voice.name;
  const std::wstring attributes = token + L"\\Attributes";
  return SetString(HKEY_LOCAL_MACHINE, token, nullptr, voice.name) &&
         SetString(HKEY_LOCAL_MACHINE, token, L"CLSID",
                   L"{00000000-0000-0000-0000-000000000000}") &&
         SetString(HKEY_LOCAL_MACHINE, attributes, L"Language",
                   voice.language) &&
         SetString(HKEY_LOCAL_MACHINE, attributes, L"Gender", voice.gender) &&
         SetString(HKEY_LOCAL_MACHINE, attributes, L"Age", L"Adult") &&
         SetString(HKEY_LOCAL_MACHINE, attributes, L"Name", voice.name) &&
         SetString(HKEY_LOCAL_MACHINE, attributes, L"Vendor", L"Talvoro tests");
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    module = instance;
    // Only process attach matters here, so thread notifications are switched off.
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // The class object checks riid itself: anything but IUnknown or IClassFactory ends in
  // E_NOINTERFACE.
  if (clsid == kVoiceClass) return voiceClassObject.QueryInterface(riid, out);
  if (clsid == kCategoryClass) {
    return categoryClassObject.QueryInterface(riid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow() { return liveObjects == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  // A length of MAX_PATH means that the path was cut off; a cut path must not reach the registry.
  if (length == 0 || length >= MAX_PATH) return SELFREG_E_CLASS;
  bool ok =
      RegisterComClass(kVoiceClassKey, L"Talvoro stand-in SpVoice", path) &&
      RegisterComClass(kCategoryClassKey,
                       L"Talvoro stand-in SpObjectTokenCategory", path);
  // After a failure ok stays false and the remaining voices are not written.
  for (const auto& voice : kTestVoices) ok = ok && RegisterVoice(voice);
  return ok ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
  // Results are not checked, so a key that is already gone does not keep the others from being
  // removed.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kVoiceClassKey);
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kCategoryClassKey);
  for (const auto& voice : kTestVoices) {
    // Removes just the test voices' own tokens; the "Voices" key and any other token in it stay.
    RegDeleteTreeW(
        HKEY_LOCAL_MACHINE,
        (std::wstring(kVoicesKey) + L"\\Tokens\\" + voice.name).c_str());
  }
  return S_OK;
}
