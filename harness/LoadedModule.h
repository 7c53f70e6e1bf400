#pragma once

#include <string>

// What a host does with a plug-in's module file on this platform (LoadedModulePosix.cpp with
// dlopen, LoadedModuleWin.cpp with LoadLibraryW).
namespace harness {

// Loads the module at path (UTF-8); null, with the system's reason in error, when it cannot.
void* LoadModule(const std::string& path, std::string* error);
// The address of an exported name; null when the module does not export it.
void* ModuleSymbol(void* module, const char* name);
void UnloadModule(void* module);

// The module file inside a VST3 bundle folder: Contents/<processor>-linux/NAME.so on Linux,
// Contents/x86_64-win/NAME.vst3 on Windows.
std::string Vst3ModuleInBundle(const std::string& bundle);

// Calls a VST3 module's entry as this platform's hosts do (ModuleEntry with the module's handle on
// Linux, InitDll on Windows); false, with a reason in error, when the module lacks the entry or its
// exit, or the entry fails.
bool EnterVst3Module(void* module, std::string* error);
// Calls the module's exit (ModuleExit, ExitDll).
void ExitVst3Module(void* module);

}  // namespace harness
