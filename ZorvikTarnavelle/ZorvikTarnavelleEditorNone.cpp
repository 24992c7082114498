// The native Linux bundle's editor object: none. The bundle offers no editor window; its views
// answer that no window type is supported, and parameter handling skips the editor.

#include "ZorvikTarnavelle/ZorvikTarnavelleEditor.h"

IGraphics* CreateEditorObject(IFxBase*, int32_t, int32_t, int32_t) { return nullptr; }
