// A module that does nothing: the Windows services tests load copies of it from folders of
// chosen name lengths and ask for their module folder.
extern "C" __declspec(dllexport) int ZtModuleFolderProbe() { return 1; }
