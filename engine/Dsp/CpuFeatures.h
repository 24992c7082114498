#pragma once

// Processor feature flags, probed once when the module loads.
//
// gCpuHasSse3 selects the two-channel forms of the cascade loops (see CascadeFilter.h).
// Those forms are ordinary scalar code: the flag only chooses between two loop shapes.
// The macOS build has no probe and no two-channel forms; there the flag stays false.
// Tests may write the flag directly to exercise both forms.

// [any thread] written before any filter runs, read-only afterwards.
extern bool gCpuHasSse3;

// [set-up, not processing] CPUID leaf 0, then leaf 1 when available: gCpuHasSse3 = ECX bit 0.
// Runs from a static initialiser (except on macOS); calling it again is harmless.
void DetectCpuFeatures();
