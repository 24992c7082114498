#pragma once

// The plug-in format an instance runs under. The VST3 bindings use kApiVST3, the AAX binding kApiAAX.
enum IFxApiKind : int
{
  kApiVST2 = 0,
  kApiVST3 = 1,
  kApiAU = 2,
  kApiRTAS = 3,
  kApiAAX = 4,
  kApiStandalone = 5
};

static_assert(sizeof(IFxApiKind) == 4, "IFxApiKind is an int32");
