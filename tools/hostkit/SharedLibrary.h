#pragma once
// A plug-in binary loaded into the host process (dlopen on Linux, LoadLibrary on Windows), and
// its exported functions looked up by name. The hosts call the module's own entry and exit
// functions themselves, before close.

#include <string>

namespace hostkit {

class SharedLibrary
{
public:
  SharedLibrary() = default;
  ~SharedLibrary() { close(); }
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // [main thread] Loads the binary at path (UTF-8), resolving all its symbols now. False with
  // the system's reason in error.
  bool open(const std::string& path, std::string& error);
  // [main thread] Unloads it, if loaded.
  void close();

  bool isOpen() const { return handle_ != nullptr; }
  // The system's handle (what a Linux VST3 module's ModuleEntry takes).
  void* handle() const { return handle_; }

  // The exported function `name` as a Proc, null when the binary does not export it.
  template <typename Proc>
  Proc find(const char* name) const
  {
    return reinterpret_cast<Proc>(findFunction(name));
  }

private:
  using AnyFunction = void (*)();
  AnyFunction findFunction(const char* name) const;

  void* handle_ = nullptr;
};

}  // namespace hostkit
