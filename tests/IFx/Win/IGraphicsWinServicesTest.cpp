// The Windows editor's dialogs and services on real windows of this program (under Wine): the
// message box and its owner, the file and colour dialogs (answered by a thread timer that finds
// the dialog and presses its buttons), opening locations through stand-in system calls, the
// clipboard, the folder paths, the window alpha, and the resize handles at the display scale.

#include <gtest/gtest.h>

#include "IFx/Win/IGraphicsWin.h"  // windows.h, before the shell's header

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IFx/Controls/IControl.h"
#include "IFx/Win/IDisplayScale.h"
#include "IFx/Win/IResizeManager.h"
#include "IFx/Win/IWinSystemCalls.h"
#include "TestBinding.h"

namespace {

constexpr const char* kHostClass = "ZtServicesHostWindow";
constexpr const char* kAlertHostClass = "ZtAlertHostWindow";
constexpr const char* kDialogClass = "#32770";
// The file dialogs' controls: the name field (old style, then Explorer style) and the file-type
// list.
constexpr int kNameEditId = 0x480;
constexpr int kNameComboId = 0x47c;
constexpr int kFileTypeComboId = 0x470;
// How often the thread timer looks for the dialog.
constexpr UINT kDialogPollMs = 50;

HINSTANCE ThisProgram() { return GetModuleHandleA(nullptr); }

void RegisterClassOnce(const char* name)
{
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = ThisProgram();
  wc.lpszClassName = name;
  RegisterClassA(&wc);  // a second registration fails harmlessly
}

// The program's one visible top-level window, the root of the host windows (destroying a
// visible top-level window under Wine without a window manager waits for the X server; child
// windows go at once). It lives until the program ends.
HWND Desktop()
{
  static const HWND desktop = [] {
    RegisterClassOnce(kHostClass);
    return CreateWindowExA(0, kHostClass, "services", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 1000,
                           nullptr, nullptr, ThisProgram(), nullptr);
  }();
  return desktop;
}

HWND MakeHostWindow(HWND parent = nullptr)
{
  RegisterClassOnce(kHostClass);
  return CreateWindowExA(0, kHostClass, "host", WS_CHILD | WS_VISIBLE, 0, 0, 1000, 900,
                         parent ? parent : Desktop(), nullptr, ThisProgram(), nullptr);
}

void Pump()
{
  constexpr int kMostMessages = 10000;
  MSG msg;
  for (int n = 0; n < kMostMessages && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n)
  {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

std::string WindowText(HWND window)
{
  char text[512] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

std::string Lower(std::string s)
{
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// --- Answering dialogs -------------------------------------------------------------------------

// What the thread timer does once the dialog is up: it may read and fill the dialog's fields,
// then presses `button`. `title` and `owner` record the dialog as it was found.
struct DialogAnswer
{
  std::function<void(HWND)> fill;
  int button = IDOK;
  std::string title;
  HWND owner = nullptr;
  bool answered = false;
};
DialogAnswer* gAnswer = nullptr;
UINT_PTR gAnswerTimer = 0;

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
  char name[32] = {};
  GetClassNameA(window, name, sizeof(name));
  if (std::strcmp(name, kDialogClass) != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR, DWORD)
{
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog || !gAnswer || gAnswer->answered) return;
  gAnswer->answered = true;
  KillTimer(nullptr, gAnswerTimer);
  gAnswer->title = WindowText(dialog);
  gAnswer->owner = GetWindow(dialog, GW_OWNER);
  if (gAnswer->fill) gAnswer->fill(dialog);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(gAnswer->button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, gAnswer->button)));
}

// Arms the timer that answers the next dialog of this thread; the modal loop of the dialog
// dispatches its ticks.
void AnswerNextDialog(DialogAnswer& answer)
{
  gAnswer = &answer;
  gAnswerTimer = SetTimer(nullptr, 0, kDialogPollMs, AnswerDialog);
  ASSERT_NE(gAnswerTimer, 0u);
}

void StopAnswering()
{
  KillTimer(nullptr, gAnswerTimer);
  gAnswer = nullptr;
}

// The file dialog's name field, whichever style the dialog has.
HWND NameField(HWND dialog)
{
  HWND field = GetDlgItem(dialog, kNameEditId);
  return field ? field : GetDlgItem(dialog, kNameComboId);
}

std::string FileTypeShown(HWND dialog)
{
  HWND types = GetDlgItem(dialog, kFileTypeComboId);
  char text[300] = {};
  if (types) SendMessageA(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  return text;
}

// --- Stand-in system calls ---------------------------------------------------------------------

struct Recorded
{
  std::string what;  // "box" or "shell"
  HWND owner;
  std::string text;     // box text, shell file
  std::string caption;  // box caption, shell verb
  UINT flags;           // box style, shell show command
};

struct StandIns
{
  std::vector<Recorded> calls;
  bool connected = true;
  INT_PTR shellResult = 42;
  int boxAnswer = IDYES;
};
StandIns* gStandIns = nullptr;

HINSTANCE WINAPI RecordShell(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                             LPCSTR directory, INT show)
{
  EXPECT_EQ(parameters, nullptr);
  EXPECT_EQ(directory, nullptr);
  gStandIns->calls.push_back({"shell", owner, file, verb ? verb : "", static_cast<UINT>(show)});
  return reinterpret_cast<HINSTANCE>(gStandIns->shellResult);
}

BOOL WINAPI RecordConnection(LPDWORD flags, DWORD)
{
  if (flags) *flags = 0;
  return gStandIns->connected;
}

int WINAPI RecordBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
  gStandIns->calls.push_back({"box", owner, text ? text : "", caption ? caption : "", type});
  return gStandIns->boxAnswer;
}

// --- Fixture -------------------------------------------------------------------------------

// A plug-in base whose resize manager the tests set.
class ResizableBinding : public TestBinding
{
public:
  using IFxBase::mResizeManager;
};

// A control that takes nothing but is there to be hit.
class PlainControl : public IControl
{
public:
  using IControl::IControl;
  bool Paint(IGraphics*) override { return true; }
};

class WinServicesTest : public ::testing::Test
{
protected:
  static constexpr int32_t kWidth = 400, kHeight = 300;

  void SetUp() override
  {
    host = MakeHostWindow();
    ASSERT_NE(host, nullptr);
    plug = std::make_unique<ResizableBinding>();
    editor = new IGraphicsWin(plug.get(), kWidth, kHeight);
    editor->SetHInstance(ThisProgram());
    editor->AddControl(new PlainControl(plug.get(), IRECT(0, 0, kWidth, kHeight)));
  }
  void TearDown() override
  {
    StopAnswering();
    IWinSystemCalls::Current() = IWinSystemCalls::Defaults();
    gStandIns = nullptr;
    editor->CloseEditor();
    if (!plug->GetGUI()) delete editor;
    plug.reset();  // deletes an attached editor
    DestroyWindow(host);
    Pump();
  }

  HWND Open(HWND parent = nullptr)
  {
    if (!plug->GetGUI()) plug->AttachGUI(editor);
    HWND window = static_cast<HWND>(editor->OpenEditor(parent ? parent : host));
    EXPECT_NE(window, nullptr);
    Pump();
    return window;
  }

  // Every system call of the table recorded into `standIns`.
  void UseStandIns(StandIns& standIns)
  {
    gStandIns = &standIns;
    IWinSystemCalls::Current() = IWinSystemCalls{RecordShell, RecordConnection, RecordBox};
  }

  // A fresh folder under the system's temporary folder, with a trailing backslash.
  std::string MakeTempFolder(const char* name)
  {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + name + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
  }

  HWND host = nullptr;
  std::unique_ptr<ResizableBinding> plug;
  IGraphicsWin* editor = nullptr;
};

// --- Message box -----------------------------------------------------------------------------

TEST_F(WinServicesTest, AlertIsTheSystemMessageBoxOwnedByTheHostsTopWindow)
{
  Open();
  DialogAnswer answer;
  answer.button = IDNO;
  AnswerNextDialog(answer);
  EXPECT_EQ(editor->ShowAlert("Replace the preset?", "ZorvikTarnavelle", MB_YESNO), IDNO);
  EXPECT_TRUE(answer.answered);
  EXPECT_EQ(answer.title, "ZorvikTarnavelle");
  EXPECT_EQ(answer.owner, Desktop());
  EXPECT_EQ(editor->HostTopWindow(), Desktop());
}

// The host closed the window the editor was in and made another of the same class: the alert
// is owned by the new one (found by its class), never by the destroyed one; an editor that was
// never in a window has no owner.
TEST_F(WinServicesTest, AlertFindsTheHostsWindowAgainOnceTheOldOneIsGone)
{
  StandIns standIns;
  UseStandIns(standIns);
  EXPECT_EQ(editor->ShowAlert("a", "c", MB_OK), IDYES);
  ASSERT_EQ(standIns.calls.size(), 1u);
  EXPECT_EQ(standIns.calls[0].owner, nullptr);
  EXPECT_EQ(standIns.calls[0].text, "a");
  EXPECT_EQ(standIns.calls[0].caption, "c");
  EXPECT_EQ(standIns.calls[0].flags, static_cast<UINT>(MB_OK));

  // Invisible top-level windows: they go at once.
  RegisterClassOnce(kAlertHostClass);
  HWND first = CreateWindowExA(0, kAlertHostClass, "first", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                               nullptr, nullptr, ThisProgram(), nullptr);
  HWND inner = MakeHostWindow(first);
  Open(inner);
  editor->ShowAlert("b", "c", MB_ICONWARNING);
  EXPECT_EQ(standIns.calls.back().owner, first);

  editor->CloseEditor();
  DestroyWindow(first);
  HWND second = CreateWindowExA(0, kAlertHostClass, "second", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                                nullptr, nullptr, ThisProgram(), nullptr);
  ASSERT_FALSE(IsWindow(first));
  editor->ShowAlert("b", "c", MB_OK);
  EXPECT_EQ(standIns.calls.back().owner, second);
  EXPECT_EQ(editor->HostTopWindow(), second);
  DestroyWindow(second);
}

// --- Opening a location ------------------------------------------------------------------------

TEST_F(WinServicesTest, OpenLocationOpensOnlyWebAddressesAndLocalFolders)
{
  HWND window = Open();
  const std::string folder = MakeTempFolder("zt-open-location");
  const std::string file = folder + "notes.txt";
  CloseHandle(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  const std::string program = std::string(system) + "\\notepad.exe";

  // What each target leads to: "shell" (opened), "box" (the offline text), "" (refused: no
  // call at all).
  struct Case
  {
    std::string target;
    bool connected;
    std::string call;
  };
  const Case cases[] = {
      {"https://example.com/manual?page=2#filter", true, "shell"},
      {"HTTP://example.com", true, "shell"},
      {"https://example.com", false, "box"},
      {folder, false, "shell"},  // a local folder opens without a connection
      {folder.substr(0, folder.size() - 1), true, "shell"},
      {file, true, ""},     // a document
      {program, true, ""},  // a program
      {folder + "missing\\", true, ""},
      {"\\\\server\\share", true, ""},
      {"file:///C:/windows", true, ""},
      {"mailto:someone@example.com", true, ""},
      {"javascript:alert(1)", true, ""},
      {"notepad.exe", true, ""},
      {"C:notepad.exe", true, ""},
      {"https://", true, ""},
      {"https://example.com/\" --evil", true, ""},
      {"https://example.com/a b", true, ""},
      {"", true, ""},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.target);
    StandIns standIns;
    standIns.connected = c.connected;
    UseStandIns(standIns);
    EXPECT_EQ(editor->OpenLocation(c.target.c_str(), "Open", nullptr, "You are offline"),
              c.call == "shell");
    if (c.call.empty())
    {
      EXPECT_TRUE(standIns.calls.empty());
      continue;
    }
    ASSERT_EQ(standIns.calls.size(), 1u);
    const Recorded& r = standIns.calls[0];
    EXPECT_EQ(r.what, c.call);
    EXPECT_EQ(r.owner, window);
    if (c.call == "shell")
    {
      EXPECT_EQ(r.text, c.target);
      EXPECT_EQ(r.caption, "open");
      EXPECT_EQ(r.flags, static_cast<UINT>(SW_SHOWNORMAL));
    }
    else
    {
      EXPECT_EQ(r.text, "You are offline");
      EXPECT_EQ(r.caption, "Open");
      EXPECT_EQ(r.flags, static_cast<UINT>(MB_OK));
    }
  }
  EXPECT_FALSE(editor->OpenLocation(nullptr, "Open", nullptr, nullptr));
  DeleteFileA(file.c_str());
}

TEST_F(WinServicesTest, OpenLocationAsksFirstAndReportsAShellFailureAsOffline)
{
  HWND window = Open();
  struct Case
  {
    const char* name;
    int answer;
    INT_PTR shellResult;
    const char* offline;
    std::vector<std::string> calls;
    bool result;
  };
  const Case cases[] = {
      {"declined", IDNO, 42, "offline", {"box"}, false},
      {"confirmed", IDYES, 42, "offline", {"box", "shell"}, true},
      {"shell fails", IDYES, SE_ERR_NOASSOC, "offline", {"box", "shell", "box"}, false},
      {"shell fails, no offline text", IDYES, 32, nullptr, {"box", "shell"}, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    StandIns standIns;
    standIns.boxAnswer = c.answer;
    standIns.shellResult = c.shellResult;
    UseStandIns(standIns);
    EXPECT_EQ(editor->OpenLocation("https://example.com", "Manual", "Open the manual?", c.offline),
              c.result);
    std::vector<std::string> calls;
    for (const Recorded& r : standIns.calls) calls.push_back(r.what);
    EXPECT_EQ(calls, c.calls);
    ASSERT_FALSE(standIns.calls.empty());
    EXPECT_EQ(standIns.calls[0].text, "Open the manual?");
    EXPECT_EQ(standIns.calls[0].caption, "Manual");
    EXPECT_EQ(standIns.calls[0].owner, window);
    EXPECT_EQ(standIns.calls[0].flags, static_cast<UINT>(MB_YESNO));
    if (calls.size() == 3)
    {
      EXPECT_EQ(standIns.calls[2].text, "offline");
      EXPECT_EQ(standIns.calls[2].flags, static_cast<UINT>(MB_OK));
    }
  }
}

// --- Clipboard ---------------------------------------------------------------------------------

// Puts a block of `bytes` bytes holding `text` (its zero only when it fits) on the clipboard.
void PutOnClipboard(HWND owner, const std::wstring& text, size_t bytes)
{
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  ASSERT_NE(block, nullptr);
  auto* p = static_cast<wchar_t*>(GlobalLock(block));
  std::memset(p, 0, bytes);
  std::memcpy(p, text.data(), std::min(bytes, text.size() * sizeof(wchar_t)));
  GlobalUnlock(block);
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  CloseClipboard();
}

TEST_F(WinServicesTest, ClipboardTextArrivesAsUtf8WithinTheBlock)
{
  HWND window = Open();
  struct Case
  {
    const char* name;
    std::wstring text;
    size_t bytes;
    const char* utf8;
  };
  const std::wstring kGreeting = L"Gr\u00fc\u00dfe \u20ac 5 \U0001D11E";
  const Case cases[] = {
      {"non-ASCII with its zero", kGreeting, (kGreeting.size() + 1) * sizeof(wchar_t),
       "Gr\xc3\xbc\xc3\x9f"
       "e \xe2\x82\xac 5 \xf0\x9d\x84\x9e"},
      {"an empty text", L"", sizeof(wchar_t), ""},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    PutOnClipboard(window, c.text, c.bytes);
    IGrowString text;
    text.Set("stale");
    EXPECT_TRUE(editor->ClipboardText(text));
    EXPECT_STREQ(text.Get(), c.utf8);
  }

  // No text on the clipboard: false and an empty text.
  ASSERT_TRUE(OpenClipboard(window));
  EmptyClipboard();
  CloseClipboard();
  IGrowString text;
  text.Set("stale");
  EXPECT_FALSE(editor->ClipboardText(text));
  EXPECT_STREQ(text.Get(), "");
}

// --- Folder paths ------------------------------------------------------------------------------

std::string KnownFolder(REFKNOWNFOLDERID id)
{
  PWSTR wide = nullptr;
  std::string path;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &wide)))
  {
    char narrow[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof(narrow), nullptr, nullptr);
    path = narrow;
  }
  CoTaskMemFree(wide);
  return path;
}

