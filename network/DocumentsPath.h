#pragma once
// Paths in the app's Documents folder, for every part that keeps files there.
#include <string>

// The Documents folder with the name appended as a path component.
std::string appendToDocumentsPath(const std::string& name);
// appendToDocumentsPath(name), created as a folder (with intermediate folders) when it is not one yet.
std::string ensureDocumentsSubdirectory(const std::string& name);
// The data folder: the Documents subfolder named after the bundle identifier, created when missing.
std::string applicationDataFolder();
