#pragma once

// Texts the macOS editor derives from names and system answers: bundle image names, folder
// paths, file types, the system version and which locations it may open.

#include <cstdint>
#include <string>
#include <vector>

#include "IFx/Core/IGrowString.h"

// The identifier of this plug-in's bundle, under which its images are found.
constexpr const char* kMacBundleIdentifier = "com.Zorvik.vst3.ZorvikTarnavelle";
// The file that holds the running system's version.
constexpr const char* kMacSystemVersionFile = "/System/Library/CoreServices/SystemVersion.plist";

// [any thread] Whether an image name is a PNG: the text after its last "." (the whole name when
// it has none) equals "png" ignoring case. Null is no PNG.
bool MacIsPngName(const char* name);

// [any thread] The resource an image name stands for in the bundle's Resources folder: its last
// path component without the extension ("resources/img/bkg.png" and "bkg.png" both give "bkg").
void MacBundleResourceName(const char* name, IGrowString& out);

// [any thread] A path without its last component, followed by "/" ("/a/b/c.vst3" gives "/a/b/").
void MacParentFolder(const char* path, IGrowString& out);

// [any thread] The words of a space-separated list of file types (empty words skipped).
std::vector<std::string> MacSplitFileTypes(const char* types);

// [any thread] A ProductVersion text as the editor's version number: ".0" appended when it has
// fewer than three components, the dots removed and the rest read as hexadecimal ("10.9.5" gives
// 0x1095, "10.7" 0x1070, "10.10.5" 0x10105). Null gives 0.
uint32_t MacParseOSVersion(const char* productVersion);

// [any thread] Whether OpenLocation may open the text: only a web address, "http://" or
// "https://" (the scheme in any case) followed by at least one character, with no blank or
// control character anywhere. Everything else, file paths and other schemes included (opening a
// file may start an application), is refused.
bool MacIsWebAddress(const char* target);