// The folder of a module's file, from the wide-character name.
std::string FolderOfModule(HMODULE module)
{
  wchar_t wide[MAX_PATH] = {};
  GetModuleFileNameW(module, wide, MAX_PATH);
  char narrow[MAX_PATH * 2] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof(narrow), nullptr, nullptr);
  std::string name = narrow;
  return name.substr(0, name.rfind('\\') + 1);
}

TEST_F(WinServicesTest, FolderPathsAreTheSystemsOwn)
{
  struct Case
  {
    const char* name;
    std::function<void(IGrowString&)> ask;
    std::string expected;
  };
  const Case cases[] = {
      {"desktop", [&](IGrowString& s) { editor->DesktopFolderPath(s); },
       KnownFolder(FOLDERID_Desktop)},
      {"documents", [&](IGrowString& s) { editor->DocumentsFolderPath(s); },
       KnownFolder(FOLDERID_Documents)},
      {"application data", [&](IGrowString& s) { editor->AppSupportFolderPath(s); },
       KnownFolder(FOLDERID_LocalAppData)},
      {"system application data", [&](IGrowString& s) { editor->AppSupportFolderPath(s, true); },
       KnownFolder(FOLDERID_ProgramData)},
      {"executable", [&](IGrowString& s) { editor->ExecutablePath(s); }, FolderOfModule(nullptr)},
      {"plug-in", [&](IGrowString& s) { editor->PluginFolderPath(s); },
       FolderOfModule(ThisProgram())},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.expected.empty());
    IGrowString path;
    path.Set("stale");
    c.ask(path);
    EXPECT_EQ(Lower(path.Get()), Lower(c.expected));
  }
}

