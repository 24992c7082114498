#pragma once

// The one rule for every entry point that a host or the operating system calls (VST3 interface
// methods and the factory, module entry points, window procedures, the AAX calls): no exception
// may leave it. An exception unwinding into a host's frames ends the host, whatever caused it
// (text the SDK cannot convert, memory running out in a container, a library that throws).
//
// Each such entry point runs its body through CallAtHostBoundary, which gives the body's result,
// or `failure` (converted to the body's result type) when anything was thrown: kInternalError or
// kResultFalse for a VST3 result code; false, null or 0 for the entry points that answer with a
// value. Scoped locks and other RAII holders in the body are released by the unwinding before
// the failure is answered.
//
// Header-only, so the platform layers and the framework's bindings share it without a link
// dependency. [any thread]
template <class Failure, class Body>
auto CallAtHostBoundary(Failure failure, Body&& body) noexcept -> decltype(body())
{
  using Result = decltype(body());
  try
  {
    return body();
  }
  catch (...)
  {
    return static_cast<Result>(failure);
  }
}
