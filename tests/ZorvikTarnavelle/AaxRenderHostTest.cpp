// The built AAX bundle rendered by a host whose frame count changes from call to call, through
// the AAX test host (natively the Linux module, in the Windows build the deliverable DLL under
// Wine). What is heard does not depend on the frame count, and after the first call a render
// allocates nothing and prints nothing.
//
// Allocations are counted in this program. Natively the module takes the C library's and the
// C++ runtime's allocation functions from the process, so this program's own malloc family and
// global operator new see its calls (under AddressSanitizer, which owns malloc, only operator
// new is counted). On Windows the DLL carries its own runtime: its heap imports (malloc and
// friends) are pointed at counting stand-ins instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "platform/aax/AAX_Errors.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"
#include "tools/aaxhost/Renderer.h"
#include "tools/hostkit/AudioData.h"
#include "tools/hostkit/Transport.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <malloc.h>
#include <windows.h>
#endif

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int64_t> gAllocations{0};

void Count()
{
  if (gCounting.load()) ++gAllocations;
}

void* Allocate(std::size_t size)
{
  Count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
  Count();
  const auto align = static_cast<std::size_t>(alignment);
#if defined(_WIN32)
  void* p = _aligned_malloc(size ? size : 1, align);
#else
  void* p = std::aligned_alloc(align, (size + align - 1) / align * align);
#endif
  if (p) return p;
  throw std::bad_alloc();
}

void FreeAligned(void* p)
{
#if defined(_WIN32)
  _aligned_free(p);
#else
  std::free(p);
#endif
}

}  // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// The C library's allocation functions, counted; each forwards to the C library's own.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size)
{
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size)
{
  Count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size)
{
  Count();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size)
{
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
  Count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** p, size_t alignment, size_t size)
{
  Count();
  void* block = __libc_memalign(alignment, size);
  if (!block) return ENOMEM;
  *p = block;
  return 0;
}
}
#endif

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  Count();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
  Count();
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
  return AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }

namespace {

#if defined(_WIN32)
// The DLL's heap imports, counted: each forwards to the C runtime function it replaces.
void* CountingMalloc(size_t size)
{
  Count();
  return malloc(size);
}
void* CountingCalloc(size_t n, size_t size)
{
  Count();
  return calloc(n, size);
}
void* CountingRealloc(void* p, size_t size)
{
  Count();
  return realloc(p, size);
}
void* CountingAlignedMalloc(size_t size, size_t alignment)
{
  Count();
  return _aligned_malloc(size, alignment);
}
void* CountingAlignedRealloc(void* p, size_t size, size_t alignment)
{
  Count();
  return _aligned_realloc(p, size, alignment);
}

// Points the loaded module's imports of the C runtime's allocation functions at the counting
// stand-ins; the number of imports patched.
int CountModuleAllocations(const std::string& binaryPath)
{
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(binaryPath.c_str()));
  if (!base) return 0;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return 0;
  struct Replacement
  {
    const char* name;
    void* function;
  };
  const Replacement kReplacements[] = {
      {"malloc", reinterpret_cast<void*>(&CountingMalloc)},
      {"calloc", reinterpret_cast<void*>(&CountingCalloc)},
      {"realloc", reinterpret_cast<void*>(&CountingRealloc)},
      {"_aligned_malloc", reinterpret_cast<void*>(&CountingAlignedMalloc)},
      {"_aligned_realloc", reinterpret_cast<void*>(&CountingAlignedRealloc)},
  };
  int patched = 0;
  for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name != 0; ++library)
  {
    if (library->OriginalFirstThunk == 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots)
    {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      for (const Replacement& r : kReplacements)
      {
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), r.name) != 0) continue;
        DWORD old = 0;
        VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &old);
        slots->u1.Function = reinterpret_cast<ULONG_PTR>(r.function);
        VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), old, &old);
        ++patched;
      }
    }
  }
  return patched;
}
#endif

const std::string kAaxBundle = ZT_ZORVIK_AAX_BUNDLE;
constexpr double kRate = 48000.0;

// Noise in -1..1, exact in float, from a fixed seed.
hostkit::AudioData Noise(int64_t frames, uint32_t seed)
{
  hostkit::AudioData a;
  a.sampleRate = kRate;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  a.channels.assign(2, std::vector<double>(static_cast<size_t>(frames)));
  for (auto& ch : a.channels)
    for (auto& x : ch) x = static_cast<double>(static_cast<float>(dist(rng)));
  return a;
}

class ZorvikAaxRender : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(std::filesystem::exists(kAaxBundle)) << "bundle not built: " << kAaxBundle;
    std::string error;
    testing::internal::CaptureStdout();  // the description's lines
    module = aaxhost::Module::load(kAaxBundle, log, error);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(module, nullptr) << error;