TEST_F(WinServicesTest, ModuleFolderEndsWithItsBackslash)
{
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  IGrowString folder;
  IGraphicsWin::GetModuleFolder(GetModuleHandleA("kernel32.dll"), folder);
  EXPECT_EQ(Lower(folder.Get()), Lower(std::string(system) + "\\"));

  // The plug-in's folder is its module's, not the host's.
  editor->SetHInstance(GetModuleHandleA("kernel32.dll"));
  editor->PluginFolderPath(folder);
  EXPECT_EQ(Lower(folder.Get()), Lower(std::string(system) + "\\"));

  // A handle that is no module gives an empty folder.
  folder.Set("stale");
  IGraphicsWin::GetModuleFolder(reinterpret_cast<HMODULE>(static_cast<intptr_t>(0x10)), folder);
  EXPECT_STREQ(folder.Get(), "");
}

// A copy of the probe module at a name of `length` characters under the temporary folder, the
// last 9 of them "probe.dll"; its folders are made as needed. The name, or "" when it could not
// be made.
std::string CopyProbeTo(size_t length)
{
  constexpr const char* kFile = "probe.dll";
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  std::string folder = std::string(temp) + "zt-module-folder";
  CreateDirectoryA(folder.c_str(), nullptr);
  const size_t folderLength = length - 1 - std::strlen(kFile);
  if (folder.size() + 2 > folderLength) return "";
  folder += "\\" + std::string(folderLength - folder.size() - 1, 'm');
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string name = folder + "\\" + kFile;
  // The build's path in the Linux file system, as Wine names it.
  std::string source = "Z:" ZT_MODULE_PROBE;
  std::replace(source.begin(), source.end(), '/', '\\');
  return CopyFileA(source.c_str(), name.c_str(), FALSE) ? name : "";
}

