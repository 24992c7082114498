// An executable that imports a non-system DLL (the probe library beside it).

extern "C" __declspec(dllimport) int zt_import_probe_value();

int main() { return zt_import_probe_value() == 42 ? 0 : 1; }