#if defined(_WIN32)
    ASSERT_GT(CountModuleAllocations(module->binaryPath()), 0) << "no heap import to count";
#endif
  }
  void TearDown() override
  {
    gCounting = false;
    module.reset();
    for (const auto& v : log.violations()) ADD_FAILURE() << "protocol violation: " << v;
  }

  hostkit::CallLog log;
  std::shared_ptr<aaxhost::Module> module;
};

// Frame counts a host may choose from one call to the next (and one beyond the 1024 frames an
// AAX host renders at most): the output equals, sample for sample, the same audio rendered in
// blocks of 512 frames. A new count prepared the plug-in again on the audio thread (followers
// cleared, hiss reseeded: audibly different from the first change on) and reallocated its
// buffers.
TEST_F(ZorvikAaxRender, AChangingFrameCountChangesNothingHeardAndAllocatesNothing)
{
  const std::vector<int32_t> kPattern = {512, 256, 1024, 64, 2048};
  constexpr int32_t kRounds = 12;  // of the pattern: 22272 frames, about half a second
  hostkit::Transport playing;
  playing.tempo = 128.0;
  playing.playing = true;
  playing.songPosition = 3.5;
  struct Case
  {
    const char* name;
    std::vector<aaxhost::ParamSetting> params;
    hostkit::Transport transport;
  };
  const Case kCases[] = {
      {"defaults: saturation and hiss on", {}, {}},
      {"modulated, synced and playing",
       {{"1", 0.3}, {"2", 0.6}, {"7", 0.9}, {"9", 4.0 / 7}, {"11", 0.7}, {"18", 0.4}},
       playing},
  };
  int64_t frames = 0;
  for (const int32_t n : kPattern) frames += n;
  frames *= kRounds;
  const hostkit::AudioData in = Noise(frames, 2024);

  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    std::string error;
    aaxhost::RenderSettings fixed;
    fixed.blockSize = 512;
    fixed.initial = c.params;
    fixed.transport = c.transport;
    hostkit::AudioData reference;
    ASSERT_TRUE(aaxhost::render(module, fixed, in, reference, error)) << error;

    auto instance = aaxhost::PluginInstance::create(module, 2, kRate, error);
    ASSERT_NE(instance, nullptr) << error;
    for (const auto& p : c.params) ASSERT_EQ(instance->setParameter(p.id, p.value), AAX_SUCCESS);
    const auto longest = static_cast<size_t>(*std::max_element(kPattern.begin(), kPattern.end()));
    std::vector<std::vector<float>> inBuffers(2, std::vector<float>(longest));
    std::vector<std::vector<float>> outBuffers(2, std::vector<float>(longest));
    float* inPointers[] = {inBuffers[0].data(), inBuffers[1].data()};
    float* outPointers[] = {outBuffers[0].data(), outBuffers[1].data()};
    std::vector<std::vector<double>> out(2, std::vector<double>(static_cast<size_t>(frames)));

    testing::internal::CaptureStdout();
    int64_t allocations = 0;
    size_t call = 0;
    for (int64_t pos = 0; pos < frames; pos += kPattern[call % kPattern.size()], ++call)
    {
      const int32_t n = kPattern[call % kPattern.size()];
      for (size_t ch = 0; ch < 2; ++ch)
        for (int32_t i = 0; i < n; ++i)
          inBuffers[ch][static_cast<size_t>(i)] =
              static_cast<float>(in.channels[ch][static_cast<size_t>(pos + i)]);
      aaxhost::setTransport(instance->transport(), c.transport, kRate, pos);
      // The first call may set things up; every later one is counted.
      gAllocations = 0;
      gCounting = call > 0;
      instance->render(inPointers, outPointers, n);
      gCounting = false;
      allocations += gAllocations;
      for (size_t ch = 0; ch < 2; ++ch)
        for (int32_t i = 0; i < n; ++i)
          out[ch][static_cast<size_t>(pos + i)] = outBuffers[ch][static_cast<size_t>(i)];
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(allocations, 0) << "allocations in render calls after the first";
    ASSERT_EQ(reference.channels.size(), 2u);
    for (size_t ch = 0; ch < 2; ++ch)
    {
      size_t differing = 0, first = out[ch].size();
      for (size_t i = 0; i < out[ch].size(); ++i)
        if (out[ch][i] != reference.channels[ch][i])
        {
          ++differing;
          if (first == out[ch].size()) first = i;
        }
      EXPECT_EQ(differing, 0u) << "channel " << ch << ", the first at frame " << first;
    }
    EXPECT_NE(out, in.channels);
  }
}

}  // namespace