TEST_F(WinServicesTest, ModuleFolderOfANameTooLongForItsBufferIsEmpty)
{
  // 255 characters fit the 256-character name buffer with its zero; 256 and more are cut by
  // the system, and a cut name's folder is not known.
  struct Case
  {
    size_t length;
    bool known;
  };
  for (const Case c : {Case{120, true}, Case{255, true}, Case{256, false}, Case{259, false}})
  {
    SCOPED_TRACE(c.length);
    const std::string name = CopyProbeTo(c.length);
    ASSERT_EQ(name.size(), c.length);
    HMODULE module = LoadLibraryA(name.c_str());
    ASSERT_NE(module, nullptr);
    IGrowString folder;
    folder.Set("stale");
    IGraphicsWin::GetModuleFolder(module, folder);
    EXPECT_EQ(folder.Get(), c.known ? name.substr(0, name.rfind('\\') + 1) : "");
    FreeLibrary(module);
    DeleteFileA(name.c_str());
  }
}

// --- File dialog -------------------------------------------------------------------------------

TEST_F(WinServicesTest, AskForFileWithoutAWindowShowsNothing)
{
  IGrowString file, folder;
  file.Set("preset.fxp");
  folder.Set("C:\\");
  editor->AskForFile(file, 0, folder, "fxp");
  EXPECT_STREQ(file.Get(), "");
  EXPECT_STREQ(folder.Get(), "C:\\");
}

