/*
 * Keeps two lists, calls and violations, behind one mutex, so threads can add to them while others
 * read. Readers get copies made under the lock, which stay valid after later records or a clear();
 * two separate reads may still see different states.
 */
#include "tools/hostkit/CallLog.h"

#include <utility>

namespace hostkit {

void CallLog::record(std::string_view call)
{
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the latest entry is compared, so order survives: A, A, B, A becomes A twice, B once, A
  // once.
  if (!entries_.empty() && entries_.back().call == call)
  {
    ++entries_.back().count;
    return;
  }
  entries_.push_back(Entry{std::string(call), 1});
}

void CallLog::violation(std::string message)
{
  std::lock_guard<std::mutex> lock(mutex_);
  violations_.push_back(std::move(message));
}

std::vector<CallLog::Entry> CallLog::entries() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_;
}

std::vector<std::string> CallLog::calls() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& e : entries_) names.push_back(e.call);
  return names;
}

std::vector<std::string> CallLog::violations() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return violations_;
}

bool CallLog::clean() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return violations_.empty();
}

void CallLog::clear()
{
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  violations_.clear();
}

}  // namespace hostkit
