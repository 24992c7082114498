#pragma once

// The editor's Cocoa classes are registered under their stem followed by "_v", the plug-in class
// name, "_" and the plug-in format (IGraphicsCocoa_vZorvikTarnavelle_vst3): a host process holds
// one class per name, so every plug-in bundle built on the framework must register its own.
// The build names the plug-in class (IFX_PLUG_CLASS_NAME); the format follows the flavour. Code
// uses the stems; these macros rename them.

#include "IFx/Core/IFxConfig.h"

#if !defined(IFX_PLUG_CLASS_NAME)
#error "IFX_PLUG_CLASS_NAME (the plug-in class name) must be defined by the build"
#endif
#if IFX_FORMAT_VST3
#define IFX_PLUG_FORMAT_NAME vst3
#else
#define IFX_PLUG_FORMAT_NAME aax
#endif

#define IFX_COCOA_PASTE(stem, plug, format) stem##_v##plug##_##format
#define IFX_COCOA_NAME(stem, plug, format) IFX_COCOA_PASTE(stem, plug, format)
#define IFX_COCOA_CLASS(stem) IFX_COCOA_NAME(stem, IFX_PLUG_CLASS_NAME, IFX_PLUG_FORMAT_NAME)

#define IGraphicsCocoa IFX_COCOA_CLASS(IGraphicsCocoa)
#define IGraphicsNSMenu IFX_COCOA_CLASS(IGraphicsNSMenu)
#define IGraphicsMenuRcvr IFX_COCOA_CLASS(IGraphicsMenuRcvr)
#define CocoaFormatter IFX_COCOA_CLASS(CocoaFormatter)
#define CustomCocoaWindow IFX_COCOA_CLASS(CustomCocoaWindow)