TEST_F(WinServicesTest, AskForFileOpensTheChosenFileAndRemembersItsFolder)
{
  Open();
  const std::string folderPath = MakeTempFolder("zt-ask-open");
  const std::string chosen = folderPath + "sweep.png";
  CloseHandle(CreateFileA(chosen.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

  IGrowString file, folder;
  folder.Set(folderPath.c_str());
  DialogAnswer answer;
  std::string types;
  answer.fill = [&](HWND dialog) {
    types = FileTypeShown(dialog);
    SetWindowTextA(NameField(dialog), chosen.c_str());
  };
  AnswerNextDialog(answer);
  editor->AskForFile(file, 0, folder, "png jpg");
  EXPECT_TRUE(answer.answered);
  EXPECT_EQ(types, "*.png;*.jpg");
  EXPECT_EQ(Lower(file.Get()), Lower(chosen));
  EXPECT_EQ(Lower(folder.Get()), Lower(folderPath));
  DeleteFileA(chosen.c_str());
}

TEST_F(WinServicesTest, AskForFileToSaveGivesATypedNameTheFirstExtension)
{
  Open();
  const std::string folderPath = MakeTempFolder("zt-ask-save");
  struct Case
  {
    const char* name;
    std::string extensions;
    const char* typed;
    std::string expected;  // file name in the folder
  };
  // Forty words: the pattern takes the words that fit the filter, whole.
  std::string many;
  for (int i = 0; i < 40; ++i) many += (i ? " x" : "x") + std::to_string(10 + i);
  const Case cases[] = {
      {"default extension", "png jpg", "picture", "picture.png"},
      {"a long list keeps its first extension", many, "picture", "picture.x10"},
      {"a first word too long for a default extension", "averyveryverylongext png", "picture",
       "picture"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    IGrowString file, folder;
    folder.Set(folderPath.c_str());
    DialogAnswer answer;
    std::string types;
    answer.fill = [&](HWND dialog) {
      types = FileTypeShown(dialog);
      SetWindowTextA(NameField(dialog), c.typed);
    };
    AnswerNextDialog(answer);
    editor->AskForFile(file, 1, folder, c.extensions.c_str());
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(Lower(file.Get()), Lower(folderPath + c.expected));
    EXPECT_LE(types.size(), 126u);
    EXPECT_EQ(types.rfind("*.", 0), 0u) << types;
    EXPECT_EQ(types.find(' '), std::string::npos) << types;
  }
}

TEST_F(WinServicesTest, AskForFileCancelledLeavesTheFolderAndRefusesOverlongNames)
{
  Open();
  IGrowString desktop;
  editor->DesktopFolderPath(desktop);

  // An empty folder starts at the desktop; cancelling gives an empty name and keeps the folder.
  // A name too long for the dialog's buffer is not cut: the dialog starts without a name.
  IGrowString file, folder;
  file.Set(std::string(300, 'n').c_str());
  DialogAnswer answer;
  answer.button = IDCANCEL;
  std::string shownName = "unread";
  answer.fill = [&](HWND dialog) { shownName = WindowText(NameField(dialog)); };
  AnswerNextDialog(answer);
  editor->AskForFile(file, 0, folder, nullptr);
  EXPECT_TRUE(answer.answered);
  EXPECT_EQ(shownName, "");
  EXPECT_STREQ(file.Get(), "");
  EXPECT_STREQ(folder.Get(), desktop.Get());
}

// --- Colour dialog -------------------------------------------------------------------------------

TEST_F(WinServicesTest, ColourDialogShowsThePromptAndKeepsTheChosenColour)
{
  IColor color(128, 10, 200, 30);
  EXPECT_FALSE(editor->PromptForColor(color, "Colour")) << "no window";

  HWND window = Open();
  struct Case
  {
    int button;
    bool chosen;
  };
  for (const Case c : {Case{IDCANCEL, false}, Case{IDOK, true}})
  {
    SCOPED_TRACE(c.button);
    DialogAnswer answer;
    answer.button = c.button;
    AnswerNextDialog(answer);
    const IColor before = editor->PickedColor();
    EXPECT_EQ(editor->PromptForColor(color, "Knob colour"), c.chosen);
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.title, "Knob colour");
    EXPECT_EQ(answer.owner, GetAncestor(window, GA_ROOT));
    const IColor picked = editor->PickedColor();
    const IColor expected = c.chosen ? IColor(255, 10, 200, 30) : before;
    EXPECT_EQ(picked.A, expected.A);
    EXPECT_EQ(picked.R, expected.R);
    EXPECT_EQ(picked.G, expected.G);
    EXPECT_EQ(picked.B, expected.B);
  }
  EXPECT_EQ(color.A, 128) << "the caller's colour is only read";
}

// --- Window alpha ------------------------------------------------------------------------------

TEST_F(WinServicesTest, WindowAlphaMakesTheHostsWindowLayered)
{
  editor->SetWindowAlpha(100);  // no window: nothing
  RegisterClassOnce(kAlertHostClass);
  HWND top = CreateWindowExA(0, kAlertHostClass, "top", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                             nullptr, nullptr, ThisProgram(), nullptr);
  Open(top);
  for (int32_t alpha : {100, 300, -5})
  {
    SCOPED_TRACE(alpha);
    editor->SetWindowAlpha(alpha);
    EXPECT_TRUE(GetWindowLongPtrA(top, GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE shown = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(top, nullptr, &shown, &flags));
    EXPECT_EQ(shown, std::clamp(alpha, 0, 255));
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
  }
  editor->CloseEditor();
  DestroyWindow(top);
}

// --- Resize handles at the display scale -------------------------------------------------------

// Posts a mouse message at a window-pixel position and lets the window handle it.
void PostMouse(HWND window, UINT message, WPARAM keys, int x, int y)
{
  PostMessageA(window, message, keys,
               MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                          static_cast<WORD>(static_cast<short>(y))));
  Pump();
}

TEST_F(WinServicesTest, ResizeHandlesAreHitAndDraggedInWindowPixelsAtTheDisplayScale)
{
  constexpr int32_t kHandleSize = 8;
  auto* manager =
      new IResizeManager(plug.get(), editor, kWidth, kHeight, 1.0,
                         IRECT(kWidth - kHandleSize, kHeight - kHandleSize, kWidth, kHeight));
  manager->SetLimits(0, 200, 150, 600, 450);
  manager->SetHandles(true, -1, kHandleSize, kHandleSize);
  plug->mResizeManager = manager;
  HWND window = Open();
  ASSERT_EQ(editor->NControls(), 4);
  const double s = editor->DisplayScale();
  if (const char* expected = std::getenv("ZT_EXPECTED_DPI"))
  {
    EXPECT_EQ(s, std::max(1.0, std::atoi(expected) / 96.0));
  }
  // A window pixel inside editor pixel v.
  const auto at = [s](int32_t v) { return static_cast<int>(std::ceil(v * s)); };

  // Hovering: each handle shows its cursor, leaving the window the arrow.
  struct Hover
  {
    int32_t x, y;
    LPCTSTR cursor;
  };
  const Hover hovers[] = {
      {kWidth - 4, 100, IDC_SIZEWE}, {100, kHeight - 4, IDC_SIZENS}, {100, 100, IDC_ARROW}};
  for (const Hover& h : hovers)
  {
    SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.y));
    editor->SetCursorKind(kCursorCross);
    // The control left behind gets its mouse-out after the new one its mouse-over, so moving
    // straight from one handle onto the other shows the arrow until the next move.
    PostMouse(window, WM_MOUSEMOVE, 0, at(h.x), at(h.y));
    PostMouse(window, WM_MOUSEMOVE, 0, at(h.x) + 1, at(h.y));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, h.cursor));
  }
  PostMouse(window, WM_MOUSEMOVE, 0, at(kWidth - 4), at(100));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEWE));
  // The system asks for the cursor before each move: the handle's stays (no arrow in between).
  SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEWE));
  PostMouse(window, WM_MOUSELEAVE, 0, 0, 0);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));

  // Dragging the right edge to editor x = 500: the editor becomes 500 editor pixels wide, the
  // window 500 x the scale; the host is asked for the window's size.
  struct Drag
  {
    const char* name;
    int32_t fromX, fromY, toX, toY;
    int32_t width, height;  // editor pixels after the drag (limits 200..600 x 150..450)
  };
  const Drag drags[] = {{"right edge", kWidth - 4, 100, 500, 120, 500, kHeight},
                        {"bottom edge", 100, kHeight - 4, 130, 400, 500, 400},
                        {"beyond the limit", 496, 100, 900, 100, 600, 400},
                        {"corner grip", 596, 396, 250, 100, 250, 150}};
  for (const Drag& d : drags)
  {
    SCOPED_TRACE(d.name);
    plug->calls.clear();
    PostMouse(window, WM_LBUTTONDOWN, MK_LBUTTON, at(d.fromX), at(d.fromY));
    PostMouse(window, WM_MOUSEMOVE, MK_LBUTTON, at(d.toX), at(d.toY));
    PostMouse(window, WM_LBUTTONUP, 0, at(d.toX), at(d.toY));
    EXPECT_EQ(editor->Width(), d.width);
    EXPECT_EQ(editor->Height(), d.height);
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, ScaledSize(d.width, s));
    EXPECT_EQ(client.bottom, ScaledSize(d.height, s));
    ASSERT_GE(plug->Count("resize"), 1);
    EXPECT_EQ(plug->calls.back().index, ScaledSize(d.width, s));
    EXPECT_EQ(plug->calls.back().value, ScaledSize(d.height, s));
    EXPECT_EQ(plug->Count("begin"), 0) << "handles edit no parameter";
  }
}

}  // namespace
