#pragma once
// The test host's record of its calls into a plug-in and of every protocol violation seen,
// in either direction (the host calling out of order, the plug-in misusing a host interface).
// Tests treat any violation as fatal.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hostkit {

class CallLog
{
public:
  struct Entry
  {
    std::string call;
    std::int64_t count = 1;  // consecutive repeats are folded into one entry
  };

  // [any thread]
  void record(std::string_view call);
  void violation(std::string message);

  // [any thread] Snapshots.
  std::vector<Entry> entries() const;
  std::vector<std::string> calls() const;  // entry names, repeats folded
  std::vector<std::string> violations() const;
  bool clean() const;
  void clear();

private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::vector<std::string> violations_;
};

}  // namespace hostkit
