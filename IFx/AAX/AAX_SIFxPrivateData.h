#pragma once

class AAX_CIFxParameters;

// The 8-byte private data block of a component's render context: the instance to render.
// Written at instance set-up by AAX_CIFxParameters::InitContextField.
struct AAX_SIFxPrivateData
{
  AAX_CIFxParameters* mInstance;
};
static_assert(sizeof(AAX_SIFxPrivateData) == 8, "the component registers an 8-byte block");
