#pragma once

// The module handle of the Windows AAX module, kept by its DllMain for everything that reads the
// module's own resources (the editor's images, the cairo overlay); null in other builds.
extern void* gModuleInstance;
