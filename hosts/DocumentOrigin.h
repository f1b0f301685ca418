#pragma once
// Whether a document shown in the web browser came from the user's own files
// (the project's folder or a local disk) or from anywhere else. Only the former
// may run the menu's command links: a page fetched from a network must not.
#include <string_view>

namespace orb {

// location: the browser's address of the document ("file:///C:/disc/a.html",
// "C:\disc\a.html", "https://..."); projectFolder without a trailing backslash.
bool isLocalDocument(std::wstring_view location, std::wstring_view projectFolder);

}  // namespace orb
