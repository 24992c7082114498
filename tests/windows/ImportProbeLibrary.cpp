// A DLL with a known export list: the fixture that shows the import/export check can fail.

extern "C" __declspec(dllexport) int zt_import_probe_value() { return 42; }

// Internal, so it must not appear in the export table.
int zt_import_probe_hidden() { return 7; }
